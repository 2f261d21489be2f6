// drawing_view.js - the drawing as the host's SVG, with pan (drag), zoom (wheel at the cursor) and
// zoom to extents (the header button, or "e" while the view has the focus), on a dark or a light
// background; dashes follow the zoom.

import { apiFetch } from './api.js';
import { dashRules, parseDashes } from './dash_rules.mjs';
import { hiddenTextRule } from './text_detail.mjs';

const kWheelStep = 1.0018;
const kMinSpan = 1e-9;

function parseBox(text) {
  const n = String(text ?? '').trim().split(/[\s,]+/).map(Number);
  if (n.length !== 4 || n.some((v) => !Number.isFinite(v))) return null;
  return { x: n[0], y: n[1], w: n[2], h: n[3] };
}

function isEmptyBox(box) {
  return !box || !(box.w > 0) || !(box.h > 0);
}

// The host's document is trusted, but nothing in it may run: scripts and handlers are dropped.
function inert(svg) {
  for (const el of svg.querySelectorAll('script, foreignObject')) el.remove();
  for (const el of [svg, ...svg.querySelectorAll('*')]) {
    for (const attr of [...el.attributes]) if (/^on/i.test(attr.name)) el.removeAttribute(attr.name);
  }
}

export class DrawingView {
  constructor(el) {
    this.el = el;
    this.svg = null;
    this.version = null;
    this.loading = false;
    this.again = false;
    this.docBox = null;
    this.box = null;
    this.note = document.createElement('p');
    this.note.className = 'drawing-note';
    this.note.hidden = true;
    this.el.append(this.note);
    this.textRule = document.createElement('style');
    document.head.append(this.textRule);
    this.dashes = [];
    this.light = false;
    this.enablePan();
    this.el.addEventListener('wheel', (e) => this.onWheel(e), { passive: false });
    this.el.addEventListener('keydown', (e) => this.onKey(e));
  }

  // The light background (true) or the dark one; the host's document has the colours of both.
  setLight(light) {
    this.light = Boolean(light);
    this.el.classList.toggle('light', this.light);
    this.svg?.classList.toggle('light', this.light);
  }

  update(version) {
    if (version === this.version) return;
    this.version = version;
    this.load();
  }

  async load() {
    if (this.loading) {
      this.again = true;
      return;
    }
    this.loading = true;
    try {
      do {
        this.again = false;
        const response = await apiFetch('/api/drawing');
        if (!response.ok) throw new Error(`drawing: HTTP ${response.status}`);
        const text = await response.text();
        if (!this.again) this.show(text);
      } while (this.again);
    } catch (error) {
      this.showNote(`The drawing could not be shown (${error.message}).`);
    } finally {
      this.loading = false;
    }
  }

  show(text) {
    if (!text.trim()) {
      this.svg?.remove();
      this.svg = null;
      this.docBox = null;
      this.showNote('No drawing is open.');
      return;
    }
    const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
    const svg = doc.documentElement;
    if (!svg || svg.nodeName !== 'svg' || doc.querySelector('parsererror')) {
      this.showNote('The drawing could not be read.');
      return;
    }
    inert(svg);
    // Adopting the parsed tree costs half of copying it.
    const node = document.adoptNode(svg);
    node.setAttribute('width', '100%');
    node.setAttribute('height', '100%');
    node.setAttribute('preserveAspectRatio', 'xMidYMid meet');
    node.setAttribute('aria-hidden', 'true');
    node.classList.toggle('light', this.light);
    this.dashes = parseDashes(node.getAttribute('data-dashes'));
    const docBox = parseBox(node.getAttribute('viewBox'));
    const wasEmpty = isEmptyBox(this.docBox);
    this.docBox = docBox;
    if (!this.box || wasEmpty) this.box = docBox ? { ...docBox } : null;
    if (this.svg) this.svg.replaceWith(node);
    else this.el.prepend(node);
    this.svg = node;
    this.applyBox();
    if (isEmptyBox(docBox)) this.showNote('The drawing is empty.');
    else this.showNote('');
  }

  showNote(text) {
    this.note.textContent = text;
    this.note.hidden = !text;
  }

