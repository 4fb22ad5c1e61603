// The worker that reads, compiles and draws the layout, and the canvas it
// draws on. A canvas handed to a worker cannot be handed again, so starting
// over (Cancel) replaces both.

export class Viewer {
  // stage: the element holding the canvas; onMessage gets every message of
  // the worker; onCrash a text when the worker itself failed.
  constructor(stage, { onMessage, onCrash }) {
    this.stage = stage;
    this.onMessage = onMessage;
    this.onCrash = onCrash;
    this.canvas = stage.querySelector('canvas');
    this.size = { width: 1, height: 1, dpr: 1 };
    this.seq = 0;
  }

  start() {
    this.started = false;
    this.queue = [];
    this.worker = new Worker('worker.js');
    this.worker.onmessage = (event) => {
      if (event.data?.type === 'started') {
        this.started = true;
        for (const [message, transfer] of this.queue.splice(0)) this.worker.postMessage(message, transfer);
      }
      this.onMessage(event.data ?? {});
    };
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.onCrash(event.message || 'worker');
    };
    const offscreen = this.canvas.transferControlToOffscreen();
    this.worker.postMessage({ type: 'init', canvas: offscreen, ...this.size }, [offscreen]);
  }

  // Ends the worker whatever it is doing and starts a fresh one on a fresh
  // canvas of the same size.
  restart() {
    this.worker.terminate();
    const fresh = document.createElement('canvas');
    fresh.id = this.canvas.id;
    fresh.style.cssText = this.canvas.style.cssText;
    this.canvas.replaceWith(fresh);
    this.canvas = fresh;
    this.start();
  }

  // Messages wait until the worker has its module and context. Each carries
  // a number that the worker's frames report, so that the page knows when a
  // frame shows its latest change.
  send(message, transfer = []) {
    message.seq = ++this.seq;
    if (this.started) this.worker.postMessage(message, transfer);
    else this.queue.push([message, transfer]);
    return message.seq;
  }

  // Size in device pixels; the CSS size is the page's business.
  resize(width, height, dpr) {
    const same = width === this.size.width && height === this.size.height && dpr === this.size.dpr;
    this.size = { width, height, dpr };
    if (!same && this.worker) this.send({ type: 'resize', width, height, dpr });
  }
}
