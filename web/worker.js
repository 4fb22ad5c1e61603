// The viewer's worker: loads the wasm module, draws with WebGL 2 on the
// canvas the page transferred, and answers the page's messages (the
// protocol is described in README's browser section). All wasm work runs
// here, so the page's thread only does UI.
'use strict';

importScripts('tk3d.js');

let module = null;      // the wasm module once it is up
let canvas = null;
let view = {};          // the page's view state, as last sent or changed here
let hasLayout = false;
let frameQueued = false;
let movingUntil = 0;    // frames before this time draw coarse (ms, performance.now)
let settleTimer = 0;
const queue = [];       // messages that arrived before the module was up
let lastSeq = 0;        // the highest `seq` of the page's messages handled

// Frames while the view moves draw coarse; this long after the last move
// one full frame follows.
const kSettleMs = 200;

function call(name, ...args) {
  const types = args.map(a => (typeof a === 'string' ? 'string' : 'number'));
  return module.ccall(name, 'string', types, args);
}

function callJson(name, ...args) {
  return JSON.parse(call(name, ...args));
}

function fail(message) {
  postMessage({type: 'error', message: String(message)});
}

function setView(state) {
  view = Object.assign({}, view, state);
  module.ccall('tk3d_set_view', null, ['string'], [JSON.stringify(view)]);
}

function requestFrame() {
  if (frameQueued) return;
  frameQueued = true;
  const run = () => {
    frameQueued = false;
    drawNow(false);
  };
  if (typeof requestAnimationFrame === 'function') requestAnimationFrame(run);
  else setTimeout(run, 16);
}

function drawNow(full) {
  const moving = !full && (view.coarse || performance.now() < movingUntil);
  module.ccall('tk3d_set_view', null, ['string'], [JSON.stringify(Object.assign({}, view, {coarse: moving}))]);
  const r = callJson('tk3d_draw', full ? 1 : 0);
  if (r.error !== undefined) {
    fail(r.error);
    return;
  }
  postMessage({type: 'frame', ms: r.ms, coarse: r.coarse, seq: lastSeq});
}

// A move by the worker's own rules: coarse frames now, a full one once the
// view rests.
function moved(state) {
  // Only what the move changed: the label switches the page left to the
  // file stay unset here.
  for (const key of ['rotX', 'rotY', 'rotZ', 'zoom', 'scrollX', 'scrollY']) view[key] = state[key];
  postMessage({type: 'view', state: Object.assign({}, state, {coarse: view.coarse}), seq: lastSeq});
  movingUntil = performance.now() + kSettleMs;
  clearTimeout(settleTimer);
  settleTimer = setTimeout(requestFrame, kSettleMs + 10);
  requestFrame();
}

function init(msg) {
  canvas = msg.canvas;
  canvas.width = Math.max(1, msg.width | 0);
  canvas.height = Math.max(1, msg.height | 0);
  // Opaque and without multisampling, as the desktop's off-screen images.
  const gl = canvas.getContext('webgl2', {alpha: false, antialias: false, depth: true, stencil: false,
                                          preserveDrawingBuffer: false});
  if (!gl) {
    fail('WebGL 2 wird benötigt');
    return;
  }
  const handle = module.GL.registerContext(gl, {majorVersion: 2, minorVersion: 0, enableExtensionsByDefault: true});
  module.GL.makeContextCurrent(handle);
  const started = callJson('tk3d_start');
  if (started.error !== undefined) {
    fail(started.error);
    return;
  }
  setView({width: canvas.width, height: canvas.height, dpr: msg.dpr || 1});
  postMessage({type: 'started'});
  requestFrame();
}

function open(msg) {
  const t0 = performance.now();
  const bytes = new Uint8Array(msg.bytes);
  const ptr = module._malloc(Math.max(1, bytes.length));
  if (!ptr) {
    fail('std::bad_alloc');
    return;
  }
  module.HEAPU8.set(bytes, ptr);
  const copyMs = performance.now() - t0;
  postMessage({type: 'progress', stage: 'read', fraction: 0});
  // tk3d_open frees the bytes.
  const r = callJson('tk3d_open', ptr, bytes.length, String(msg.name || ''), JSON.stringify(view));
  if (r.error !== undefined) {
    hasLayout = false;
    fail(r.error);
    requestFrame();
    return;
  }
  hasLayout = true;
  r.timings.readMs += copyMs;
  postMessage({type: 'ready', name: r.name, layers: r.layers.map(l => ({name: l.name, visible: l.visible})),
               view: r.view, timings: r.timings, heapBytes: module.HEAP8.length});
  postMessage({type: 'frame', ms: r.timings.firstFrameMs, coarse: false, seq: lastSeq});
}

function png() {
  drawNow(true);
  // The picture is taken at once, before the frame goes to the screen.
  canvas.convertToBlob({type: 'image/png'}).then(blob => postMessage({type: 'png', blob}), fail);
}

function glb() {
  const r = callJson('tk3d_glb');
  if (r.error !== undefined) {
    fail(r.error);
    return;
  }
  const bytes = module.HEAPU8.slice(r.ptr, r.ptr + r.size).buffer;
  module._free(r.ptr);
  postMessage({type: 'glb', bytes}, [bytes]);
}

function handle(msg) {
  if (typeof msg.seq === 'number' && msg.seq > lastSeq) lastSeq = msg.seq;
  switch (msg.type) {
    case 'init': init(msg); break;
    case 'resize':
      canvas.width = Math.max(1, msg.width | 0);
      canvas.height = Math.max(1, msg.height | 0);
      setView({width: canvas.width, height: canvas.height, dpr: msg.dpr || view.dpr || 1});
      requestFrame();
      break;
    case 'open': open(msg); break;
    case 'view':
      setView(msg.state || {});
      requestFrame();
      break;
    case 'turn': if (hasLayout) moved(callJson('tk3d_turn', +msg.dxPx || 0, +msg.dyPx || 0)); break;
    case 'zoomAt':
      if (hasLayout) moved(callJson('tk3d_zoom_at', +msg.xPx || 0, +msg.yPx || 0, Math.trunc(+msg.steps || 0)));
      break;
    case 'pan': if (hasLayout) moved(callJson('tk3d_pan', +msg.dxPx || 0, +msg.dyPx || 0)); break;
    case 'layers':
      if (hasLayout) {
        call('tk3d_layers', JSON.stringify(msg.visible || []));
        requestFrame();
      }
      break;
    case 'png': png(); break;
    case 'glb': glb(); break;
    default: break;  // unknown types are ignored
  }
}

self.onmessage = e => {
  const msg = e.data || {};
  if (!module) {
    queue.push(msg);
    return;
  }
  try {
    handle(msg);
  } catch (err) {
    fail(err && err.message ? err.message : err);
  }
};

createTk3d().then(m => {
  module = m;
  while (queue.length) self.onmessage({data: queue.shift()});
}, fail);
