// key_queue.js - keys pressed before the host has answered a key that moves the focus (Tab, Enter,
// Escape, an access key ...) wait; once the host's answer is drawn, each applies where the keys
// before it left the focus, as on the desktop, where keys queue up until they are read.

const kModifiers = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock', 'NumLock']);
// A host that does not answer does not keep the keys for ever.
const kGiveUpMs = 2000;

const isField = (el) => el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement;

// What the browser would have done with a key that no handler took: type into a text field, press a
// button with Space.
function applyDefault(target, k) {
  if (k.ctrlKey || k.altKey || k.metaKey) return;
  if (target instanceof HTMLButtonElement && k.key === ' ') {
    target.click();
    return;
  }
  if (!isField(target) || target.readOnly || target.disabled) return;
  let start = target.selectionStart ?? target.value.length;
  let end = target.selectionEnd ?? start;
  if (k.key.length === 1) {
    target.setRangeText(k.key, start, end, 'end');
  } else if (k.key === 'Backspace' || k.key === 'Delete') {
    if (start === end) {
      if (k.key === 'Backspace') start = Math.max(0, start - 1);
      else end = Math.min(target.value.length, end + 1);
    }
    target.setRangeText('', start, end, 'end');
  } else {
    return;
  }
  target.dispatchEvent(new Event('input', { bubbles: true }));
}

export class KeyQueue {
  constructor() {
    this.awaiting = 0;
    this.held = [];
    this.timer = null;
    // Before every other handler: a key that has to wait is taken from the page.
    document.addEventListener('keydown', (e) => this.onKey(e), true);
  }

  get holding() {
    return this.awaiting > 0;
  }

  // Keys after this one wait until the host has taken the input numbered seq.
  hold(seq) {
    if (!(seq > 0)) return;
    this.awaiting = seq;
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.release(), kGiveUpMs);
  }

  onKey(e) {
    if (!this.holding || e.replayed || kModifiers.has(e.key)) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    this.held.push({ key: e.key, code: e.code, shiftKey: e.shiftKey, ctrlKey: e.ctrlKey, altKey: e.altKey, metaKey: e.metaKey });
  }

  // A state of the host has been drawn; inputSeq is the last input it took.
  taken(inputSeq) {
    if (this.holding && inputSeq >= this.awaiting) this.release();
  }

  // Replays the waiting keys in order, until one of them has to wait for the host again.
  release() {
    this.awaiting = 0;
    clearTimeout(this.timer);
    while (this.held.length && !this.holding) {
      const k = this.held.shift();
      const target = document.activeElement ?? document.body;
      const event = new KeyboardEvent('keydown', { ...k, bubbles: true, cancelable: true, composed: true });
      event.replayed = true;
      if (target.dispatchEvent(event)) applyDefault(target, k);
    }
  }
}
