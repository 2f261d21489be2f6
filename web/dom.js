// dom.js - small DOM helpers shared by the views: element creation, access-key texts, key names.

// Creates an element: attrs go to properties when the element has one (className, value, ...),
// else to attributes; children are nodes or strings.
export function h(tag, attrs = {}, ...children) {
  const el = document.createElement(tag);
  for (const [name, value] of Object.entries(attrs)) {
    if (value === undefined || value === null || value === false) continue;
    if (name === 'style' && typeof value === 'object') Object.assign(el.style, value);
    else if (name.startsWith('on') && typeof value === 'function') el.addEventListener(name.slice(2), value);
    else if (name in el && !name.includes('-') && name !== 'role') el[name] = value;
    else el.setAttribute(name, value === true ? '' : String(value));
  }
  for (const child of children.flat()) {
    if (child === null || child === undefined || child === false) continue;
    el.append(child instanceof Node ? child : String(child));
  }
  return el;
}

export function escapeHtml(text) {
  return String(text).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);
}

// Splits a text with access-key marks: a single "&" marks the next character, "&&" is a literal "&".
export function parseMnemonic(text) {
  const pieces = [];
  let plain = '';
  let key = '';
  let keyIndex = -1;
  const s = String(text ?? '');
  for (let i = 0; i < s.length; ++i) {
    const ch = s[i];
    if (ch !== '&') {
      plain += ch;
      continue;
    }
    const next = s[i + 1];
    if (next === '&') {
      plain += '&';
      ++i;
    } else if (next !== undefined && keyIndex < 0) {
      keyIndex = plain.length;
      key = next.toLowerCase();
      plain += next;
      ++i;
    }
  }
  if (keyIndex >= 0) {
    pieces.push(plain.slice(0, keyIndex), { key: plain[keyIndex] }, plain.slice(keyIndex + 1));
  } else {
    pieces.push(plain);
  }
  return { plain, key, pieces };
}

// Fills el with the text, the access key underlined; returns the access key (lower case) or "".
export function setMnemonicText(el, text) {
  if (el.__mnemonicSource === text) return el.__mnemonicKey;
  const { key, pieces } = parseMnemonic(text);
  el.replaceChildren();
  for (const part of pieces) {
    if (typeof part === 'string') {
      if (part) el.append(part);
    } else {
      el.append(h('u', { className: 'access-key' }, part.key));
    }
  }
  el.__mnemonicSource = text;
  el.__mnemonicKey = key;
  return key;
}

// Gives every element of the subtree that lacks it the data-dialog attribute.
export function stampDialog(root, value) {
  if (!root.hasAttribute('data-dialog')) root.setAttribute('data-dialog', value);
  for (const el of root.querySelectorAll(':not([data-dialog])')) el.setAttribute('data-dialog', value);
}

const kKeyNames = {
  Enter: 'enter',
  Escape: 'escape',
  Tab: 'tab',
  ' ': 'space',
  Spacebar: 'space',
  ArrowUp: 'up',
  ArrowDown: 'down',
  ArrowLeft: 'left',
  ArrowRight: 'right',
  Home: 'home',
  End: 'end',
  PageUp: 'pageup',
  PageDown: 'pagedown',
  Delete: 'delete',
  Backspace: 'backspace',
  F1: 'f1',
  ContextMenu: 'apps',
};

// The host's name of a key press ("down", "shift+tab", "ctrl+a", "apps"), or null for keys it does not know.
// Shift+F10 is the keyboard's other way to ask for a context menu, so it is "apps" as well.
export function keyName(e) {
  if (e.altKey || e.metaKey) return null;
  let base = kKeyNames[e.key];
  if (e.key === 'F10' && e.shiftKey && !e.ctrlKey) return 'apps';
  if (!base && e.key && e.key.length === 1 && /[a-z0-9]/i.test(e.key)) base = e.key.toLowerCase();
  if (!base) return null;
  if (base === 'apps') return 'apps';
  let prefix = '';
  if (e.ctrlKey) prefix += 'ctrl+';
  if (e.shiftKey && base.length > 1) prefix += 'shift+';
  return prefix + base;
}

// Places a fixed-position element at (x, y) in viewport pixels, kept inside the window.
export function placeInViewport(el, x, y) {
  el.style.left = '0px';
  el.style.top = '0px';
  const w = el.offsetWidth;
  const hgt = el.offsetHeight;
  const maxX = Math.max(0, window.innerWidth - w - 2);
  const maxY = Math.max(0, window.innerHeight - hgt - 2);
  el.style.left = `${Math.round(Math.min(Math.max(0, x), maxX))}px`;
  el.style.top = `${Math.round(Math.min(Math.max(0, y), maxY))}px`;
}

// After a person answers a menu or a host dialog, the host may publish a state or two that still
// shows it before it takes the answer. It stays hidden that long and shows again if it is still
// there afterwards.
const kAnsweredMs = 1000;

export class Answered {
  constructor(onExpire) {
    this.onExpire = onExpire;
    this.key = null;
    this.at = 0;
    this.timer = null;
  }

  mark(key) {
    this.key = key;
    this.at = performance.now();
    clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.key = null;
      this.onExpire();
    }, kAnsweredMs);
  }

  hides(key) {
    return key === this.key && performance.now() - this.at < kAnsweredMs;
  }

  clear() {
    this.key = null;
    clearTimeout(this.timer);
  }
}

let uniqueCounter = 0;
export function uniqueId(prefix) {
  uniqueCounter += 1;
  return `${prefix}-${uniqueCounter}`;
}
