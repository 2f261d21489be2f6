// dialog_view.js - one of the host's dialogs as a floating window: caption bar, client area with the
// controls at their pixel places, resize grip; keyboard routing to the host; the dialog stack.

import { Button, CheckBox, Edit, GroupBox, Static } from './controls.js';
import { ComboBox } from './combo_box.js';
import { h, keyName, stampDialog, uniqueId } from './dom.js';
import { ListView } from './list_view.js';

const kKinds = { button: Button, checkbox: CheckBox, groupbox: GroupBox, static: Static, edit: Edit, combobox: ComboBox, listview: ListView };

// Keys that always go to the host as keys of the focused control: it moves the focus on Tab,
// presses the default button on Enter, cancels on Escape, shows help on F1 and a context menu on Apps.
const kDialogKeys = new Set(['tab', 'shift+tab', 'enter', 'escape', 'f1', 'apps']);

// How long the page keeps a size it asked for before it takes the host's again.
const kPendingSizeMs = 2000;

function signature(c) {
  return `${c.kind}:${c.kind === 'edit' ? Boolean(c.multiline) : ''}:${c.kind === 'combobox' ? Boolean(c.editable) : ''}`;
}

export class DialogView {
  constructor(app, d) {
    this.app = app;
    this.handle = d.handle;
    this.key = d.name || String(d.template);
    this.controls = new Map();
    this.signatures = new Map();
    this.state = null;
    this.top = false;
    this.placed = false;
    this.appliedFocus = null;
    this.pendingSize = null;
    this.build();
  }

  build() {
    const captionId = uniqueId('caption');
    this.title = h('span', { className: 'dialog-title', id: captionId });
    this.helpBox = h('button', {
      type: 'button',
      className: 'caption-button caption-help',
      'aria-label': 'Help',
      title: 'Help',
      tabindex: '-1',
      onclick: () => this.send(this.keyInput('f1')),
    }, '?');
    this.closeBox = h('button', {
      type: 'button',
      className: 'caption-button caption-close',
      'aria-label': 'Close',
      title: 'Close',
      tabindex: '-1',
      onclick: () => this.send({ type: 'close' }),
    }, '\u2715');
    this.caption = h('div', { className: 'dialog-caption' }, this.title, this.helpBox, this.closeBox);
    this.client = h('div', { className: 'dialog-client' });
    this.grip = h('div', { className: 'resize-grip', 'aria-hidden': 'true' });
    this.root = h(
      'section',
      { className: 'dialog', role: 'dialog', tabindex: '-1', 'aria-labelledby': captionId, 'data-handle': this.handle },
      this.caption,
      this.client,
      this.grip,
    );
    this.root.addEventListener('keydown', (e) => this.onKey(e));
    this.root.addEventListener('contextmenu', (e) => e.preventDefault());
    // A click on a label, the background or the caption keeps the focus where it is, as in a desktop dialog.
    this.root.addEventListener('mousedown', (e) => {
      const control = e.target.closest('button, input, textarea, [tabindex="0"], .combo-popup');
      if (!control || control.classList.contains('caption-button')) e.preventDefault();
    });
    this.enableMove();
    this.enableResize();
  }

  send(input) {
    return this.top ? this.app.send(input) : 0;
  }

  // A key or an access key that may move the focus: the keys after it wait for the host's answer.
  sendKey(input) {
    this.app.holdKeys(this.send(input));
  }

  queueText(id, text) {
    if (this.top) this.app.queueText(id, text);
  }

  isTop() {
    return this.top;
  }

  stamp(el) {
    stampDialog(el, this.key);
  }

  contains(el) {
    return this.root.contains(el);
  }

  // The control the browser focus is in; null when it is in none (the host's focused control then).
  focusedId() {
    const el = document.activeElement?.closest?.('[data-id]');
    if (el && this.client.contains(el)) return Number(el.dataset.id);
    return null;
  }

  keyInput(key) {
    const id = this.focusedId();
    return id === null ? { type: 'key', key } : { type: 'key', id, key };
  }

  onKey(e) {
    if (!this.top || e.defaultPrevented) return;
    if (e.altKey && !e.ctrlKey && !e.metaKey && e.key.length === 1) {
      if (this.accessKey(e.key.toLowerCase())) e.preventDefault();
      return;
    }
    const name = keyName(e);
    if (!name || !kDialogKeys.has(name)) return;
    e.preventDefault();
    this.sendKey(this.keyInput(name));
  }

