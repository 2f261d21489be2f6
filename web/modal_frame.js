// modal_frame.js - the frame and push buttons shared by the host's own dialogs.

import { h, setMnemonicText, uniqueId } from './dom.js';

export const IDOK = 1;
export const IDCANCEL = 2;

// The frame of a host dialog: caption with a close box, a body, and Tab kept inside.
export function modalFrame(kind, caption, onClose) {
  const titleId = uniqueId('modal-title');
  const body = h('div', { className: 'modal-body' });
  const box = h(
    'section',
    { className: `modal modal-${kind}`, role: 'dialog', 'aria-modal': 'true', 'aria-labelledby': titleId, tabindex: '-1' },
    h(
      'div',
      { className: 'dialog-caption' },
      h('span', { className: 'dialog-title', id: titleId }, caption),
      h('button', { type: 'button', className: 'caption-button caption-close', 'aria-label': 'Close', title: 'Close', tabindex: '-1', onclick: onClose }, '\u2715'),
    ),
    body,
  );
  box.addEventListener('keydown', (e) => {
    if (e.key !== 'Tab' || e.defaultPrevented) return;
    const focusable = [...box.querySelectorAll('button:not([tabindex="-1"]), input, textarea, [tabindex="0"]')].filter(
      (el) => !el.disabled && el.offsetParent !== null,
    );
    if (!focusable.length) return;
    e.preventDefault();
    const at = focusable.indexOf(document.activeElement);
    const next = at < 0 ? 0 : (at + (e.shiftKey ? -1 : 1) + focusable.length) % focusable.length;
    focusable[next].focus();
  });
  box.addEventListener('contextmenu', (e) => e.preventDefault());
  return { box, body };
}

export function dialogButton(id, text, onClick, extra = {}) {
  const label = h('span', { className: 'label' });
  setMnemonicText(label, text);
  return h('button', { type: 'button', className: 'push', 'data-id': String(id), onclick: onClick, ...extra }, label);
}
