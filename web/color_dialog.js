// color_dialog.js - the colour dialog: index colours 1 to 255 from the host's palette, or a true
// colour typed as "R,G,B".

import { h } from './dom.js';
import { dialogButton, IDCANCEL, IDOK, modalFrame } from './modal_frame.js';

const kTrueColour = /^\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})\s*$/;

// "R,G,B" with each part 0 to 255, normalised; null when the text is not one.
export function parseTrueColour(text) {
  const m = kTrueColour.exec(text);
  if (!m) return null;
  const pieces = m.slice(1).map(Number);
  return pieces.every((v) => v <= 255) ? pieces.join(',') : null;
}

// Sections of swatches, each a grid of rows of colour indexes: the 24 hues of the main grid
// (index 10 + 10 * column + row), the nine standard colours, the six greys.
function sections() {
  const main = [];
  for (let row = 0; row < 10; ++row) {
    main.push(Array.from({ length: 24 }, (_, col) => 10 + 10 * col + row));
  }
  return [
    { label: 'Index colours', rows: main },
    { label: 'Standard colours', rows: [[1, 2, 3, 4, 5, 6, 7, 8, 9]] },
    { label: 'Greys', rows: [[250, 251, 252, 253, 254, 255]] },
  ];
}

export class ColorDialog {
  constructor(modal, answer) {
    const cancel = () => answer({ kind: 'color', cancel: true });
    const { box, body } = modalFrame('color', 'Select Colour', cancel);
    this.box = box;
    this.palette = modal.palette ?? [];
    this.swatches = new Map();
    this.grid = [];
    this.choice = null;
    const initial = String(modal.color ?? '');
    const index = /^\d+$/.test(initial) ? Number(initial) : 0;
    const swatchRows = sections().map((section, s) => {
      const group = h('div', { className: `color-section color-section-${s}`, role: 'group', 'aria-label': section.label });
      section.rows.forEach((row, r) => {
        row.forEach((n, c) => {
          const swatch = h('button', {
            type: 'button',
            className: 'swatch',
            'data-index': String(n),
            title: `Colour ${n}`,
            'aria-label': `Colour ${n}`,
            'aria-pressed': 'false',
            tabindex: '-1',
            style: { background: this.palette[n] ?? '#000', gridRow: String(r + 1), gridColumn: String(c + 1) },
          });
          swatch.__at = { s, r, c };
          swatch.addEventListener('click', () => this.pickIndex(n));
          swatch.addEventListener('dblclick', () => {
            this.pickIndex(n);
            this.ok();
          });
          this.swatches.set(n, swatch);
          group.append(swatch);
        });
      });
      this.grid.push(section.rows);
      group.addEventListener('keydown', (e) => this.onArrow(e));
      return group;
    });
    this.preview = h('div', { className: 'color-preview', 'aria-hidden': 'true' });
    this.chosen = h('span', { className: 'color-chosen', 'aria-live': 'polite' });
    this.trueInput = h('input', { type: 'text', className: 'true-colour', placeholder: 'R,G,B', autocomplete: 'off', spellcheck: false });
    this.trueInput.addEventListener('input', () => this.onTrueColour());
    this.trueInput.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') {
        e.preventDefault();
        this.ok();
      }
    });
    this.okButton = dialogButton(IDOK, 'OK', () => this.ok());
    this.okButton.classList.add('default');
    this.answer = answer;
    body.append(
      swatchRows[0],
      h('div', { className: 'color-small' }, swatchRows[1], swatchRows[2]),
      h(
        'div',
        { className: 'color-bottom' },
        h('label', { className: 'true-colour-label' }, 'True colour (R,G,B): ', this.trueInput),
        h('div', { className: 'color-current' }, this.preview, this.chosen),
      ),
      h('div', { className: 'modal-buttons' }, this.okButton, dialogButton(IDCANCEL, 'Cancel', cancel)),
    );
    box.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') {
        e.preventDefault();
        cancel();
      }
    });
    if (index >= 1 && index <= 255) this.pickIndex(index);
    else if (parseTrueColour(initial)) {
      this.trueInput.value = parseTrueColour(initial);
      this.onTrueColour();
    } else {
      this.show();
    }
  }

  pickIndex(n) {
    this.choice = String(n);
    this.trueInput.value = '';
    this.trueInput.classList.remove('invalid');
    for (const [i, swatch] of this.swatches) {
      swatch.setAttribute('aria-pressed', String(i === n));
      swatch.tabIndex = i === n ? 0 : -1;
    }
    this.show();
  }

  onTrueColour() {
    const text = this.trueInput.value;
    const value = parseTrueColour(text);
    this.trueInput.classList.toggle('invalid', Boolean(text.trim()) && !value);
    if (value || !text.trim()) {
      for (const swatch of this.swatches.values()) swatch.setAttribute('aria-pressed', 'false');
    }
    this.choice = value;
    this.show();
  }

  show() {
    const c = this.choice;
    if (!c) {
      this.preview.style.background = 'transparent';
      this.chosen.textContent = 'No colour chosen';
    } else if (c.includes(',')) {
      this.preview.style.background = `rgb(${c})`;
      this.chosen.textContent = `True colour ${c}`;
    } else {
      this.preview.style.background = this.palette[Number(c)] ?? '#000';
      this.chosen.textContent = `Colour ${c}`;
    }
    this.okButton.disabled = !c;
    const any = [...this.swatches.values()].some((s) => s.tabIndex === 0);
    if (!any) this.swatches.get(1).tabIndex = 0;
  }

  // Arrow keys move among the swatches of a section as they are laid out.
  onArrow(e) {
    const moves = { ArrowLeft: [0, -1], ArrowRight: [0, 1], ArrowUp: [-1, 0], ArrowDown: [1, 0] };
    const move = moves[e.key];
    const at = e.target.__at;
    if (!move || !at) return;
    e.preventDefault();
    const rows = this.grid[at.s];
    const r = Math.max(0, Math.min(rows.length - 1, at.r + move[0]));
    const c = Math.max(0, Math.min(rows[r].length - 1, at.c + move[1]));
    const n = rows[r][c];
    this.pickIndex(n);
    this.swatches.get(n).focus();
  }

  ok() {
    if (this.choice) this.answer({ kind: 'color', color: this.choice });
  }

  focusDefault() {
    const pressed = [...this.swatches.values()].find((s) => s.getAttribute('aria-pressed') === 'true');
    (pressed ?? (this.trueInput.value ? this.trueInput : this.swatches.get(1))).focus();
  }
}