  // Alt and a control's access key: presses a button or check box, or moves the focus to the control
  // that a label or group box names (the next one in tab order).
  accessKey(letter) {
    const list = this.state?.controls ?? [];
    const usable = (c) => c.visible !== false && c.enabled !== false;
    const keys = new Map();
    const at = list.findIndex((c) => {
      const n = keys.get(c.id) ?? 0;
      keys.set(c.id, n + 1);
      return usable(c) && this.controls.get(`${c.id}#${n}`)?.accessKey === letter;
    });
    if (at < 0) return false;
    const c = list[at];
    if (c.kind === 'button' || c.kind === 'checkbox') {
      this.sendKey({ type: 'click', id: c.id });
      return true;
    }
    const target = c.kind === 'static' || c.kind === 'groupbox'
      ? list.slice(at + 1).find((x) => usable(x) && x.kind !== 'static' && x.kind !== 'groupbox')
      : c;
    if (target) this.sendKey({ type: 'focus', id: target.id });
    return Boolean(target);
  }

  enableMove() {
    this.caption.addEventListener('pointerdown', (e) => {
      if (e.button !== 0 || e.target.closest('button')) return;
      e.preventDefault();
      const startX = e.clientX;
      const startY = e.clientY;
      const left = this.root.offsetLeft;
      const top = this.root.offsetTop;
      this.caption.setPointerCapture(e.pointerId);
      const move = (m) => {
        this.root.style.left = `${left + m.clientX - startX}px`;
        this.root.style.top = `${Math.max(0, top + m.clientY - startY)}px`;
      };
      const up = () => {
        this.caption.removeEventListener('pointermove', move);
        this.caption.removeEventListener('pointerup', up);
        this.caption.removeEventListener('pointercancel', up);
      };
      this.caption.addEventListener('pointermove', move);
      this.caption.addEventListener('pointerup', up);
      this.caption.addEventListener('pointercancel', up);
    });
  }

  // Dragging the grip resizes the client area on the page; letting go asks the host for that size,
  // and the host's answer places the controls.
  enableResize() {
    this.grip.addEventListener('pointerdown', (e) => {
      if (e.button !== 0 || !this.top || !this.state?.resizable) return;
      e.preventDefault();
      const d = this.state;
      const startX = e.clientX;
      const startY = e.clientY;
      const startW = this.client.offsetWidth;
      const startH = this.client.offsetHeight;
      let size = { width: startW, height: startH };
      this.resizing = true;
      this.grip.setPointerCapture(e.pointerId);
      const move = (m) => {
        size = {
          width: Math.max(d.minWidth ?? 0, Math.round(startW + m.clientX - startX)),
          height: Math.max(d.minHeight ?? 0, Math.round(startH + m.clientY - startY)),
        };
        this.setClientSize(size.width, size.height);
      };
      const up = () => {
        this.grip.removeEventListener('pointermove', move);
        this.grip.removeEventListener('pointerup', up);
        this.grip.removeEventListener('pointercancel', up);
        this.resizing = false;
        if (size.width !== d.width || size.height !== d.height) {
          this.pendingSize = { ...size, at: performance.now() };
          this.send({ type: 'resize', width: size.width, height: size.height });
        }
      };
      this.grip.addEventListener('pointermove', move);
      this.grip.addEventListener('pointerup', up);
      this.grip.addEventListener('pointercancel', up);
    });
  }

  setClientSize(width, height) {
    this.client.style.width = `${width}px`;
    this.client.style.height = `${height}px`;
  }

  update(d, top) {
    this.state = d;
    this.top = top;
    this.root.inert = !top;
    this.root.classList.toggle('inactive', !top);
    if (top) this.root.setAttribute('aria-modal', 'true');
    else this.root.removeAttribute('aria-modal');
    if (this.title.textContent !== (d.caption ?? '')) this.title.textContent = d.caption ?? '';
    this.helpBox.hidden = !d.contextHelp;
    this.root.classList.toggle('resizable', Boolean(d.resizable));
    this.grip.hidden = !d.resizable;
    if (!this.resizing) {
      let { width, height } = d;
      const pending = this.pendingSize;
      if (pending) {
        const answered = pending.width === d.width && pending.height === d.height;
        if (answered || performance.now() - pending.at > kPendingSizeMs) this.pendingSize = null;
        else ({ width, height } = pending);
      }
      this.setClientSize(width, height);
    }
    this.updateControls(d.controls ?? []);
    this.stamp(this.root);
    if (!this.placed) {
      this.placed = true;
      // Centred in the room the help pane leaves.
      const room = this.app.room?.() ?? window.innerWidth;
      this.root.style.left = `${Math.max(0, Math.round((room - this.root.offsetWidth) / 2))}px`;
      this.root.style.top = `${Math.max(0, Math.round((window.innerHeight - this.root.offsetHeight) / 2.4))}px`;
    }
  }

