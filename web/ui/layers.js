// The layer dialog: the layout's own layer names, each with its check. As on
// the desktop, OK needs at least one visible layer.

export class LayerDialog {
  // onApply(visible) with one boolean per layer in the order given.
  constructor(root, onApply) {
    this.dialog = root.getElementById('layers');
    this.list = root.getElementById('layer-list');
    this.ok = root.getElementById('layers-ok');
    this.layers = [];
    this.dialog.addEventListener('close', () => {
      if (this.dialog.returnValue !== 'ok') return;
      this.layers.forEach((layer, i) => (layer.visible = this.boxes()[i].checked));
      onApply(this.layers.map((layer) => layer.visible));
    });
    this.list.addEventListener('change', () => this.updateOk());
    root.getElementById('layers-all').addEventListener('click', () => this.checkAll(true));
    root.getElementById('layers-none').addEventListener('click', () => this.checkAll(false));
  }

  // [{name, visible}] from the worker's ready message.
  setLayers(layers) {
    this.layers = layers.map((layer) => ({ name: String(layer.name), visible: Boolean(layer.visible) }));
  }

  open() {
    this.list.replaceChildren(
      ...this.layers.map((layer) => {
        const box = document.createElement('input');
        box.type = 'checkbox';
        box.checked = layer.visible;
        const label = document.createElement('label');
        // The name is the file's text: shown as text, never as markup.
        label.append(box, document.createTextNode(layer.name));
        const item = document.createElement('li');
        item.append(label);
        return item;
      }),
    );
    this.dialog.returnValue = '';
    this.updateOk();
    this.dialog.showModal();
  }

  boxes() {
    return [...this.list.querySelectorAll('input')];
  }

  checkAll(checked) {
    for (const box of this.boxes()) box.checked = checked;
    this.updateOk();
  }

  updateOk() {
    this.ok.disabled = !this.boxes().some((box) => box.checked);
  }
}