  applyBox() {
    if (!this.svg || isEmptyBox(this.box)) return;
    const { x, y, w, h } = this.box;
    this.svg.setAttribute('viewBox', `${x} ${y} ${w} ${h}`);
    // The view box is fitted whole ("meet"): the smaller of the two scales is the one shown.
    const pixelsPerUnit = Math.min(this.el.clientWidth / w, this.el.clientHeight / h);
    const rule = hiddenTextRule(pixelsPerUnit, '#drawing ') + dashRules(this.dashes, pixelsPerUnit, '#drawing ');
    if (this.textRule.textContent !== rule) this.textRule.textContent = rule;
  }

  zoomExtents() {
    if (isEmptyBox(this.docBox)) return;
    this.box = { ...this.docBox };
    this.applyBox();
  }

  // Pixels per drawing unit as shown now.
  scale() {
    const ctm = this.svg?.getScreenCTM();
    return ctm && ctm.a > 0 ? ctm.a : 1;
  }

  toUser(clientX, clientY) {
    const ctm = this.svg.getScreenCTM();
    if (!ctm) return { x: this.box.x + this.box.w / 2, y: this.box.y + this.box.h / 2 };
    const p = new DOMPoint(clientX, clientY).matrixTransform(ctm.inverse());
    return { x: p.x, y: p.y };
  }

  // Zooms by factor about the drawing point p: p stays under the same pixel.
  zoomAt(p, factor) {
    const b = this.box;
    const w = b.w * factor;
    const h = b.h * factor;
    if (w < kMinSpan || h < kMinSpan || !Number.isFinite(w) || !Number.isFinite(h)) return;
    this.box = { x: p.x - (p.x - b.x) * factor, y: p.y - (p.y - b.y) * factor, w, h };
    this.applyBox();
  }

  panBy(dxPixels, dyPixels) {
    const s = this.scale();
    this.box = { ...this.box, x: this.box.x - dxPixels / s, y: this.box.y - dyPixels / s };
    this.applyBox();
  }

  onWheel(e) {
    if (!this.svg || isEmptyBox(this.box)) return;
    e.preventDefault();
    const pixels = e.deltaMode === 1 ? e.deltaY * 16 : e.deltaMode === 2 ? e.deltaY * 400 : e.deltaY;
    this.zoomAt(this.toUser(e.clientX, e.clientY), Math.pow(kWheelStep, Math.max(-400, Math.min(400, pixels))));
  }

  enablePan() {
    this.el.addEventListener('pointerdown', (e) => {
      if ((e.button !== 0 && e.button !== 1) || !this.svg || isEmptyBox(this.box)) return;
      e.preventDefault();
      this.el.focus({ preventScroll: true });
      this.el.setPointerCapture(e.pointerId);
      this.el.classList.add('panning');
      let lastX = e.clientX;
      let lastY = e.clientY;
      const move = (m) => {
        this.panBy(m.clientX - lastX, m.clientY - lastY);
        lastX = m.clientX;
        lastY = m.clientY;
      };
      const up = () => {
        this.el.classList.remove('panning');
        this.el.removeEventListener('pointermove', move);
        this.el.removeEventListener('pointerup', up);
        this.el.removeEventListener('pointercancel', up);
      };
      this.el.addEventListener('pointermove', move);
      this.el.addEventListener('pointerup', up);
      this.el.addEventListener('pointercancel', up);
    });
  }

  onKey(e) {
    if (e.ctrlKey || e.altKey || e.metaKey || !this.svg || isEmptyBox(this.box)) return;
    const rect = this.el.getBoundingClientRect();
    const centre = () => this.toUser(rect.left + rect.width / 2, rect.top + rect.height / 2);
    const step = Math.min(rect.width, rect.height) / 8;
    const actions = {
      e: () => this.zoomExtents(),
      E: () => this.zoomExtents(),
      '+': () => this.zoomAt(centre(), 1 / 1.25),
      '=': () => this.zoomAt(centre(), 1 / 1.25),
      '-': () => this.zoomAt(centre(), 1.25),
      ArrowLeft: () => this.panBy(step, 0),
      ArrowRight: () => this.panBy(-step, 0),
      ArrowUp: () => this.panBy(0, step),
      ArrowDown: () => this.panBy(0, -step),
    };
    const action = actions[e.key];
    if (action) {
      e.preventDefault();
      action();
    }
  }
}
