// command_line.js - the command line: the host's output lines, the prompt and an input with history.

import { h } from './dom.js';

const kHistoryLimit = 200;

export class CommandLine {
  constructor(el, send) {
    this.send = send;
    this.history = [];
    this.at = 0;
    this.draft = '';
    this.outputKey = null;
    this.output = h('pre', { className: 'cmd-output', role: 'log', 'aria-label': 'Command output', tabindex: '-1' });
    this.prompt = h('label', { className: 'cmd-prompt', htmlFor: 'command-input' });
    this.input = h('input', {
      id: 'command-input',
      className: 'cmd-input',
      type: 'text',
      autocomplete: 'off',
      spellcheck: false,
      'aria-label': 'Command',
    });
    this.input.addEventListener('keydown', (e) => this.onKey(e));
    el.append(this.output, h('div', { className: 'cmd-row' }, this.prompt, this.input));
  }

  update(state) {
    const lines = state.output ?? [];
    const key = lines.join('\n');
    if (key !== this.outputKey) {
      this.outputKey = key;
      this.output.textContent = key;
      this.output.scrollTop = this.output.scrollHeight;
    }
    const prompt = state.prompt;
    this.prompt.textContent = prompt ?? '';
    this.input.disabled = prompt === null || prompt === undefined || Boolean(state.ended);
  }

  focus() {
    if (!this.input.disabled) this.input.focus({ preventScroll: true });
  }

  onKey(e) {
    if (e.key === 'Enter') {
      e.preventDefault();
      const text = this.input.value;
      if (text.trim() && this.history[this.history.length - 1] !== text) {
        this.history.push(text);
        if (this.history.length > kHistoryLimit) this.history.shift();
      }
      this.at = this.history.length;
      this.draft = '';
      this.input.value = '';
      this.send({ type: 'command', text });
    } else if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
      e.preventDefault();
      if (!this.history.length) return;
      if (this.at === this.history.length) this.draft = this.input.value;
      this.at = Math.max(0, Math.min(this.history.length, this.at + (e.key === 'ArrowUp' ? -1 : 1)));
      const text = this.at === this.history.length ? this.draft : this.history[this.at];
      this.input.value = text;
      this.input.setSelectionRange(text.length, text.length);
    } else if (e.key === 'Escape') {
      this.input.value = '';
      this.at = this.history.length;
    }
  }
}
