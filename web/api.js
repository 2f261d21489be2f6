// api.js - requests to the host with the session token, and the ordered queue of a person's inputs.

const token = new URLSearchParams(location.search).get('token') ?? '';

// fetch with the session token header; the cookie only covers the static files.
export function apiFetch(path, options = {}) {
  const headers = new Headers(options.headers ?? {});
  headers.set('X-Brimlo-Token', token);
  return fetch(path, { ...options, headers, cache: 'no-store' });
}

export async function fetchJson(path, options) {
  const response = await apiFetch(path, options);
  if (!response.ok) {
    const error = new Error(`${path}: HTTP ${response.status}`);
    error.status = response.status;
    throw error;
  }
  return response.json();
}

const kTextDelayMs = 150;

// Inputs go to the host one request at a time and in the order they were made. Typing in an edit box
// is sent after a short pause, but any other input first sends the text typed so far, so that the
// host sees the text before, say, the Enter that follows it. Each input is numbered ("seq"); the
// state names the number of the last one the host took.
export class InputQueue {
  constructor({ onError } = {}) {
    this.queue = [];
    this.sending = false;
    this.pendingText = null;
    this.stopped = false;
    this.seq = 0;
    this.onError = onError ?? (() => {});
  }

  // Numbers go on from those the host has seen (a page opened again).
  follow(hostSeq) {
    if (Number.isInteger(hostSeq) && hostSeq > this.seq) this.seq = hostSeq;
  }

  // Queues an input; its number, or 0 when the queue has stopped.
  send(input) {
    if (this.stopped) return 0;
    if (input.type !== 'text') this.flushText();
    return this.push(input);
  }

  push(input) {
    this.seq += 1;
    this.queue.push({ ...input, seq: this.seq });
    this.pump();
    return this.seq;
  }

  // Text of an edit box, sent after the typing pauses; a newer text of the same box replaces it.
  text(id, text) {
    if (this.stopped) return;
    if (this.pendingText && this.pendingText.id !== id) this.flushText();
    if (this.pendingText) clearTimeout(this.pendingText.timer);
    this.pendingText = { id, text, timer: setTimeout(() => this.flushText(), kTextDelayMs) };
  }

  flushText() {
    const pending = this.pendingText;
    if (!pending) return;
    clearTimeout(pending.timer);
    this.pendingText = null;
    this.push({ type: 'text', id: pending.id, text: pending.text });
  }

  stop() {
    this.stopped = true;
    this.queue = [];
    if (this.pendingText) clearTimeout(this.pendingText.timer);
    this.pendingText = null;
  }

  async pump() {
    if (this.sending) return;
    this.sending = true;
    try {
      while (this.queue.length && !this.stopped) {
        const input = this.queue.shift();
        try {
          const response = await apiFetch('/api/input', {
            method: 'POST',
            headers: { 'Content-Type': 'application/json' },
            body: JSON.stringify(input),
          });
          if (!response.ok) {
            let text = `HTTP ${response.status}`;
            try {
              text = (await response.json()).error ?? text;
            } catch {
              // the body was not JSON; the status says enough
            }
            this.onError(input, text);
          }
        } catch (error) {
          this.onError(input, String(error));
        }
      }
    } finally {
      this.sending = false;
    }
  }
}
