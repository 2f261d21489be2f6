// combo_box.js - the combo box: a drop-down list field, or an edit field with a drop-down list.
//
// The drop-down is the page's own: opening it posts nothing, choosing an item posts "pick" with the
// item's text, typing in an editable one posts "text". The browser focus stays on the field while
// the list is open; the highlighted item is the field's active descendant.

import { Control, TextSync } from './controls.js';
import { h, uniqueId } from './dom.js';

// The field's height at most: a template's height includes the dropped-down list.
const kFieldHeight = 24;
const kPageItems = 8;

export class ComboBox extends Control {
  create(c) {
    this.editable = Boolean(c.editable);
    this.listId = uniqueId('combo-list');
    this.popup = null;
    this.active = -1;
    const arrow = h('span', { className: 'combo-arrow', 'aria-hidden': 'true' });
    if (this.editable) {
      this.input = h('input', {
        type: 'text',
        role: 'combobox',
        autocomplete: 'off',
        spellcheck: false,
        'aria-autocomplete': 'list',
        'aria-expanded': 'false',
        'aria-controls': this.listId,
      });
      this.sync = new TextSync(this.input, (text) => this.view.queueText(this.id, text));
      this.input.addEventListener('mousedown', () => {
        if (document.activeElement !== this.input) this.view.send({ type: 'focus', id: this.id });
      });
      arrow.addEventListener('mousedown', (e) => {
        if (e.button !== 0 || this.disabled()) return;
        e.preventDefault();
        if (document.activeElement !== this.input) {
          this.view.send({ type: 'focus', id: this.id });
          this.input.focus();
        }
        this.toggle();
      });
      this.el = h('div', { className: 'combo editable' }, this.input, arrow);
    } else {
      this.valueEl = h('span', { className: 'combo-value' });
      this.el = h(
        'div',
        {
          className: 'combo',
          role: 'combobox',
          tabindex: '0',
          'aria-haspopup': 'listbox',
          'aria-expanded': 'false',
          'aria-controls': this.listId,
        },
        this.valueEl,
        arrow,
      );
      this.el.addEventListener('mousedown', (e) => {
        if (e.button !== 0 || this.disabled()) return;
        e.preventDefault();
        this.el.focus();
        this.toggle();
      });
    }
    this.focusTargetEl = this.editable ? this.input : this.el;
    this.focusTargetEl.addEventListener('keydown', (e) => this.onKey(e));
    this.focusTargetEl.addEventListener('blur', () => this.close());
    return this.el;
  }

  get focusTarget() {
    return this.focusTargetEl ?? this.el;
  }

  visualHeight(c) {
    return Math.min(c.height, kFieldHeight);
  }

  disabled() {
    return this.state?.enabled === false;
  }

  items() {
    return this.state?.items ?? [];
  }

  refresh(c) {
    if (this.editable) {
      this.sync.apply(c.text ?? '');
    } else {
      const items = c.items ?? [];
      const text = c.selected >= 0 && c.selected < items.length ? items[c.selected] : (c.text ?? '');
      if (this.valueEl.textContent !== text) this.valueEl.textContent = text;
    }
    if (this.popup) {
      if (c.visible === false || c.enabled === false) this.close();
      else if (JSON.stringify(c.items) !== JSON.stringify(this.state?.items)) {
        this.state = c;
        this.renderPopup();
      }
    }
  }

  isOpen() {
    return this.popup !== null;
  }

  toggle() {
    if (this.isOpen()) this.close();
    else this.open();
  }

  open() {
    if (this.popup || this.disabled()) return;
    const c = this.state;
    const items = this.items();
    this.active = c.selected >= 0 ? c.selected : items.indexOf(this.editable ? this.input.value : c.text);
    this.popup = h('div', { className: 'combo-popup', role: 'listbox', id: this.listId, tabindex: '-1' });
    // Clicks in the list keep the focus on the field.
    this.popup.addEventListener('mousedown', (e) => e.preventDefault());
    this.popup.addEventListener('click', (e) => {
      const option = e.target.closest('[role="option"]');
      if (option) this.choose(Number(option.dataset.index));
    });
    this.popup.addEventListener('mousemove', (e) => {
      const option = e.target.closest('[role="option"]');
      if (option) this.highlight(Number(option.dataset.index), false);
    });
    this.view.root.append(this.popup);
    this.renderPopup();
    this.focusTarget.setAttribute('aria-expanded', 'true');
  }

