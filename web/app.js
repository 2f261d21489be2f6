// app.js - the page: long-polls the host's state and re-renders from it; posts a person's inputs.
//
// The host is the only one that knows the windows; each state it publishes is drawn whole. The page
// keeps only what the host does not: the drawing's view box, the command history, what is being
// typed, and the host dialogs (file, task, colour, message) until they are answered.

import { fetchJson, InputQueue } from './api.js';
import { CommandLine } from './command_line.js';
import { DialogStack } from './dialog_view.js';
import { DrawingView } from './drawing_view.js';
import { HelpPane } from './help_pane.js';
import { KeyQueue } from './key_queue.js';
import { LayersPanel } from './layers_panel.js';
import { MenuView } from './menus.js';
import { ModalHost } from './modals.js';

const kRetryFirstMs = 500;
const kNoticeMs = 6000;
const kRetryMaxMs = 5000;
const kHelpWidth = 380;
const kHelpMinWidth = 300;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class App {
  constructor() {
    this.page = document.getElementById('page');
    this.status = document.getElementById('status');
    this.titleEl = document.getElementById('title');
    this.modifiedEl = document.getElementById('modified');
    this.backdrop = document.getElementById('dialog-backdrop');
    this.endedEl = document.getElementById('ended');
    this.state = null;
    this.stopped = false;
    this.queue = new InputQueue({ onError: (input, text) => this.showNotice(`The host did not take the ${input.type} input: ${text}`) });
    this.keys = new KeyQueue();
    const send = (input) => this.send(input);
    this.drawing = new DrawingView(document.getElementById('drawing'));
    this.commandLine = new CommandLine(document.getElementById('command-line'), send);
    this.dialogs = new DialogStack(
      {
      send,
      queueText: (id, text) => this.queue.text(id, text),
      holdKeys: (seq) => this.keys.hold(seq),
      room: () => this.help?.left() ?? window.innerWidth,
    },
      document.getElementById('dialogs'),
    );
    this.menu = new MenuView({ send, layer: document.getElementById('menus') });
    this.modal = new ModalHost({ send, layer: document.getElementById('modals') });
    // The help pane opens beside the dialogs where the window has room for both, above them where not.
    this.help = new HelpPane(document.getElementById('help'), () => this.makeRoomForHelp());
    window.addEventListener('resize', () => this.makeRoomForHelp());
    this.layers = new LayersPanel(document.getElementById('layers'), send);
    this.viewSetting('light-background', 'brimlo.lightBackground', false, (on) => {
      this.drawing.setLight(on);
      if (this.state) this.renderLayers(this.state);
    });
    this.viewSetting('show-layers', 'brimlo.showLayers', true, (on) => {
      document.getElementById('layers').hidden = !on;
    });
    document.getElementById('zoom-extents').addEventListener('click', () => this.drawing.zoomExtents());
    document.getElementById('close-drawing').addEventListener('click', () => send({ type: 'quit' }));
    // The browser's own help would cover the page; F1 is the host's.
    document.addEventListener('keydown', (e) => {
      if (e.key === 'F1') e.preventDefault();
    });
  }

  // Queues an input; its number (0 once the session is over).
  send(input) {
    return this.stopped ? 0 : this.queue.send(input);
  }

  // A header button that switches a setting of the view, kept by the browser between sessions.
  viewSetting(id, storageKey, initial, apply) {
    const button = document.getElementById(id);
    let on = initial;
    try {
      const kept = localStorage.getItem(storageKey);
      if (kept !== null) on = kept === 'true';
    } catch {
      // no storage: the default
    }
    const set = (value) => {
      on = value;
      button.setAttribute('aria-pressed', String(on));
      apply(on);
    };
    button.addEventListener('click', () => {
      set(!on);
      try {
        localStorage.setItem(storageKey, String(on));
      } catch {
        // not kept, still switched
      }
    });
    set(on);
  }

  renderLayers(state) {
    // Toggles are command lines: the host takes them only at its prompt.
    const atPrompt = typeof state.prompt === 'string' && !state.ended;
    this.layers.update(state.layers, atPrompt, !this.drawing.light);
  }

  // The pane narrows (down to kHelpMinWidth) to stand beside the widest dialog; the dialogs move left of it.
  makeRoomForHelp() {
    if (this.help.left() === null) return;
    const widest = Math.max(0, ...this.dialogs.order.map((view) => view.root.offsetWidth));
    const width = Math.max(kHelpMinWidth, Math.min(kHelpWidth, window.innerWidth - widest));
    document.documentElement.style.setProperty('--help-w', `${width}px`);
    this.dialogs.keepLeftOf(this.help.left());
  }

  showStatus(text) {
    clearTimeout(this.noticeTimer);
    this.status.textContent = text;
    this.status.hidden = !text;
  }

  // A status that goes away by itself.
  showNotice(text) {
    this.showStatus(text);
    this.noticeTimer = setTimeout(() => this.showStatus(''), kNoticeMs);
  }

  async poll() {
    let since = null;
    let delay = 0;
    while (!this.stopped) {
      let state;
      try {
        state = await fetchJson(since === null ? '/api/state' : `/api/state?since=${encodeURIComponent(since)}`);
      } catch (error) {
        this.showStatus(
          error.status === 403
            ? 'The host refused the page: open the address that brimlo printed.'
            : 'The connection to Brimlo was lost; trying again…',
        );
        delay = Math.min(kRetryMaxMs, delay ? delay * 2 : kRetryFirstMs);
        await sleep(delay);
        continue;
      }
      if (delay) this.showStatus('');
      delay = 0;
      since = state.version;
      try {
        this.render(state);
      } catch (error) {
        console.error('render failed', error);
      }
    }
  }

  render(state) {
    const first = this.state === null;
    this.state = state;
    this.queue.follow(state.input);
    document.body.classList.toggle('busy', Boolean(state.busy));
    this.renderHeader(state);
    this.drawing.update(state.drawingVersion);
    this.commandLine.update(state);
    this.renderLayers(state);
    const dialogs = state.dialogs ?? [];
    this.modal.update(state.modal ?? null);
    this.dialogs.update(dialogs, this.modal.open);
    const top = this.dialogs.top;
    const origin = top ? top.clientRect() : { left: 0, top: 0 };
    this.menu.update(state.menu ?? null, origin, top ? top.key : '');
    this.help.update(state.help ?? null, first);
    this.page.inert = dialogs.length > 0 || this.modal.open;
    this.backdrop.hidden = dialogs.length === 0;
    if (state.ended) {
      this.end();
      return;
    }
    this.placeFocus(first);
    // Keys that waited for this answer go where it left the focus.
    this.keys.taken(state.input ?? 0);
  }

  renderHeader(state) {
    const title = state.title || 'No drawing';
    this.titleEl.textContent = title;
    this.titleEl.title = state.path ?? '';
    this.modifiedEl.hidden = !state.modified;
    document.title = `${state.title ? `${state.title}${state.modified ? ' *' : ''} - ` : ''}Brimlo`;
  }

  // The focus goes where the host says, without taking it from the help pane or from a control a
  // click just moved it to (the host's answer to the click names that control next).
  placeFocus(first) {
    const active = document.activeElement;
    if (this.modal.open) {
      if (!this.modal.contains(active)) this.modal.focusDefault();
      return;
    }
    if (this.menu.open) return;
    const top = this.dialogs.top;
    if (top) {
      const away = !top.contains(active) && !this.help.contains(active);
      top.applyFocus(away);
      return;
    }
    if (first || !active || active === document.body) this.commandLine.focus();
  }

  end() {
    this.stopped = true;
    this.queue.stop();
    this.page.inert = true;
    for (const layer of ['dialogs', 'menus', 'modals']) document.getElementById(layer).inert = true;
    this.endedEl.hidden = false;
  }
}

const app = new App();
app.poll();
