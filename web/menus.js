// menus.js - the host's open context menu as a popup with keyboard and mouse choice.
//
// A transparent shield under the menu catches a click elsewhere, which dismisses the menu, as a
// click outside a context menu does. After a choice or dismissal the menu hides at once.

import { Answered, h, parseMnemonic, placeInViewport, setMnemonicText, stampDialog } from './dom.js';

export class MenuView {
  constructor({ send, layer }) {
    this.send = send;
    this.layer = layer;
    this.shield = null;
    this.root = null;
    this.key = null;
    this.last = [null, null, ''];
    this.answered = new Answered(() => this.update(...this.last));
  }

  get open() {
    return this.root !== null;
  }

  contains(el) {
    return Boolean(this.shield && this.shield.contains(el));
  }

  update(menu, origin, dialogKey) {
    this.last = [menu, origin, dialogKey];
    if (!menu) {
      this.answered.clear();
      this.remove();
      return;
    }
    const key = `${dialogKey}\u0001${JSON.stringify(menu)}`;
    if (this.answered.hides(key)) return;
    if (key === this.key && this.root) return;
    this.remove();
    this.key = key;
    this.build(menu, origin, dialogKey);
  }

  build(menu, origin, dialogKey) {
    this.shield = h('div', { className: 'menu-shield' });
    this.shield.addEventListener('mousedown', (e) => {
      if (e.target !== this.shield) return;
      e.preventDefault();
      this.finish({ type: 'dismiss' });
    });
    this.shield.addEventListener('contextmenu', (e) => e.preventDefault());
    this.shield.addEventListener('keydown', (e) => this.onKey(e));
    this.root = this.buildMenu(menu.items ?? []);
    this.root.classList.add('menu-root');
    this.root.setAttribute('data-owner', String(menu.owner ?? 0));
    this.shield.append(this.root);
    this.layer.append(this.shield);
    stampDialog(this.shield, dialogKey);
    placeInViewport(this.root, origin.left + (menu.x ?? 0), origin.top + (menu.y ?? 0));
    this.root.focus({ preventScroll: true });
  }

  buildMenu(items) {
    const el = h('div', { role: 'menu', className: 'menu', tabindex: '-1' });
    for (const item of items) {
      if (item.separator) {
        el.append(h('div', { role: 'separator', className: 'menu-separator' }));
        continue;
      }
      const [label, accelerator] = String(item.text ?? '').split('\t');
      const text = h('span', { className: 'menu-text' });
      setMnemonicText(text, label);
      const entry = h(
        'div',
        {
          role: 'menuitem',
          tabindex: '-1',
          className: 'menu-item',
          'data-command': String(item.command),
          'aria-disabled': item.grayed ? 'true' : null,
          'data-checked': item.checked ? 'true' : null,
        },
        h('span', { className: 'menu-check', 'aria-hidden': 'true' }, item.checked ? '\u2713' : ''),
        text,
        h('span', { className: 'menu-accel' }, accelerator ?? ''),
        h('span', { className: 'menu-arrow', 'aria-hidden': 'true' }, item.items?.length ? '\u25b8' : ''),
      );
      entry.__item = item;
      entry.__key = parseMnemonic(label).key;
      if (item.items?.length) {
        entry.setAttribute('aria-haspopup', 'menu');
        entry.setAttribute('aria-expanded', 'false');
      }
      entry.addEventListener('mouseenter', () => {
        entry.focus({ preventScroll: true });
        this.closeSubmenusBelow(el);
        if (item.items?.length && !item.grayed) this.openSubmenu(entry, false);
      });
      entry.addEventListener('click', (e) => {
        e.stopPropagation();
        this.activate(entry, false);
      });
      el.append(entry);
    }
    return el;
  }

