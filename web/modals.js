// modals.js - the host's own dialogs (file, task, colour and message) over everything else.
//
// These dialogs live on the page until they are answered: focus, Tab and selection stay here, and
// one "answer" input carries the result. After answering, the dialog hides at once.

import { ColorDialog } from './color_dialog.js';
import { Answered, h, setMnemonicText, stampDialog } from './dom.js';
import { FileDialog } from './file_dialog.js';
import { dialogButton, IDCANCEL, IDOK, modalFrame } from './modal_frame.js';

const kIcons = { warning: '!', error: '\u2715', information: 'i', info: 'i', question: '?', shield: '\u2713' };

class TaskDialog {
  constructor(modal, answer) {
    const cancel = () => answer({ kind: 'task', button: IDCANCEL });
    const { box, body } = modalFrame('task', modal.caption ?? '', cancel);
    this.box = box;
    const choose = (id) => () => answer({ kind: 'task', button: id });
    const head = h('div', { className: 'task-head' });
    if (modal.icon && kIcons[modal.icon]) {
      head.append(h('div', { className: `task-icon icon-${modal.icon}`, 'aria-hidden': 'true' }, kIcons[modal.icon]));
    }
    const texts = h('div', { className: 'task-texts' });
    if (modal.instruction) texts.append(h('div', { className: 'task-instruction' }, modal.instruction));
    if (modal.content) texts.append(h('div', { className: 'task-content' }, modal.content));
    const buttons = modal.buttons ?? [];
    const links = buttons.filter((b) => b.link);
    if (links.length) {
      texts.append(
        h(
          'div',
          { className: 'task-links' },
          links.map((b) => {
            const text = h('span', { className: 'link-text' });
            setMnemonicText(text, b.text);
            return h(
              'button',
              { type: 'button', className: 'command-link', 'data-id': String(b.id), onclick: choose(b.id) },
              h('span', { className: 'link-arrow', 'aria-hidden': 'true' }, '\u2192'),
              h('span', { className: 'link-body' }, text, b.note ? h('span', { className: 'link-note' }, b.note) : null),
            );
          }),
        ),
      );
    }
    head.append(texts);
    body.append(head);
    const plain = buttons.filter((b) => !b.link);
    if (plain.length) body.append(h('div', { className: 'modal-buttons' }, plain.map((b) => dialogButton(b.id, b.text, choose(b.id)))));
    if (modal.footer) body.append(h('div', { className: 'task-footer' }, modal.footer));
    box.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') {
        e.preventDefault();
        cancel();
      }
    });
    this.defaultId = modal.defaultId;
  }

  focusDefault() {
    const target = this.box.querySelector(`button[data-id="${this.defaultId}"]`) ?? this.box.querySelector('.modal-body button');
    (target ?? this.box).focus();
  }
}

// A message box: Escape and the close box answer Cancel when there is one, or the only button.
class MessageDialog {
  constructor(modal, answer) {
    const buttons = modal.buttons?.length ? modal.buttons : [{ id: IDOK, text: 'OK' }];
    const escapeButton = buttons.find((b) => b.id === IDCANCEL) ?? (buttons.length === 1 ? buttons[0] : null);
    const cancel = () => {
      if (escapeButton) answer({ kind: 'message', button: escapeButton.id });
    };
    const { box, body } = modalFrame('message', modal.caption ?? '', cancel);
    this.box = box;
    box.querySelector('.caption-close').disabled = !escapeButton;
    body.append(
      h('div', { className: 'message-text' }, modal.text ?? ''),
      h('div', { className: 'modal-buttons' }, buttons.map((b) => dialogButton(b.id, b.text, () => answer({ kind: 'message', button: b.id })))),
    );
    box.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') {
        e.preventDefault();
        cancel();
      }
    });
    this.defaultId = modal.defaultId ?? buttons[0].id;
  }

  focusDefault() {
    const target = this.box.querySelector(`button[data-id="${this.defaultId}"]`) ?? this.box.querySelector('.modal-body button');
    (target ?? this.box).focus();
  }
}

const kKinds = { task: TaskDialog, message: MessageDialog, color: ColorDialog, file: FileDialog };

export class ModalHost {
  constructor({ send, layer }) {
    this.send = send;
    this.layer = layer;
    this.view = null;
    this.backdrop = null;
    this.key = null;
    this.last = null;
    this.answered = new Answered(() => this.update(this.last));
  }

  get open() {
    return this.view !== null;
  }

  contains(el) {
    return Boolean(this.backdrop && this.backdrop.contains(el));
  }

  update(modal) {
    this.last = modal;
    if (!modal) {
      this.answered.clear();
      this.remove();
      return;
    }
    const key = JSON.stringify(modal);
    if (this.answered.hides(key)) return;
    if (key === this.key && this.view) return;
    this.remove();
    const Kind = kKinds[modal.kind];
    if (!Kind) return;
    this.key = key;
    const answer = (result) => this.answer(result);
    this.view = new Kind(modal, answer);
    this.backdrop = h('div', { className: 'modal-backdrop' }, this.view.box);
    this.layer.append(this.backdrop);
    stampDialog(this.backdrop, modal.kind);
    this.view.onStamp = () => stampDialog(this.backdrop, modal.kind);
    this.view.focusDefault();
  }

  answer(result) {
    this.answered.mark(this.key);
    this.remove();
    this.send({ type: 'answer', ...result });
  }

  focusDefault() {
    this.view?.focusDefault();
  }

  remove() {
    this.view?.destroy?.();
    this.backdrop?.remove();
    this.backdrop = null;
    this.view = null;
    this.key = null;
  }
}
