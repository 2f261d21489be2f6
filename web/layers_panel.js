// layers_panel.js - the drawing's layers as the host counts them: colour, linetype, line weight,
// on/off, frozen and locked, and the objects on each. A toggle is a command line like any other
// (-LAYER OFF "name"), so that U takes it back; toggles wait while a command runs or a dialog is open.

import { h } from './dom.js';

const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

// A layer state's toggle: the host's option for each way, and what the button says.
const kToggles = [
  { state: 'on', label: 'On', set: 'ON', clear: 'OFF', pressed: (l) => l.on },
  { state: 'frozen', label: 'Frozen', set: 'FREEZE', clear: 'THAW', pressed: (l) => l.frozen },
  { state: 'locked', label: 'Locked', set: 'LOCK', clear: 'UNLOCK', pressed: (l) => l.locked },
];

export class LayersPanel {
  constructor(el, send) {
    this.el = el;
    this.send = send;
    this.key = null;
    this.dark = true;
    this.enabled = false;
    this.summary = h('span', { className: 'lp-summary' });
    this.body = h('tbody');
    const heading = (text, className = '') => h('th', { scope: 'col', className }, text);
    this.table = h(
      'table',
      { className: 'lp-table' },
      h(
        'thead',
        {},
        h(
          'tr',
          {},
          heading('Name', 'lp-name'),
          ...kToggles.map((t) => heading(t.label, 'lp-state')),
          heading('Linetype'),
          heading('Weight'),
          heading('Objects', 'lp-count'),
        ),
      ),
      this.body,
    );
    el.append(h('div', { className: 'lp-head' }, h('span', { className: 'lp-title' }, 'Layers'), this.summary), h('div', { className: 'lp-scroll' }, this.table));
    this.body.addEventListener('click', (e) => this.onToggle(e));
  }

  // layers: the host's table; enabled: the host takes a command line now.
  update(layers, enabled, dark) {
    const list = Array.isArray(layers) ? layers : [];
    const key = JSON.stringify(list);
    if (key !== this.key || dark !== this.dark) {
      this.key = key;
      this.dark = dark;
      this.render(list);
    }
    if (enabled !== this.enabled) {
      this.enabled = enabled;
      this.applyEnabled();
    }
  }

  render(list) {
    const sorted = [...list].sort((a, b) => collator.compare(a.name, b.name));
    const objects = sorted.reduce((n, l) => n + (l.objects ?? 0), 0);
    this.summary.textContent = `${sorted.length} ${sorted.length === 1 ? 'layer' : 'layers'}, ${objects.toLocaleString()} ${objects === 1 ? 'object' : 'objects'}`;
    this.body.replaceChildren(...sorted.map((l) => this.row(l)));
    this.applyEnabled();
  }

  row(l) {
    const swatch = Array.isArray(l.swatch) ? l.swatch[this.dark ? 0 : 1] : '#888';
    const name = h(
      'td',
      { className: 'lp-name', title: l.current ? `${l.name} (current layer)` : l.name },
      h('span', { className: 'lp-swatch', style: { background: swatch }, title: `Colour ${l.color}`, 'aria-label': `Colour ${l.color}` }),
      h('span', { className: 'lp-label' }, l.name),
    );
    const cells = kToggles.map((t) => {
      const pressed = Boolean(t.pressed(l));
      // The current layer cannot be frozen; a name with a double quote cannot be given on a command line.
      const unquotable = String(l.name).includes('"');
      const fixed = unquotable || (t.state === 'frozen' && l.current && !pressed);
      const why = unquotable ? 'A name with a double quote cannot be given on the command line' : 'The current layer cannot be frozen';
      return h(
        'td',
        { className: 'lp-state' },
        h(
          'button',
          {
            type: 'button',
            className: `lp-toggle lp-${t.state}`,
            'aria-pressed': String(pressed),
            'aria-label': `${l.name}: ${t.label.toLowerCase()}`,
            title: fixed ? why : `${pressed ? t.clear : t.set} ${l.name}`,
            'data-layer': l.name,
            'data-toggle': t.state,
            'data-fixed': fixed ? 'true' : null,
          },
          pressed ? '\u2713' : '',
        ),
      );
    });
    return h(
      'tr',
      { className: l.current ? 'lp-current' : '', 'data-layer-row': l.name },
      name,
      ...cells,
      h('td', { className: 'lp-linetype', title: l.linetype }, l.linetype ?? ''),
      h('td', { className: 'lp-weight' }, l.lineWeight ?? ''),
      h('td', { className: 'lp-count', 'data-col': 'objects' }, (l.objects ?? 0).toLocaleString()),
    );
  }

  applyEnabled() {
    for (const button of this.body.querySelectorAll('button.lp-toggle')) {
      button.disabled = !this.enabled || button.dataset.fixed === 'true';
    }
  }

  onToggle(e) {
    const button = e.target.closest('button.lp-toggle');
    if (!button || button.disabled) return;
    const toggle = kToggles.find((t) => t.state === button.dataset.toggle);
    if (!toggle) return;
    const pressed = button.getAttribute('aria-pressed') === 'true';
    // The quotes keep blanks in the name (names with quotes have no toggles).
    this.send({ type: 'command', text: `-LAYER ${pressed ? toggle.clear : toggle.set} "${button.dataset.layer}"` });
  }
}
