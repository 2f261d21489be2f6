// list_view.js - the report-style list view: column headings, rows of cells with a small image.
//
// Row elements are kept and only changed rows are touched, so a state with a thousand rows renders
// quickly. Mouse and keys go to the host, which selects and focuses; the page shows what it says.
// The dividers between headings drag to resize a column and a double-click fits it to its widest
// text; the page shows the new width at once and the host's list takes it.

import { Control } from './controls.js';
import { escapeHtml, h, keyName, uniqueId } from './dom.js';

// Keys the list handles itself; Enter, Escape, Tab and F1 go to the dialog.
const kListKeys = new Set(['up', 'down', 'left', 'right', 'home', 'end', 'pageup', 'pagedown', 'space', 'delete']);

// A context menu asked for by a key also fires a contextmenu event; the key was already sent.
const kKeyMenuMs = 600;

// How long the page keeps a column width it asked for before it takes the host's again.
const kPendingWidthMs = 2000;
// Room around a cell's text: its padding and the heading's border.
const kCellRoom = 13;
// The small image of the first column with its margins.
const kImageRoom = 18;

const kAligns = new Set(['left', 'right', 'center']);
const alignOf = (col) => (kAligns.has(col.align) ? col.align : 'left');

export class ListView extends Control {
  create() {
    this.gridId = uniqueId('lv');
    this.head = h('div', { className: 'lv-head', role: 'row' });
    this.body = h('div', { className: 'lv-body', role: 'rowgroup' });
    this.rowEls = [];
    this.rowKeys = [];
    this.columnsKey = null;
    this.columnCount = -1;
    this.images = [];
    this.lastFocused = -1;
    this.lastTop = -1;
    this.keyMenuAt = -Infinity;
    this.pendingWidths = new Map();
    const el = h('div', { role: 'grid', tabindex: '0' }, h('div', { className: 'lv-headgroup', role: 'rowgroup' }, this.head), this.body);
    el.addEventListener('mousedown', (e) => this.onMouseDown(e));
    el.addEventListener('dblclick', (e) => this.onDoubleClick(e));
    el.addEventListener('contextmenu', (e) => this.onContextMenu(e));
    el.addEventListener('keydown', (e) => this.onKey(e));
    this.head.addEventListener('click', (e) => this.onHeadingClick(e));
    this.head.addEventListener('pointerdown', (e) => this.onDividerDown(e));
    this.head.addEventListener('dblclick', (e) => this.onDividerDoubleClick(e));
    return el;
  }

  dividerOf(e) {
    const divider = e.target.closest('.lv-divider');
    return divider && this.head.contains(divider) ? Number(divider.dataset.column) : null;
  }

  // Drags a divider: the column shows its new width as it goes; letting go gives it to the host.
  onDividerDown(e) {
    const column = this.dividerOf(e);
    if (column === null || e.button !== 0 || !this.enabled()) return;
    e.preventDefault();
    e.stopPropagation();
    const divider = e.target.closest('.lv-divider');
    const startX = e.clientX;
    const startWidth = this.widths[column] ?? 0;
    let width = startWidth;
    divider.setPointerCapture(e.pointerId);
    const move = (m) => {
      width = Math.max(0, Math.round(startWidth + m.clientX - startX));
      this.showWidth(column, width);
    };
    const up = () => {
      divider.removeEventListener('pointermove', move);
      divider.removeEventListener('pointerup', up);
      divider.removeEventListener('pointercancel', up);
      if (width !== startWidth) this.askWidth('columnwidth', column, width);
    };
    divider.addEventListener('pointermove', move);
    divider.addEventListener('pointerup', up);
    divider.addEventListener('pointercancel', up);
  }

  // A double-click on a divider fits the column to the widest of its texts, as the page draws them.
  onDividerDoubleClick(e) {
    const column = this.dividerOf(e);
    if (column === null || !this.enabled()) return;
    e.preventDefault();
    e.stopPropagation();
    this.askWidth('columnfit', column, this.fitWidth(column));
  }

  fitWidth(column) {
    const heading = this.head.querySelector(`[data-column="${column}"]`);
    const cell = this.body.querySelector(`.lv-row [role="gridcell"]:nth-child(${column + 1})`) ?? heading;
    const context = (this.measure ??= document.createElement('canvas').getContext('2d'));
    const widest = (font, texts) => {
      context.font = font;
      return texts.reduce((w, t) => Math.max(w, context.measureText(t).width), 0);
    };
    const texts = (this.state?.rows ?? []).map((r) => r.texts?.[column] ?? '');
    const headingText = this.state?.columns?.[column]?.text ?? '';
    const images = column === 0 && (this.state?.rows ?? []).some((r) => r.image >= 0 && r.image < this.images.length);
    const text = Math.max(widest(getComputedStyle(cell).font, texts), widest(getComputedStyle(heading).font, [headingText]));
    return Math.ceil(text) + kCellRoom + (images ? kImageRoom : 0);
  }

