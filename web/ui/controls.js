// The toolbar's view controls and the view state they edit, which the page
// sends to the worker whole. The worker's answers to dragging and the wheel
// come back as a state that the controls then show.

// The switches as they start, as on the desktop: landscape and the
// coordinate cross on; ties and labels null until set, so the file's
// settings decide.
export function defaultView() {
  return {
    rotX: 0, rotY: 0, rotZ: 0, zoom: 0, scrollX: 0, scrollY: 0,
    ties: null, landscape: true, cross: true, shaded: false,
    numbers: null, descriptions: null, heights: null, coarse: false,
  };
}

// What the page keeps from one layout to the next; the file's switches join
// once the user or the address sets them.
const PAGE_KEYS = ['rotX', 'rotY', 'rotZ', 'zoom', 'landscape', 'cross', 'shaded'];

export const TOGGLES = ['landscape', 'numbers', 'descriptions', 'heights', 'ties', 'shaded', 'cross'];
const SLIDERS = ['rotX', 'rotY', 'rotZ'];
const MIN_ZOOM = 1, MAX_ZOOM = 100;

export class Controls {
  // onChange(state) after every change the user makes.
  constructor(root, onChange) {
    this.root = root;
    this.onChange = onChange;
    this.state = defaultView();
    this.chosen = new Set(PAGE_KEYS);
    // The 1:N the zoom field keeps while the overview is on.
    this.lastZoom = 10;
    this.byId = (id) => root.getElementById(id);

    for (const key of TOGGLES)
      this.byId(key).addEventListener('click', () => this.set({ [key]: !this.state[key] }));
    for (const key of SLIDERS) this.byId(key).addEventListener('input', (e) => this.set({ [key]: Number(e.target.value) }));
    this.byId('overview').addEventListener('click', () =>
      this.set(this.state.zoom ? { zoom: 0 } : { zoom: this.lastZoom }));
    this.byId('zoom').addEventListener('change', (e) => {
      const n = Math.round(Number(e.target.value));
      this.set({ zoom: Number.isFinite(n) ? Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, n)) : this.lastZoom });
    });
    const ticks = this.byId('ticks');
    for (let a = 0; a <= 360; a += 45) ticks.append(new Option('', String(a)));
    this.show();
  }

  set(changes) {
    this.choose(changes);
    this.onChange(this.state);
  }

  // Settings of the user or the address, which the next layout keeps.
  choose(changes) {
    for (const key of Object.keys(changes)) this.chosen.add(key);
    Object.assign(this.state, changes);
    this.show();
  }

  // A layout's view from the worker, with what the user chose kept.
  forLayout(view) {
    const mine = Object.fromEntries([...this.chosen].map((key) => [key, this.state[key]]));
    this.adopt({ ...view, ...mine });
  }

  // Takes a state from the worker (after a drag or the wheel, or at load)
  // without sending it back.
  adopt(state) {
    const coarse = this.state.coarse;
    Object.assign(this.state, state, { coarse });
    this.show();
  }

  show() {
    const s = this.state;
    for (const key of TOGGLES) this.byId(key).setAttribute('aria-pressed', String(Boolean(s[key])));
    for (const key of SLIDERS) this.byId(key).value = String(s[key]);
    for (const key of SLIDERS) this.byId(key).title = `${s[key]}°`;
    if (s.zoom) this.lastZoom = s.zoom;
    this.byId('overview').setAttribute('aria-pressed', String(!s.zoom));
    const zoom = this.byId('zoom');
    zoom.value = String(this.lastZoom);
    zoom.disabled = !s.zoom;
  }
}
