// The page: opens a layout in the worker, shows its progress and its
// errors, and connects the toolbar, the pointer and the dialogs to the view.
// Its state (idle, loading, ready, error) is on <html data-state> so that
// tests and embedding sites can follow it.
import { Controls } from './ui/controls.js';
import { LANGUAGES, Translator, chooseLanguage, withoutMnemonic } from './ui/i18n.js';
import { LayerDialog } from './ui/layers.js';
import { parseParams } from './ui/params.js';
import { PointerInput } from './ui/pointer.js';
import { Viewer } from './ui/viewer.js';

const $ = (id) => document.getElementById(id);
const html = document.documentElement;
// How long a load runs before the progress panel shows (quick loads do not
// flash it).
const PROGRESS_DELAY_MS = 200;

const params = parseParams(location.search, location.href);
const tk3d = (window.tk3d = { timings: null, heapBytes: null, frames: 0, frameSeq: 0, sentSeq: 0, layers: [] });

let translator = new Translator({}, 'de');
const tr = (context, source, ...args) => withoutMnemonic(translator.format('tk3d::' + context, source, ...args));

// --- state, message, status ---------------------------------------------
let fileName = '';
let hasLayout = false;
let rawMessage = '';
let progress = { stage: 'read', fraction: 0 };
let progressTimer = 0;

function setState(state) {
  html.dataset.state = state;
  html.classList.toggle('has-layout', hasLayout);
  clearTimeout(progressTimer);
  if (state === 'loading') progressTimer = setTimeout(() => ($('progress').hidden = false), PROGRESS_DELAY_MS);
  else $('progress').hidden = true;
  for (const id of ['layers-button', 'save-png', 'save-glb']) $(id).disabled = !hasLayout || state === 'loading';
  showStatus();
}

function showMessage(german) {
  rawMessage = german;
  $('message').textContent = german ? translator.translateCore(german) : '';
  $('message').hidden = !german;
}

function showStatus() {
  const s = controls.state;
  $('status-file').textContent = fileName || tr('TStatusLine', 'Keine Datei geöffnet');
  $('status-scale').textContent = s.zoom ? tr('TStatusLine', 'Maßstab 1:%1', s.zoom) : tr('TStatusLine', 'Gesamtansicht');
  // Degree texts are the same in every language.
  $('status-angles').textContent = `X: ${s.rotX}°   Y: ${s.rotY}°   Z: ${s.rotZ}°`;
}

function showProgress() {
  const texts = {
    read: () => tr('LoadProgress', 'Datei %1 wird geladen ...', fileName),
    build: () => tr('LoadProgress', 'Die 3D-Ansicht wird aufgebaut ...'),
    upload: () => tr('WebPage', 'Die 3D-Ansicht wird hochgeladen ...'),
  };
  $('progress-text').textContent = (texts[progress.stage] ?? texts.build)();
  $('progress-bar').value = Math.min(1, Math.max(0, Number(progress.fraction) || 0));
}

// --- texts ----------------------------------------------------------------
function applyTexts() {
  html.lang = translator.language;
  // The desktop's window caption.
  document.title = tr('Language', '3D-Viewer für %1', 'Trakona®');
  const split = (key) => key.split('|');
  for (const el of document.querySelectorAll('[data-tr]')) el.textContent = tr(...split(el.dataset.tr));
  for (const el of document.querySelectorAll('[data-tr-title]')) {
    el.title = tr(...split(el.dataset.trTitle));
    el.setAttribute('aria-label', el.title);
  }
  $('lang').value = translator.language;
  showMessage(rawMessage);
  showProgress();
  showStatus();
}

function storedLanguage() {
  try {
    return localStorage.getItem('tk3d.lang');
  } catch {
    return null;  // storage may be off (private mode, sandboxed frame)
  }
}