  askWidth(type, column, width) {
    this.pendingWidths.set(column, { width, at: performance.now() });
    this.showWidth(column, width);
    this.view.send({ type, id: this.id, column, width });
  }

  showWidth(column, width) {
    this.widths[column] = width;
    this.el.style.setProperty(`--lvc${column}`, `${width}px`);
    this.el.style.setProperty('--lv-total', `${this.widths.reduce((a, b) => a + b, 0)}px`);
  }

  enabled() {
    return this.state?.enabled !== false && this.view.isTop();
  }

  rowOf(e) {
    const row = e.target.closest('.lv-row');
    return row && this.body.contains(row) ? Number(row.dataset.index) : null;
  }

  onScrollbar(e) {
    const rect = this.el.getBoundingClientRect();
    return e.clientX - rect.left >= this.el.clientLeft + this.el.clientWidth || e.clientY - rect.top >= this.el.clientTop + this.el.clientHeight;
  }

  onMouseDown(e) {
    if (e.button !== 0 || !this.enabled() || this.onScrollbar(e)) return;
    if (e.target.closest('.lv-headgroup')) return;
    const index = this.rowOf(e);
    if (index === null) {
      this.view.send({ type: 'click', id: this.id });
      return;
    }
    // The second press of a double-click is the host's to turn into messages, with the dblclick.
    if (e.detail >= 2) return;
    const keys = e.ctrlKey || e.metaKey ? 'ctrl' : e.shiftKey ? 'shift' : '';
    this.view.send({ type: 'item', id: this.id, index, keys });
  }

  onDoubleClick(e) {
    if (!this.enabled()) return;
    const index = this.rowOf(e);
    if (index !== null) this.view.send({ type: 'dblclick', id: this.id, index });
  }

  onContextMenu(e) {
    e.preventDefault();
    if (!this.enabled() || performance.now() - this.keyMenuAt < kKeyMenuMs) return;
    if (e.target.closest('.lv-headgroup')) return;
    this.view.send({ type: 'rclick', id: this.id, index: this.rowOf(e) });
  }

  onHeadingClick(e) {
    if (this.dividerOf(e) !== null) return;
    const heading = e.target.closest('[role="columnheader"]');
    if (!heading || !this.enabled() || this.state.sortHeader === false) return;
    this.view.send({ type: 'column', id: this.id, column: Number(heading.dataset.column) });
  }

  onKey(e) {
    if (!this.enabled()) return;
    const name = keyName(e);
    if (!name) return;
    const base = name.replace(/^(ctrl\+)?(shift\+)?/, '');
    if (name === 'apps' || name === 'ctrl+a' || kListKeys.has(base)) {
      e.preventDefault();
      e.stopPropagation();
      const input = { type: 'key', id: this.id, key: name };
      // The menu key opens a menu, which takes the keys after it.
      if (name === 'apps') {
        this.keyMenuAt = performance.now();
        this.view.sendKey(input);
      } else {
        this.view.send(input);
      }
    }
  }

  refresh(c) {
    this.el.setAttribute('aria-multiselectable', String(Boolean(c.multiSelect)));
    this.el.classList.toggle('sel-always', c.showSelAlways !== false);
    this.el.classList.toggle('no-sort', c.sortHeader === false);
    this.images = c.images ?? [];
    this.renderColumns(c.columns ?? [], c.header !== false);
    this.renderRows(c.rows ?? []);
    this.followHost(c);
  }

  // A width the page asked for stands until the host shows it, or has had time to refuse it.
  columnWidths(columns) {
    return columns.map((col, i) => {
      const pending = this.pendingWidths.get(i);
      if (!pending) return col.width;
      if (col.width === pending.width || performance.now() - pending.at > kPendingWidthMs) {
        this.pendingWidths.delete(i);
        return col.width;
      }
      return pending.width;
    });
  }

  renderColumns(columns, header) {
    const widths = this.columnWidths(columns);
    const key = JSON.stringify([columns, header, widths]);
    if (key === this.columnsKey) return;
    this.columnsKey = key;
    this.widths = widths;
    widths.forEach((width, i) => this.el.style.setProperty(`--lvc${i}`, `${width}px`));
    this.el.style.setProperty('--lv-total', `${widths.reduce((a, b) => a + b, 0)}px`);
    // A list made without column headings shows no heading row.
    this.head.hidden = !header;
    this.head.replaceChildren(
      ...columns.map((col, i) =>
        h(
          'div',
          {
            role: 'columnheader',
            className: `lv-cell align-${alignOf(col)}`,
            'data-column': String(i),
            style: { width: `var(--lvc${i})` },
          },
          h('span', { className: 'lv-heading-text' }, col.text),
          h('span', { className: 'lv-divider', 'data-column': String(i), 'aria-hidden': 'true', title: 'Drag to resize; double-click to fit' }),
        ),
      ),
    );
    this.view.stamp(this.head);
    if (columns.length !== this.columnCount) {
      this.columnCount = columns.length;
      this.aligns = columns.map(alignOf);
      this.rowEls = [];
      this.rowKeys = [];
      this.body.replaceChildren();
    } else {
      const aligns = columns.map(alignOf);
      if (aligns.join() !== this.aligns.join()) {
        this.aligns = aligns;
        this.rowKeys = this.rowKeys.map(() => null);
      }
    }
  }

