// controls.js - the simple dialog controls: push button, check box, group box, static text and edit box.
//
// Each control keeps one outer element positioned in the dialog's client area and one element that
// takes the keyboard focus and carries data-id (the same element except for editable combo boxes).

import { h, setMnemonicText, uniqueId } from './dom.js';

// How long a text typed here wins over the host's different text: long enough for the host to get it.
const kLocalTextMs = 1500;

export class Control {
  constructor(view, c) {
    this.view = view;
    this.id = c.id;
    this.kind = c.kind;
    this.accessKey = '';
    this.state = null;
    this.el = this.create(c);
    this.focusTarget.setAttribute('data-id', String(c.id));
    if (!this.focusTarget.id) this.focusTarget.id = uniqueId(`ctl${c.id}`);
    this.el.classList.add('ctl', `ctl-${c.kind}`);
  }

  get focusTarget() {
    return this.el;
  }

  // The element that names the control for the control after it (a static before an edit box).
  get labelElement() {
    return null;
  }

  canFocus() {
    const c = this.state;
    return Boolean(c && c.visible !== false && c.enabled !== false && this.kind !== 'static' && this.kind !== 'groupbox');
  }

  update(c) {
    const s = this.el.style;
    s.left = `${c.x}px`;
    s.top = `${c.y}px`;
    s.width = `${c.width}px`;
    s.height = `${this.visualHeight(c)}px`;
    this.el.hidden = c.visible === false;
    const target = this.focusTarget;
    if (c.tip) {
      this.el.title = c.tip;
      target.setAttribute('aria-description', c.tip);
    } else {
      this.el.removeAttribute('title');
      target.removeAttribute('aria-description');
    }
    const enabled = c.enabled !== false;
    if ('disabled' in target) target.disabled = !enabled;
    else if (enabled) target.removeAttribute('aria-disabled');
    else target.setAttribute('aria-disabled', 'true');
    this.el.classList.toggle('disabled', !enabled);
    this.refresh(c);
    this.state = c;
  }

  visualHeight(c) {
    return c.height;
  }

  refresh() {}

  destroy() {
    this.el.remove();
  }
}

export class Button extends Control {
  create() {
    this.label = h('span', { className: 'label' });
    return h('button', { type: 'button', onclick: () => this.view.send({ type: 'click', id: this.id }) }, this.label);
  }

  refresh(c) {
    this.accessKey = setMnemonicText(this.label, c.text);
    this.el.classList.toggle('default', Boolean(c.default));
    this.el.toggleAttribute('data-default', Boolean(c.default));
  }
}

export class CheckBox extends Control {
  create() {
    this.label = h('span', { className: 'label' });
    return h(
      'button',
      { type: 'button', role: 'checkbox', onclick: () => this.view.send({ type: 'click', id: this.id }) },
      h('span', { className: 'box', 'aria-hidden': 'true' }),
      this.label,
    );
  }

  refresh(c) {
    this.accessKey = setMnemonicText(this.label, c.text);
    const checked = c.checked === 2 ? 'mixed' : c.checked ? 'true' : 'false';
    this.el.setAttribute('aria-checked', checked);
  }
}

export class GroupBox extends Control {
  create() {
    this.legend = h('legend');
    return h('fieldset', {}, this.legend);
  }

  refresh(c) {
    this.accessKey = setMnemonicText(this.legend, c.text);
    this.legend.hidden = !c.text;
  }
}

export class Static extends Control {
  create() {
    return h('div');
  }

  get labelElement() {
    return this.el;
  }

  refresh(c) {
    this.accessKey = setMnemonicText(this.el, c.text);
  }
}

// Keeps an edit field's text in step with the host without losing what is being typed: a text typed
// here stays until the host shows it, or until the host has had time to get it and chose another.
export class TextSync {
  constructor(field, onText) {
    this.field = field;
    this.local = null;
    this.localAt = 0;
    this.recheck = null;
    this.last = '';
    field.addEventListener('input', () => {
      this.local = field.value;
      this.localAt = performance.now();
      onText(field.value);
    });
  }

  apply(text) {
    this.last = text;
    clearTimeout(this.recheck);
    if (this.local !== null) {
      const age = performance.now() - this.localAt;
      if (text === this.local || age > kLocalTextMs) {
        this.local = null;
      } else {
        this.recheck = setTimeout(() => this.apply(this.last), kLocalTextMs - age + 10);
        return;
      }
    }
    if (this.field.value === text) return;
    const focused = document.activeElement === this.field;
    this.field.value = text;
    if (focused) this.field.setSelectionRange(text.length, text.length);
  }
}

export class Edit extends Control {
  create(c) {
    const field = c.multiline
      ? h('textarea', { spellcheck: false })
      : h('input', { type: 'text', spellcheck: false, autocomplete: 'off' });
    this.multiline = Boolean(c.multiline);
    this.sync = new TextSync(field, (text) => this.view.queueText(this.id, text));
    // A click that moves the focus here tells the host first, so the text that follows is in order.
    field.addEventListener('mousedown', () => {
      if (document.activeElement !== field) this.view.send({ type: 'focus', id: this.id });
    });
    field.addEventListener('keydown', (e) => {
      // Enter goes to the host as a key; Ctrl+Enter starts a new line in a multi-line box.
      if (this.multiline && e.key === 'Enter' && e.ctrlKey && !field.readOnly) {
        e.preventDefault();
        e.stopPropagation();
        field.setRangeText('\n', field.selectionStart, field.selectionEnd, 'end');
        field.dispatchEvent(new Event('input', { bubbles: true }));
      }
    });
    return field;
  }

  refresh(c) {
    this.el.readOnly = Boolean(c.readOnly);
    this.sync.apply(c.text ?? '');
  }
}