function useLanguage(language, remember) {
  translator = new Translator(translator.dictionary, language);
  if (remember) {
    try {
      localStorage.setItem('tk3d.lang', language);
    } catch {
      // Not kept for the next visit, but the switch still works.
    }
  }
  applyTexts();
}

// --- view state -------------------------------------------------------------
// Turn, pan and zoom requests whose answer has not come back: a whole view
// sent meanwhile would undo them, so it waits.
let motionsInFlight = 0;
let viewWaiting = false;

function sendView() {
  if (motionsInFlight > 0) {
    viewWaiting = true;
    return;
  }
  viewWaiting = false;
  tk3d.sentSeq = viewer.send({ type: 'view', state: { ...controls.state } });
}

function sendMotion(message) {
  if (!hasLayout || html.dataset.state === 'loading') return;
  motionsInFlight++;
  tk3d.sentSeq = viewer.send(message);
}

const controls = new Controls(document, () => {
  sendView();
  showStatus();
});
controls.choose(params.view);
// The view as the page last sent or adopted it, for scripts and tests.
Object.defineProperty(tk3d, 'view', { get: () => ({ ...controls.state }), enumerable: true });

// --- worker -----------------------------------------------------------------
const handlers = {
  progress(m) {
    progress = { stage: m.stage, fraction: m.fraction };
    showProgress();
  },
  ready(m) {
    hasLayout = true;
    motionsInFlight = 0;
    tk3d.timings = m.timings ?? null;
    tk3d.heapBytes = m.heapBytes ?? null;
    tk3d.layers = (m.layers ?? []).map((l) => l.name);
    layerDialog.setLayers(m.layers ?? []);
    controls.forLayout(m.view ?? {});
    sendView();
    showMessage('');
    setState('ready');
  },
  error(m) {
    motionsInFlight = 0;
    // A layout that failed to open replaces the one shown before.
    if (html.dataset.state === 'loading') {
      hasLayout = false;
      fileName = '';
    }
    showMessage(String(m.message ?? ''));
    setState('error');
  },
  view(m) {
    if (m.state) controls.adopt(m.state);
    motionsInFlight = m.seq !== undefined && m.seq >= tk3d.sentSeq ? 0 : Math.max(0, motionsInFlight - 1);
    if (motionsInFlight === 0 && viewWaiting) sendView();
    showStatus();
  },
  frame(m) {
    tk3d.frames++;
    // A worker that does not say what its frame shows is taken at its word.
    tk3d.frameSeq = m.seq ?? tk3d.sentSeq;
    tk3d.lastFrame = { ms: m.ms, coarse: Boolean(m.coarse) };
  },
  png(m) {
    download(m.blob, baseName() + '.png');
  },
  glb(m) {
    download(new Blob([m.bytes], { type: 'model/gltf-binary' }), baseName() + '.glb');
  },
};

const viewer = new Viewer($('stage'), {
  onMessage: (m) => handlers[m.type]?.(m),
  onCrash: (text) => handlers.error({ message: text }),
});

// --- sizing -----------------------------------------------------------------
function deviceSize(cssWidth, cssHeight) {
  const dpr = window.devicePixelRatio || 1;
  return [Math.max(1, Math.round(cssWidth * dpr)), Math.max(1, Math.round(cssHeight * dpr)), dpr];
}

if (params.size) {
  html.classList.add('sized');
  viewer.canvas.style.width = params.size.width + 'px';
  viewer.canvas.style.height = params.size.height + 'px';
  viewer.resize(...deviceSize(params.size.width, params.size.height));
} else {
  const r = $('stage').getBoundingClientRect();
  viewer.resize(...deviceSize(r.width, r.height));
  new ResizeObserver(([entry]) => {
    const box = entry.contentBoxSize[0];
    viewer.resize(...deviceSize(box.inlineSize, box.blockSize));
  }).observe($('stage'));
}

// --- opening ----------------------------------------------------------------
function baseName() {
  return fileName.replace(/\.[^.]*$/, '') || 'tk3d';
}