  // Rows are written as HTML: for a thousand rows that is several times quicker than building nodes.
  renderRows(rows) {
    const dialog = escapeHtml(this.view.key ?? '');
    const fresh = [];
    for (let i = 0; i < rows.length; ++i) {
      const row = rows[i];
      const image = row.image >= 0 && row.image < this.images.length ? this.images[row.image] : '';
      const key = `${image}\u0001${(row.texts ?? []).join('\u0001')}`;
      const el = this.rowEls[i];
      if (!el) {
        fresh.push(
          `<div class="lv-row" role="row" id="${this.gridId}-r${i}" data-index="${i}" data-dialog="${dialog}" aria-selected="false">${this.cellsHtml(row.texts ?? [], image, dialog)}</div>`,
        );
        this.rowKeys[i] = key;
      } else if (key !== this.rowKeys[i]) {
        this.rowKeys[i] = key;
        el.innerHTML = this.cellsHtml(row.texts ?? [], image, dialog);
      }
    }
    if (fresh.length) {
      const holder = document.createElement('template');
      holder.innerHTML = fresh.join('');
      this.rowEls.push(...holder.content.children);
      this.body.append(holder.content);
    }
    while (this.rowEls.length > rows.length) {
      this.rowEls.pop().remove();
      this.rowKeys.pop();
    }
    for (let i = 0; i < rows.length; ++i) {
      const el = this.rowEls[i];
      const selected = rows[i].selected ? 'true' : 'false';
      if (el.getAttribute('aria-selected') !== selected) el.setAttribute('aria-selected', selected);
      if (el.classList.contains('focused') !== Boolean(rows[i].focused)) el.classList.toggle('focused', Boolean(rows[i].focused));
    }
  }

  cellsHtml(texts, image, dialog) {
    let html = '';
    for (let i = 0; i < Math.max(1, this.columnCount); ++i) {
      const picture = i === 0 && image ? `<img class="lv-image" src="${escapeHtml(image)}" alt="" data-dialog="${dialog}">` : '';
      html += `<div role="gridcell" class="lv-cell align-${this.aligns?.[i] ?? 'left'}" style="width:var(--lvc${i})" data-dialog="${dialog}">${picture}${escapeHtml(texts[i] ?? '')}</div>`;
    }
    return html;
  }

  // Shows the rows the host scrolled into view, moving as little as can be: the person may have
  // scrolled with the wheel, which the host does not know. The focused row is kept in view when it moves.
  followHost(c) {
    const rows = c.rows ?? [];
    const focused = rows.findIndex((r) => r.focused);
    if (focused >= 0) this.el.setAttribute('aria-activedescendant', `${this.gridId}-r${focused}`);
    else this.el.removeAttribute('aria-activedescendant');
    const top = c.top ?? -1;
    if (top >= 0 && top < rows.length && top !== this.lastTop) {
      if (this.lastTop < 0) {
        this.el.scrollTop = this.rowEls[top].offsetTop - this.head.offsetHeight;
      } else {
        const rowHeight = this.rowEls[top].offsetHeight || 1;
        const perPage = Math.max(1, Math.floor((this.el.clientHeight - this.head.offsetHeight) / rowHeight));
        this.scrollRowIntoView(top < this.lastTop ? top : Math.min(rows.length - 1, top + perPage - 1));
      }
    }
    this.lastTop = top;
    if (focused !== this.lastFocused && focused >= 0) this.scrollRowIntoView(focused);
    this.lastFocused = focused;
  }

  scrollRowIntoView(index) {
    const row = this.rowEls[index];
    if (!row) return;
    const headHeight = this.head.offsetHeight;
    const viewTop = this.el.scrollTop + headHeight;
    const viewBottom = this.el.scrollTop + this.el.clientHeight;
    const rowTop = row.offsetTop;
    const rowBottom = rowTop + row.offsetHeight;
    if (rowTop < viewTop) this.el.scrollTop = rowTop - headHeight;
    else if (rowBottom > viewBottom) this.el.scrollTop = rowBottom - this.el.clientHeight;
  }
}
