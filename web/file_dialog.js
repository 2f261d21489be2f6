// file_dialog.js - the file dialog: browse the host's folders (GET /api/files), pick one file or,
// when allowed, several, or type a name; the answer carries absolute paths.

import { fetchJson } from './api.js';
import { h } from './dom.js';
import { dialogButton, IDCANCEL, IDOK, modalFrame } from './modal_frame.js';

export function joinPath(dir, name) {
  if (name.startsWith('/')) return name;
  return dir.endsWith('/') ? `${dir}${name}` : `${dir}/${name}`;
}

// The names typed in the name box: several as "a.dws" "b.dws", else the whole text as one name.
export function typedNames(text, multiple) {
  const s = text.trim();
  if (multiple && s.includes('"')) {
    return [...s.matchAll(/"([^"]*)"/g)].map((m) => m[1].trim()).filter(Boolean);
  }
  return s ? [s] : [];
}

// A name to save under gains the first extension when it has none.
export function withExtension(name, extensions) {
  const base = name.slice(name.lastIndexOf('/') + 1);
  if (!extensions?.length || base.includes('.')) return name;
  return `${name}.${extensions[0]}`;
}

export class FileDialog {
  constructor(modal, answer) {
    this.modal = modal;
    this.answerWith = answer;
    this.multiple = Boolean(modal.multiple) && !modal.save;
    this.dir = modal.dir ?? '';
    this.parent = null;
    this.entries = [];
    this.selected = new Set();
    this.anchor = -1;
    this.cursor = -1;
    this.loadSerial = 0;
    const cancel = () => answer({ kind: 'file', cancel: true });
    const { box, body } = modalFrame('file', modal.title || (modal.save ? 'Save' : 'Open'), cancel);
    this.box = box;
    this.upButton = h('button', { type: 'button', className: 'push file-up', title: 'Up one folder', onclick: () => this.up() }, 'Up');
    this.pathInput = h('input', { type: 'text', className: 'file-path', 'aria-label': 'Folder', spellcheck: false, autocomplete: 'off' });
    this.pathInput.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') {
        e.preventDefault();
        e.stopPropagation();
        this.load(this.pathInput.value.trim());
      }
    });
    this.list = h('div', {
      className: 'file-list',
      role: 'listbox',
      tabindex: '0',
      'aria-label': 'Folders and files',
      'aria-multiselectable': String(this.multiple),
    });
    this.list.addEventListener('mousedown', (e) => this.onMouseDown(e));
    this.list.addEventListener('dblclick', (e) => this.onDoubleClick(e));
    this.list.addEventListener('keydown', (e) => this.onListKey(e));
    this.nameInput = h('input', { type: 'text', className: 'file-name', spellcheck: false, autocomplete: 'off' });
    this.nameInput.value = modal.defaultName ?? '';
    this.nameInput.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') {
        e.preventDefault();
        e.stopPropagation();
        this.accept();
      }
    });
    this.message = h('div', { className: 'file-message', role: 'status' });
    const types = (modal.extensions ?? []).map((x) => `*.${x}`).join('; ') || '*.*';
    this.okButton = dialogButton(IDOK, modal.save ? '&Save' : '&Open', () => this.accept());
    this.okButton.classList.add('default');
    body.append(
      h('div', { className: 'file-bar' }, this.upButton, this.pathInput),
      this.list,
      this.message,
      h(
        'div',
        { className: 'file-fields' },
        h('label', { className: 'file-label' }, 'File name:', this.nameInput),
        h('span', { className: 'file-types' }, `Files of type: ${types}`),
      ),
      h('div', { className: 'modal-buttons' }, this.okButton, dialogButton(IDCANCEL, 'Cancel', cancel)),
    );
    box.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') {
        e.preventDefault();
        cancel();
      }
    });
    this.pathInput.value = this.dir;
    this.load(null);
  }

  // Lists a folder; null asks for the dialog's start folder.
  async load(dir) {
    const serial = ++this.loadSerial;
    const query = dir ? `?dir=${encodeURIComponent(dir)}` : '';
    try {
      const listing = await fetchJson(`/api/files${query}`);
      if (serial !== this.loadSerial) return;
      this.dir = listing.dir;
      this.parent = listing.parent ?? null;
      this.entries = [
        ...(listing.folders ?? []).map((name) => ({ name, folder: true })),
        ...(listing.files ?? []).map((name) => ({ name, folder: false })),
      ];
      this.selected.clear();
      this.anchor = -1;
      this.cursor = this.entries.length ? 0 : -1;
      this.message.textContent = '';
      this.render();
    } catch (error) {
      if (serial !== this.loadSerial || error.status === 409) return;
      this.message.textContent = `The folder ${dir ?? ''} could not be read (${error.message}).`;
    }
    this.pathInput.value = this.dir;
  }

  render() {
    this.upButton.disabled = !this.parent;
    this.list.replaceChildren(
      ...this.entries.map((entry, i) =>
        h(
          'div',
          {
            role: 'option',
            className: `file-entry ${entry.folder ? 'folder' : 'file'}`,
            id: `file-entry-${i}`,
            'data-index': String(i),
            'data-name': entry.name,
            'data-kind': entry.folder ? 'folder' : 'file',
            'aria-selected': String(this.selected.has(i)),
          },
          h('span', { className: 'file-glyph', 'aria-hidden': 'true' }),
          entry.name,
        ),
      ),
    );
    if (!this.entries.length) this.list.append(h('div', { className: 'file-empty' }, 'This folder holds no matching files.'));
    this.showCursor();
    this.onStamp?.();
  }

  showCursor() {
    for (const el of this.list.querySelectorAll('[role="option"]')) {
      const i = Number(el.dataset.index);
      el.setAttribute('aria-selected', String(this.selected.has(i)));
      el.classList.toggle('cursor', i === this.cursor);
    }
    if (this.cursor >= 0) {
      this.list.setAttribute('aria-activedescendant', `file-entry-${this.cursor}`);
      this.list.querySelector(`#file-entry-${this.cursor}`)?.scrollIntoView({ block: 'nearest' });
    } else {
      this.list.removeAttribute('aria-activedescendant');
    }
  }

  // Selects as a list does: alone, toggled with Ctrl, a range with Shift (files only when several).
  select(index, { ctrl = false, shift = false } = {}) {
    const entry = this.entries[index];
    if (!entry) return;
    this.cursor = index;
    if (this.multiple && shift && this.anchor >= 0) {
      this.selected.clear();
      const [a, b] = this.anchor < index ? [this.anchor, index] : [index, this.anchor];
      for (let i = a; i <= b; ++i) if (!this.entries[i].folder) this.selected.add(i);
    } else if (this.multiple && ctrl && !entry.folder) {
      for (const i of [...this.selected]) if (this.entries[i].folder) this.selected.delete(i);
      if (this.selected.has(index)) this.selected.delete(index);
      else this.selected.add(index);
      this.anchor = index;
    } else {
      this.selected = new Set([index]);
      this.anchor = index;
    }
    const files = [...this.selected].sort((a, b) => a - b).map((i) => this.entries[i]).filter((x) => !x.folder);
    if (files.length === 1) this.nameInput.value = files[0].name;
    else if (files.length > 1) this.nameInput.value = files.map((x) => `"${x.name}"`).join(' ');
    this.showCursor();
  }

  indexOf(e) {
    const el = e.target.closest('[role="option"]');
    return el ? Number(el.dataset.index) : -1;
  }

  onMouseDown(e) {
    if (e.button !== 0) return;
    const index = this.indexOf(e);
    if (index >= 0) this.select(index, { ctrl: e.ctrlKey || e.metaKey, shift: e.shiftKey });
  }

  onDoubleClick(e) {
    const index = this.indexOf(e);
    if (index >= 0) this.open(index);
  }

  open(index) {
    const entry = this.entries[index];
    if (!entry) return;
    if (entry.folder) this.load(joinPath(this.dir, entry.name));
    else this.finish([entry.name]);
  }

  up() {
    if (this.parent) this.load(this.parent);
  }

  onListKey(e) {
    const count = this.entries.length;
    const page = Math.max(1, Math.floor(this.list.clientHeight / 20) - 1);
    const moves = { ArrowDown: 1, ArrowUp: -1, PageDown: page, PageUp: -page };
    let to = null;
    if (e.key in moves) to = Math.max(0, Math.min(count - 1, (this.cursor < 0 ? -1 : this.cursor) + moves[e.key]));
    else if (e.key === 'Home') to = 0;
    else if (e.key === 'End') to = count - 1;
    if (to !== null && count) {
      e.preventDefault();
      if (e.ctrlKey && this.multiple) {
        this.cursor = to;
        this.showCursor();
      } else {
        this.select(to, { shift: e.shiftKey });
      }
      return;
    }
    if (e.key === ' ' && this.cursor >= 0) {
      e.preventDefault();
      this.select(this.cursor, { ctrl: e.ctrlKey });
    } else if (e.key === 'Enter') {
      e.preventDefault();
      e.stopPropagation();
      const chosen = [...this.selected];
      if (chosen.length === 1 && this.entries[chosen[0]].folder) this.open(chosen[0]);
      else this.accept();
    } else if (e.key === 'Backspace') {
      e.preventDefault();
      this.up();
    } else if (e.key.toLowerCase() === 'a' && e.ctrlKey && this.multiple) {
      e.preventDefault();
      this.selected = new Set(this.entries.map((x, i) => (x.folder ? -1 : i)).filter((i) => i >= 0));
      const files = [...this.selected].map((i) => this.entries[i].name);
      this.nameInput.value = files.length === 1 ? files[0] : files.map((n) => `"${n}"`).join(' ');
      this.showCursor();
    }
  }

  // OK: a typed or selected folder opens; file names become absolute paths.
  accept() {
    const names = typedNames(this.nameInput.value, this.multiple);
    if (!names.length) {
      const chosen = [...this.selected];
      if (chosen.length === 1 && this.entries[chosen[0]].folder) this.open(chosen[0]);
      return;
    }
    if (names.length === 1) {
      const name = names[0];
      if (name === '..') {
        this.nameInput.value = '';
        this.up();
        return;
      }
      const folder = this.entries.find((x) => x.folder && x.name === name);
      if (folder || name.endsWith('/')) {
        this.nameInput.value = '';
        this.load(joinPath(this.dir, name.replace(/\/+$/, '') || '/'));
        return;
      }
    }
    this.finish(names);
  }

  finish(names) {
    const paths = names.map((n) => joinPath(this.dir, this.modal.save ? withExtension(n, this.modal.extensions) : n));
    this.answerWith({ kind: 'file', paths: this.multiple ? paths : paths.slice(0, 1) });
  }

  focusDefault() {
    if (this.modal.save) {
      this.nameInput.focus();
      const dot = this.nameInput.value.lastIndexOf('.');
      this.nameInput.setSelectionRange(0, dot > 0 ? dot : this.nameInput.value.length);
    } else {
      this.list.focus();
    }
  }
}
