// Mouse, pen and touch on the view: the left button or one finger turns,
// the right button or Shift pans, the wheel or two fingers zoom about the
// pointer. Distances go to the worker in device pixels.

// Pixels of wheel movement that make one zoom step (one notch of a mouse).
const WHEEL_STEP = 100;
// Ratio of finger distances that makes one zoom step (the desktop's steps
// change the scale by about a tenth).
const PINCH_STEP = Math.log(1.1);

export class PointerInput {
  // send(message): to the worker; dragging(bool): a drag began or ended.
  constructor(canvasOf, { send, dragging }) {
    this.canvasOf = canvasOf;
    this.send = send;
    this.dragging = dragging;
    this.pointers = new Map();
    this.wheel = 0;
    this.pinch = 0;
    this.mode = null;
  }

  // The view's canvas changes when the worker is replaced: listen on the
  // stage, which stays.
  attach(stage) {
    stage.addEventListener('pointerdown', (e) => this.down(e));
    stage.addEventListener('pointermove', (e) => this.move(e));
    for (const type of ['pointerup', 'pointercancel']) stage.addEventListener(type, (e) => this.up(e));
    stage.addEventListener('wheel', (e) => this.onWheel(e), { passive: false });
    stage.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  local(e) {
    const r = this.canvasOf().getBoundingClientRect();
    const dpr = window.devicePixelRatio || 1;
    return { x: (e.clientX - r.left) * dpr, y: (e.clientY - r.top) * dpr };
  }

  down(e) {
    if (e.target !== this.canvasOf()) return;
    e.target.setPointerCapture(e.pointerId);
    this.pointers.set(e.pointerId, this.local(e));
    if (this.pointers.size === 1) {
      this.mode = e.button === 2 || e.shiftKey ? 'pan' : 'turn';
      this.dragging(true);
    } else if (this.pointers.size === 2) {
      this.mode = 'pinch';
      this.pinch = 0;
      this.spread = this.distance();
    }
  }

  move(e) {
    const last = this.pointers.get(e.pointerId);
    if (!last) return;
    const now = this.local(e);
    this.pointers.set(e.pointerId, now);
    if (this.mode === 'pinch') {
      const spread = this.distance();
      if (this.spread > 0 && spread > 0) this.pinch += Math.log(spread / this.spread) / PINCH_STEP;
      this.spread = spread;
      const steps = Math.trunc(this.pinch);
      if (steps) {
        this.pinch -= steps;
        const [a, b] = [...this.pointers.values()];
        this.send({ type: 'zoomAt', xPx: (a.x + b.x) / 2, yPx: (a.y + b.y) / 2, steps });
      }
      return;
    }
    if (!this.mode) return;
    const dxPx = now.x - last.x, dyPx = now.y - last.y;
    if (dxPx || dyPx) this.send({ type: this.mode, dxPx, dyPx });
  }

  up(e) {
    if (!this.pointers.delete(e.pointerId)) return;
    // Lifting one of two fingers ends the pinch without turning.
    if (this.pointers.size === 1) this.mode = null;
    if (this.pointers.size === 0) {
      this.mode = null;
      this.dragging(false);
    }
  }

  distance() {
    const [a, b] = [...this.pointers.values()];
    return Math.hypot(a.x - b.x, a.y - b.y);
  }

  onWheel(e) {
    if (e.target !== this.canvasOf()) return;
    e.preventDefault();
    const pixels = e.deltaMode === 1 ? e.deltaY * 33 : e.deltaMode === 2 ? e.deltaY * 800 : e.deltaY;
    this.wheel -= pixels / WHEEL_STEP;
    const steps = Math.trunc(this.wheel);
    if (!steps) return;
    this.wheel -= steps;
    const p = this.local(e);
    this.send({ type: 'zoomAt', xPx: p.x, yPx: p.y, steps });
  }
}