  renderPopup() {
    const items = this.items();
    const popup = this.popup;
    popup.replaceChildren(
      ...items.map((text, i) =>
        h(
          'div',
          {
            role: 'option',
            id: `${this.listId}-${i}`,
            'data-index': String(i),
            'aria-selected': String(i === this.active),
            className: i === this.active ? 'active' : '',
          },
          text || '\u00a0',
        ),
      ),
    );
    this.view.stamp(popup);
    const rect = this.el.getBoundingClientRect();
    const below = window.innerHeight - rect.bottom - 4;
    const above = rect.top - 4;
    const wanted = Math.max((this.state?.height ?? 0) - rect.height, 160);
    popup.style.minWidth = `${rect.width}px`;
    popup.style.left = `${rect.left}px`;
    if (below >= Math.min(wanted, popup.scrollHeight) || below >= above) {
      popup.style.top = `${rect.bottom}px`;
      popup.style.maxHeight = `${Math.max(40, Math.min(wanted, below))}px`;
    } else {
      popup.style.maxHeight = `${Math.max(40, Math.min(wanted, above))}px`;
      popup.style.top = `${rect.top - popup.offsetHeight}px`;
    }
    this.highlight(this.active, true);
  }

  highlight(index, scroll) {
    if (!this.popup) return;
    this.active = index;
    for (const option of this.popup.children) {
      const on = Number(option.dataset.index) === index;
      option.classList.toggle('active', on);
      option.setAttribute('aria-selected', String(on));
      if (on && scroll) option.scrollIntoView({ block: 'nearest' });
    }
    if (index >= 0) this.focusTarget.setAttribute('aria-activedescendant', `${this.listId}-${index}`);
    else this.focusTarget.removeAttribute('aria-activedescendant');
  }

  close() {
    if (!this.popup) return;
    this.popup.remove();
    this.popup = null;
    this.focusTarget.setAttribute('aria-expanded', 'false');
    this.focusTarget.removeAttribute('aria-activedescendant');
  }

  choose(index) {
    const items = this.items();
    this.close();
    if (index < 0 || index >= items.length) return;
    this.view.send({ type: 'pick', id: this.id, text: items[index] });
  }

  onKey(e) {
    const count = this.items().length;
    const stop = () => {
      e.preventDefault();
      e.stopPropagation();
    };
    if (((e.key === 'ArrowDown' || e.key === 'ArrowUp') && e.altKey) || e.key === 'F4') {
      this.toggle();
      stop();
      return;
    }
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    if (this.isOpen()) {
      const moves = { ArrowDown: 1, ArrowUp: -1, PageDown: kPageItems, PageUp: -kPageItems };
      if (e.key in moves) {
        const from = this.active < 0 ? (moves[e.key] > 0 ? -1 : count) : this.active;
        this.highlight(Math.max(0, Math.min(count - 1, from + moves[e.key])), true);
        stop();
      } else if (!this.editable && (e.key === 'Home' || e.key === 'End')) {
        this.highlight(e.key === 'Home' ? 0 : count - 1, true);
        stop();
      } else if (e.key === 'Enter') {
        if (this.active >= 0) this.choose(this.active);
        else this.close();
        stop();
      } else if (e.key === 'Escape') {
        this.close();
        stop();
      } else if (e.key === 'Tab') {
        if (this.active >= 0 && this.active !== this.state.selected) this.choose(this.active);
        else this.close();
      }
      return;
    }
    const selected = this.state?.selected ?? -1;
    if ((e.key === 'ArrowDown' || e.key === 'ArrowUp') && !e.shiftKey) {
      const next = Math.max(0, Math.min(count - 1, selected + (e.key === 'ArrowDown' ? 1 : -1)));
      if (next !== selected) this.choose(next);
      stop();
      return;
    }
    if (this.editable) return;
    if (e.key === 'Home' || e.key === 'End') {
      const next = e.key === 'Home' ? 0 : count - 1;
      if (next !== selected && count) this.choose(next);
      stop();
    } else if (e.key === ' ') {
      this.open();
      stop();
    } else if (e.key.length === 1 && e.key !== ' ') {
      // A letter chooses the next item that starts with it, as a drop-down list does.
      const items = this.items();
      const letter = e.key.toLowerCase();
      for (let step = 1; step <= count; ++step) {
        const i = (selected + step + count) % count;
        if (items[i].toLowerCase().startsWith(letter)) {
          if (i !== selected) this.choose(i);
          break;
        }
      }
      stop();
    }
  }

  destroy() {
    this.close();
    super.destroy();
  }
}
