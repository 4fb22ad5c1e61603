// What the page's address asks for at start: the canvas size, the view and
// its switches, the language and a layout to fetch. Anything malformed is
// left out, so a wrong link still opens a working page.

const FLAGS = ['ties', 'landscape', 'shaded', 'cross'];
const MAX_SIDE = 16384;

function intIn(text, min, max) {
  if (!/^-?\d+$/.test(text ?? '')) return undefined;
  const n = Number(text);
  return n >= min && n <= max ? n : undefined;
}

// The slider angle of a degree value: any whole number, wrapped as the
// desktop's sliders wrap (0 ... 360, 360 kept).
function angle(text) {
  const n = intIn(text, -1e6, 1e6);
  if (n === undefined) return undefined;
  return n === 360 ? 360 : ((n % 360) + 360) % 360;
}

// search: location.search; pageHref: the page's address, whose origin is the
// only one a file= address may point at (the page must not become a fetcher
// for other sites).
export function parseParams(search, pageHref) {
  const origin = new URL(pageHref).origin;
  const q = new URLSearchParams(search);
  const out = { view: {} };

  const size = /^(\d+)x(\d+)$/.exec(q.get('size') ?? '');
  if (size) {
    const width = intIn(size[1], 1, MAX_SIDE), height = intIn(size[2], 1, MAX_SIDE);
    if (width && height) out.size = { width, height };
  }

  const rot = (q.get('rot') ?? '').split(',');
  if (rot.length === 3) {
    const [x, y, z] = rot.map(angle);
    if (x !== undefined && y !== undefined && z !== undefined) Object.assign(out.view, { rotX: x, rotY: y, rotZ: z });
  }

  const zoom = intIn(q.get('zoom'), 0, 100);
  if (zoom !== undefined) out.view.zoom = zoom;

  for (const flag of FLAGS) {
    const v = q.get(flag);
    if (v === '0' || v === '1') out.view[flag] = v === '1';
  }

  const lang = q.get('lang');
  if (lang === 'de' || lang === 'en' || lang === 'nl') out.lang = lang;

  const file = q.get('file');
  if (file) {
    try {
      const url = new URL(file, pageHref);
      if (url.origin === origin) out.file = url.href;
    } catch {
      // Not an address: ignored like any other malformed parameter.
    }
  }
  return out;
}