function download(blob, name) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  a.click();
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
}

// Counts loads, so that bytes still arriving for a cancelled or replaced
// load are dropped.
let loadId = 0;

function beginLoad(name) {
  // A load already running is given up for the new one.
  if (html.dataset.state === 'loading') cancel();
  fileName = name;
  progress = { stage: 'read', fraction: 0 };
  showMessage('');
  showProgress();
  setState('loading');
  return ++loadId;
}

function openBytes(id, name, bytes) {
  if (id !== loadId) return;
  sendView();
  viewer.send({ type: 'open', name, bytes }, [bytes]);
}

async function openFile(file) {
  const id = beginLoad(file.name);
  openBytes(id, file.name, await file.arrayBuffer());
}

async function openUrl(url) {
  const name = decodeURIComponent(new URL(url).pathname.split('/').pop() || 'layout.tkl');
  const id = beginLoad(name);
  try {
    const response = await fetch(url);
    if (!response.ok) throw new Error(response.statusText);
    openBytes(id, name, await response.arrayBuffer());
  } catch {
    // The core's own message for a file that cannot be opened.
    if (id === loadId) handlers.error({ message: `Datei ${name} kann nicht geöffnet werden` });
  }
}

function cancel() {
  loadId++;
  viewer.restart();
  motionsInFlight = 0;
  hasLayout = false;
  fileName = '';
  tk3d.layers = [];
  showMessage('');
  setState('idle');
  sendView();
}

$('open').addEventListener('change', (e) => {
  const file = e.target.files?.[0];
  e.target.value = '';
  if (file) openFile(file);
});
$('cancel').addEventListener('click', cancel);

// The whole page takes a dropped file.
document.addEventListener('dragover', (e) => {
  e.preventDefault();
  $('stage').classList.add('drop');
});
document.addEventListener('dragleave', (e) => {
  if (!e.relatedTarget) $('stage').classList.remove('drop');
});
document.addEventListener('drop', (e) => {
  e.preventDefault();
  $('stage').classList.remove('drop');
  const file = e.dataTransfer?.files?.[0];
  if (file) openFile(file);
});

// --- the rest of the toolbar ------------------------------------------------
const layerDialog = new LayerDialog(document, (visible) => {
  tk3d.sentSeq = viewer.send({ type: 'layers', visible });
});
$('layers-button').addEventListener('click', () => layerDialog.open());
$('save-png').addEventListener('click', () => viewer.send({ type: 'png' }));
$('save-glb').addEventListener('click', () => viewer.send({ type: 'glb' }));

const pointer = new PointerInput(() => viewer.canvas, {
  send: sendMotion,
  dragging(on) {
    controls.state.coarse = on;
    // The full frame follows the release.
    sendView();
  },
});
pointer.attach($('stage'));

// Keys on the view as on the desktop: + and - zoom about the centre, Home
// returns to the overview.
$('stage').tabIndex = 0;
$('stage').addEventListener('keydown', (e) => {
  const steps = { '+': 1, '=': 1, '-': -1 }[e.key];
  if (steps) sendMotion({ type: 'zoomAt', xPx: viewer.size.width / 2, yPx: viewer.size.height / 2, steps });
  else if (e.key === 'Home') controls.set({ zoom: 0 });
  else return;
  e.preventDefault();
});

for (const { code, name } of LANGUAGES) $('lang').append(new Option(name, code));
$('lang').addEventListener('change', (e) => useLanguage(e.target.value, true));

// --- start --------------------------------------------------------------------
viewer.start();
setState('idle');
sendView();
useLanguage(chooseLanguage(params.lang, storedLanguage(), navigator.languages), false);
fetch('translations.json')
  .then((r) => (r.ok ? r.json() : {}))
  .catch(() => ({}))
  .then((dictionary) => {
    translator = new Translator(dictionary, translator.language);
    applyTexts();
  });
if (params.file) openUrl(params.file);
