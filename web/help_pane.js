// help_pane.js - the help side pane: the section of the guide for the topic the host asked for.
//
// The guide marks each topic with a line `<a id="TOPIC"></a>` before its heading; a topic's section
// runs from that line to the next such line.

import { apiFetch } from './api.js';
import { h, stampDialog } from './dom.js';
import { renderMarkdown } from './markdown.js';

const kAnchorLine = /^\s*<a\s+id\s*=\s*"([^"]*)"/i;

// The section of the guide for a topic, or null when the guide has no such topic. The empty topic
// is the guide's opening: what comes before its first topic, or all of it.
export function guideSection(text, topic) {
  const lines = String(text).replace(/\r\n?/g, '\n').split('\n');
  let start = -1;
  if (topic) {
    start = lines.findIndex((line) => kAnchorLine.exec(line)?.[1] === topic);
    if (start < 0) return null;
  }
  let end = lines.length;
  for (let i = start + 1; i < lines.length; ++i) {
    if (kAnchorLine.test(lines[i])) {
      end = i;
      break;
    }
  }
  const section = lines.slice(Math.max(0, start), end).join('\n');
  if (!topic && !section.trim()) return String(text);
  return section;
}

export class HelpPane {
  // onShow: the pane has opened (the page makes room beside it).
  constructor(el, onShow = () => {}) {
    this.el = el;
    this.onShow = onShow;
    this.serial = null;
    this.guide = null;
    this.topic = null;
    this.title = h('span', { className: 'help-title' }, 'Help');
    this.body = h('div', { className: 'help-body markdown', tabindex: '-1' });
    const close = h(
      'button',
      { type: 'button', className: 'caption-button', 'aria-label': 'Close help', title: 'Close help', onclick: () => this.close() },
      '\u2715',
    );
    el.append(h('div', { className: 'help-head' }, this.title, close), this.body);
    stampDialog(el, 'help');
    el.hidden = true;
    this.body.addEventListener('click', (e) => this.onLink(e));
    el.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') {
        e.preventDefault();
        e.stopPropagation();
        this.close();
      }
    });
  }

  contains(el) {
    return !this.el.hidden && this.el.contains(el);
  }

  // The left edge of the pane, or null while it is closed.
  left() {
    return this.el.hidden ? null : this.el.getBoundingClientRect().left;
  }

  // Help asked for before the page was opened (a reload) is not shown again.
  update(help, first) {
    if (!help || help.serial === this.serial) return;
    this.serial = help.serial;
    if (!first) this.show(help.topic ?? '');
  }

  loadGuide() {
    if (!this.guide) {
      this.guide = apiFetch('/guide.md').then((r) => {
        if (!r.ok) throw new Error(`HTTP ${r.status}`);
        return r.text();
      });
      this.guide.catch(() => {
        this.guide = null;
      });
    }
    return this.guide;
  }

  async show(topic) {
    this.topic = topic;
    this.el.hidden = false;
    this.el.dataset.topic = topic;
    this.onShow();
    let html;
    try {
      const text = await this.loadGuide();
      const section = guideSection(text, topic);
      html = section === null ? null : renderMarkdown(section);
    } catch (error) {
      this.body.replaceChildren(h('p', { className: 'help-missing' }, `The guide could not be loaded (${error.message}).`));
      stampDialog(this.el, 'help');
      return;
    }
    if (this.topic !== topic) return;
    if (html === null) {
      this.body.replaceChildren(h('p', { className: 'help-missing' }, `The guide has no help on “${topic}”.`));
    } else {
      this.body.innerHTML = html;
    }
    stampDialog(this.el, 'help');
    this.body.scrollTop = 0;
  }

  // Links to other topics of the guide open them here.
  async onLink(e) {
    const link = e.target.closest('a[href^="#"]');
    if (!link) return;
    e.preventDefault();
    const topic = decodeURIComponent(link.getAttribute('href').slice(1));
    try {
      const text = await this.loadGuide();
      if (guideSection(text, topic) !== null) {
        this.show(topic);
        return;
      }
    } catch {
      return;
    }
    this.body.querySelector(`[id="${CSS.escape(topic)}"]`)?.scrollIntoView();
  }

  close() {
    this.el.hidden = true;
  }
}