  openSubmenu(entry, focusFirst) {
    if (entry.__submenu) return entry.__submenu;
    const sub = this.buildMenu(entry.__item.items);
    sub.classList.add('submenu');
    entry.__submenu = sub;
    entry.setAttribute('aria-expanded', 'true');
    this.shield.append(sub);
    stampDialog(sub, this.shield.getAttribute('data-dialog'));
    const rect = entry.getBoundingClientRect();
    placeInViewport(sub, rect.right - 2, rect.top - 3);
    if (sub.getBoundingClientRect().left < rect.right - 4) placeInViewport(sub, rect.left - sub.offsetWidth + 2, rect.top - 3);
    sub.__parentEntry = entry;
    if (focusFirst) this.move(sub, 1);
    return sub;
  }

  closeSubmenusBelow(menuEl) {
    for (const entry of menuEl.querySelectorAll(':scope > [aria-expanded="true"]')) {
      const sub = entry.__submenu;
      if (sub) {
        this.closeSubmenusBelow(sub);
        sub.remove();
      }
      entry.__submenu = null;
      entry.setAttribute('aria-expanded', 'false');
    }
  }

  activate(entry, fromKey) {
    const item = entry.__item;
    if (item.grayed) return;
    if (item.items?.length) {
      this.openSubmenu(entry, fromKey);
      return;
    }
    this.finish({ type: 'menu', command: item.command });
  }

  finish(input) {
    this.answered.mark(this.key);
    this.remove();
    this.send(input);
  }

  remove() {
    if (this.shield) this.shield.remove();
    this.shield = null;
    this.root = null;
    this.key = null;
  }

  currentMenu() {
    const active = document.activeElement;
    const menu = active?.closest?.('[role="menu"]');
    return menu && this.shield?.contains(menu) ? menu : this.root;
  }

  move(menuEl, step) {
    const entries = [...menuEl.querySelectorAll(':scope > [role="menuitem"]')];
    if (!entries.length) return;
    const at = entries.indexOf(document.activeElement);
    const next = at < 0 ? (step > 0 ? 0 : entries.length - 1) : (at + step + entries.length) % entries.length;
    entries[next].focus({ preventScroll: true });
  }

  // Home and End: the first or the last item.
  jump(menuEl, last) {
    const entries = [...menuEl.querySelectorAll(':scope > [role="menuitem"]')];
    if (entries.length) entries[last ? entries.length - 1 : 0].focus({ preventScroll: true });
  }

  onKey(e) {
    const menuEl = this.currentMenu();
    const active = document.activeElement;
    const entry = active?.getAttribute?.('role') === 'menuitem' ? active : null;
    let handled = true;
    switch (e.key) {
      case 'ArrowDown':
        this.move(menuEl, 1);
        break;
      case 'ArrowUp':
        this.move(menuEl, -1);
        break;
      case 'Home':
      case 'End':
        this.jump(menuEl, e.key === 'End');
        break;
      case 'ArrowRight':
        if (entry?.__item.items?.length && !entry.__item.grayed) this.openSubmenu(entry, true);
        break;
      case 'ArrowLeft':
        if (menuEl.__parentEntry) this.closeSubmenu(menuEl);
        break;
      case 'Enter':
      case ' ':
        if (entry) this.activate(entry, true);
        break;
      case 'Escape':
        if (menuEl.__parentEntry) this.closeSubmenu(menuEl);
        else this.finish({ type: 'dismiss' });
        break;
      case 'Tab':
        break;
      default:
        handled = this.onLetter(menuEl, e);
    }
    if (handled) {
      e.preventDefault();
      e.stopPropagation();
    }
  }

  closeSubmenu(sub) {
    const parent = sub.__parentEntry;
    this.closeSubmenusBelow(parent.parentElement);
    parent.focus({ preventScroll: true });
  }

  // A letter chooses the item whose access key it is.
  onLetter(menuEl, e) {
    if (e.key.length !== 1 || e.ctrlKey || e.altKey || e.metaKey) return false;
    const letter = e.key.toLowerCase();
    const entry = [...menuEl.querySelectorAll(':scope > [role="menuitem"]')].find((x) => x.__key === letter);
    if (entry) this.activate(entry, true);
    return true;
  }
}