  // Moves the dialog left, as far as the window allows, so that nothing of it is right of x.
  keepLeftOf(x) {
    const left = this.root.offsetLeft;
    const right = left + this.root.offsetWidth;
    if (right > x) this.root.style.left = `${Math.max(0, Math.round(x - this.root.offsetWidth))}px`;
  }

  // Controls are kept by id; labels often share one id (-1), so a repeated id also counts its place.
  updateControls(list) {
    const seen = new Set();
    const repeats = new Map();
    let previousLabel = null;
    list.forEach((c, i) => {
      const n = repeats.get(c.id) ?? 0;
      repeats.set(c.id, n + 1);
      const key = `${c.id}#${n}`;
      seen.add(key);
      let ctl = this.controls.get(key);
      if (ctl && this.signatures.get(key) !== signature(c)) {
        ctl.destroy();
        ctl = null;
      }
      if (!ctl) {
        const Kind = kKinds[c.kind] ?? Static;
        ctl = new Kind(this, c);
        this.controls.set(key, ctl);
        this.signatures.set(key, signature(c));
      }
      ctl.update(c);
      if (this.client.children[i] !== ctl.el) this.client.insertBefore(ctl.el, this.client.children[i] ?? null);
      // A label names the box after it when the box has no text of its own.
      const target = ctl.focusTarget;
      if (c.kind === 'edit' || c.kind === 'combobox' || c.kind === 'listview') {
        if (previousLabel) target.setAttribute('aria-labelledby', previousLabel.id);
        else target.removeAttribute('aria-labelledby');
      }
      previousLabel = c.kind === 'static' && c.text ? ctl.labelElement : null;
    });
    for (const [key, ctl] of this.controls) {
      if (!seen.has(key)) {
        ctl.destroy();
        this.controls.delete(key);
        this.signatures.delete(key);
      }
    }
  }

  control(id) {
    return this.controls.get(`${id}#0`);
  }

  // Puts the browser focus where the host says it is: when the host moved it, or when asked to
  // (the focus is outside the dialog). Otherwise the focus a click just moved stays until the host answers.
  applyFocus(force) {
    const id = this.state?.focus ?? 0;
    const changed = id !== this.appliedFocus;
    this.appliedFocus = id;
    if (!changed && !force) return;
    const ctl = this.control(id);
    const target = ctl && ctl.canFocus() ? ctl.focusTarget : this.root;
    if (document.activeElement !== target) target.focus({ preventScroll: true });
  }

  clientRect() {
    return this.client.getBoundingClientRect();
  }

  destroy() {
    for (const ctl of this.controls.values()) ctl.destroy();
    this.root.remove();
  }
}

// The open dialogs, bottom first; only the last one takes input.
export class DialogStack {
  constructor(app, layer) {
    this.app = app;
    this.layer = layer;
    this.views = new Map();
    this.order = [];
  }

  get top() {
    return this.order.length ? this.order[this.order.length - 1] : null;
  }

  update(dialogs, blocked) {
    const seen = new Set();
    const order = [];
    dialogs.forEach((d, i) => {
      seen.add(d.handle);
      let view = this.views.get(d.handle);
      if (!view) {
        view = new DialogView(this.app, d);
        this.views.set(d.handle, view);
        this.layer.append(view.root);
      }
      if (this.layer.children[i] !== view.root) this.layer.insertBefore(view.root, this.layer.children[i] ?? null);
      view.update(d, i === dialogs.length - 1);
      order.push(view);
    });
    for (const [handle, view] of this.views) {
      if (!seen.has(handle)) {
        view.destroy();
        this.views.delete(handle);
      }
    }
    this.order = order;
    if (this.top && blocked) this.top.root.inert = true;
  }

  keepLeftOf(x) {
    for (const view of this.order) view.keepLeftOf(x);
  }
}
