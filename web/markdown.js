// markdown.js - a small Markdown to HTML renderer for the guide: headings, paragraphs, nested lists,
// code blocks, block quotes, rules, tables, inline code, bold, italic, links and topic anchors.
// All text is escaped; the only HTML passed through is the guide's `<a id="..."></a>` anchor line.

import { escapeHtml } from './dom.js';

// Links may go to web pages, mail, or places in and beside the guide; no other scheme runs.
export function safeUrl(url) {
  const u = String(url).trim();
  if (/^[a-z][a-z0-9+.-]*:/i.test(u) && !/^(https?|mailto):/i.test(u)) return '#';
  return u;
}

const kFence = /^ {0,3}(`{3,}|~{3,})\s*([\w+-]*)/;
const kHeading = /^ {0,3}(#{1,6})(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$/;
const kAnchor = /^\s*<a\s+id\s*=\s*"([^"]*)"\s*>\s*<\/a>\s*$/i;
const kRule = /^ {0,3}([-*_])(?:[ \t]*\1){2,}[ \t]*$/;
const kQuote = /^ {0,3}>\s?/;
const kListItem = /^(\s*)([-*+]|\d{1,9}[.)])(\s+|$)(.*)$/;
const kTableSeparator = /^\s*\|?\s*:?-{1,}:?\s*(\|\s*:?-{1,}:?\s*)*\|?\s*$/;

function indentOf(line) {
  const m = /^[ \t]*/.exec(line)[0];
  return m.replace(/\t/g, '    ').length;
}

function stripIndent(line, count) {
  let i = 0;
  let width = 0;
  while (i < line.length && width < count && (line[i] === ' ' || line[i] === '\t')) {
    width += line[i] === '\t' ? 4 : 1;
    ++i;
  }
  return line.slice(i);
}

function isBlank(line) {
  return !line || /^\s*$/.test(line);
}

function startsBlock(line, next) {
  return (
    kFence.test(line) ||
    kHeading.test(line) ||
    kAnchor.test(line) ||
    kRule.test(line) ||
    kQuote.test(line) ||
    kListItem.test(line) ||
    (line.includes('|') && next !== undefined && kTableSeparator.test(next) && next.includes('-'))
  );
}

// Splits a table row on the bars that are not escaped and not inside code.
function splitRow(line) {
  let s = line.trim();
  if (s.startsWith('|')) s = s.slice(1);
  if (s.endsWith('|') && !s.endsWith('\\|')) s = s.slice(0, -1);
  const cells = [];
  let cell = '';
  let code = false;
  for (let i = 0; i < s.length; ++i) {
    const ch = s[i];
    if (ch === '\\' && s[i + 1] === '|') {
      cell += '|';
      ++i;
    } else if (ch === '`') {
      code = !code;
      cell += ch;
    } else if (ch === '|' && !code) {
      cells.push(cell.trim());
      cell = '';
    } else {
      cell += ch;
    }
  }
  cells.push(cell.trim());
  return cells;
}

export function renderInline(text) {
  const held = [];
  const hold = (html) => {
    held.push(html);
    return `\u0001${held.length - 1}\u0002`;
  };
  let s = String(text);
  s = s.replace(/(`+)([\s\S]*?[^`])\1(?!`)/g, (_, ticks, code) => hold(`<code>${escapeHtml(code.trim() || code)}</code>`));
  s = s.replace(/\\([\\`*_{}[\]()#+\-.!|>~])/g, (_, ch) => hold(escapeHtml(ch)));
  s = s.replace(/ {2,}\n/g, () => hold('<br>'));
  s = escapeHtml(s);
  s = s.replace(/!\[([^\]]*)\]\(([^)\s]+)(?:\s+&quot;(.*?)&quot;)?\)/g, (_, alt, url, title) =>
    hold(`<img src="${escapeHtml(safeUrl(unescapeHtml(url)))}" alt="${alt}"${title ? ` title="${title}"` : ''}>`),
  );
  s = s.replace(/\[([^\]]+)\]\(([^)\s]+)(?:\s+&quot;(.*?)&quot;)?\)/g, (_, label, url, title) => {
    const href = safeUrl(unescapeHtml(url));
    const external = /^https?:/i.test(href);
    const open = `<a href="${escapeHtml(href)}"${title ? ` title="${title}"` : ''}${external ? ' target="_blank" rel="noopener noreferrer"' : ''}>`;
    return `${hold(open)}${label}${hold('</a>')}`;
  });
  s = s.replace(/&lt;((?:https?|mailto):[^\s&]+)&gt;/g, (_, url) => hold(`<a href="${url}" target="_blank" rel="noopener noreferrer">${url}</a>`));
  s = s.replace(/\*\*(?=\S)([\s\S]*?\S)\*\*/g, '<strong>$1</strong>');
  s = s.replace(/(^|[^\w])__(?=\S)([\s\S]*?\S)__(?!\w)/g, '$1<strong>$2</strong>');
  s = s.replace(/\*(?=[^\s*])([\s\S]*?[^\s*])\*/g, '<em>$1</em>');
  s = s.replace(/(^|[^\w])_(?=\S)([\s\S]*?\S)_(?!\w)/g, '$1<em>$2</em>');
  for (let round = 0; round < 3 && s.includes('\u0001'); ++round) {
    s = s.replace(/\u0001(\d+)\u0002/g, (_, i) => held[Number(i)]);
  }
  return s;
}

function unescapeHtml(s) {
  return s.replace(/&(amp|lt|gt|quot|#39);/g, (_, e) => ({ amp: '&', lt: '<', gt: '>', quot: '"', '#39': "'" })[e]);
}

function renderTable(rows, aligns) {
  const style = (i) => (aligns[i] ? ` style="text-align:${aligns[i]}"` : '');
  const head = rows[0].map((c, i) => `<th${style(i)}>${renderInline(c)}</th>`).join('');
  const body = rows
    .slice(1)
    .map((r) => `<tr>${rows[0].map((_, i) => `<td${style(i)}>${renderInline(r[i] ?? '')}</td>`).join('')}</tr>`)
    .join('');
  return `<table><thead><tr>${head}</tr></thead>${body ? `<tbody>${body}</tbody>` : ''}</table>`;
}

// Collects one list that starts at lines[start]; returns its HTML and the line after it.
function renderList(lines, start) {
  const first = kListItem.exec(lines[start]);
  const base = indentOf(first[1]);
  const ordered = /\d/.test(first[2]);
  const items = [];
  let i = start;
  let loose = false;
  while (i < lines.length) {
    const m = kListItem.exec(lines[i]);
    if (!m || indentOf(m[1]) !== base || /\d/.test(m[2]) !== ordered) break;
    const contentIndent = base + m[2].length + Math.max(1, Math.min(m[3].length, 4));
    const body = [m[4]];
    let blankInside = false;
    ++i;
    while (i < lines.length) {
      const line = lines[i];
      if (isBlank(line)) {
        let j = i;
        while (j < lines.length && isBlank(lines[j])) ++j;
        if (j < lines.length && indentOf(lines[j]) >= contentIndent) {
          body.push(...lines.slice(i, j).map(() => ''));
          blankInside = true;
          i = j;
          continue;
        }
        if (j < lines.length) {
          const next = kListItem.exec(lines[j]);
          if (next && indentOf(next[1]) === base && /\d/.test(next[2]) === ordered) loose = true;
        }
        break;
      }
      const indent = indentOf(line);
      const item = kListItem.exec(line);
      if (item && indent <= base) break;
      if (indent >= contentIndent || (item && indent > base)) {
        body.push(stripIndent(line, Math.min(indent, contentIndent)));
      } else if (!startsBlock(line, lines[i + 1]) && !isBlank(body[body.length - 1])) {
        body.push(line.trim());
      } else {
        break;
      }
      ++i;
    }
    if (blankInside) loose = true;
    items.push(body);
    while (i < lines.length && isBlank(lines[i])) {
      const next = kListItem.exec(lines[i + 1] ?? '');
      if (next && indentOf(next[1]) === base && /\d/.test(next[2]) === ordered) ++i;
      else break;
    }
  }
  const number = ordered ? parseInt(first[2], 10) : 1;
  const open = ordered ? `<ol${number !== 1 ? ` start="${number}"` : ''}>` : '<ul>';
  const html = items.map((body) => `<li>${renderBlocks(body, !loose)}</li>`).join('');
  return { html: `${open}${html}${ordered ? '</ol>' : '</ul>'}`, next: i };
}

// Renders block lines; a tight list item's paragraphs go without <p>.
function renderBlocks(lines, tight = false) {
  const out = [];
  let i = 0;
  while (i < lines.length) {
    const line = lines[i];
    if (isBlank(line)) {
      ++i;
      continue;
    }
    const fence = kFence.exec(line);
    if (fence) {
      const marker = fence[1];
      const fenceIndent = indentOf(line);
      const code = [];
      ++i;
      while (i < lines.length && !new RegExp(`^ {0,3}${marker[0]}{${marker.length},}\\s*$`).test(lines[i])) {
        code.push(stripIndent(lines[i], fenceIndent));
        ++i;
      }
      ++i;
      const lang = fence[2] ? ` class="language-${escapeHtml(fence[2])}"` : '';
      out.push(`<pre><code${lang}>${escapeHtml(code.join('\n'))}</code></pre>`);
      continue;
    }
    const anchor = kAnchor.exec(line);
    if (anchor) {
      out.push(`<a id="${escapeHtml(anchor[1])}"></a>`);
      ++i;
      continue;
    }
    const heading = kHeading.exec(line);
    if (heading) {
      const level = heading[1].length;
      out.push(`<h${level}>${renderInline(heading[2] ?? '')}</h${level}>`);
      ++i;
      continue;
    }
    if (kRule.test(line)) {
      out.push('<hr>');
      ++i;
      continue;
    }
    if (kQuote.test(line)) {
      const quoted = [];
      while (i < lines.length && !isBlank(lines[i]) && (kQuote.test(lines[i]) || !startsBlock(lines[i], lines[i + 1]))) {
        quoted.push(lines[i].replace(kQuote, ''));
        ++i;
      }
      out.push(`<blockquote>${renderBlocks(quoted)}</blockquote>`);
      continue;
    }
    if (kListItem.test(line)) {
      const list = renderList(lines, i);
      out.push(list.html);
      i = list.next;
      continue;
    }
    if (line.includes('|') && i + 1 < lines.length && kTableSeparator.test(lines[i + 1]) && lines[i + 1].includes('-')) {
      const aligns = splitRow(lines[i + 1]).map((c) => {
        const left = c.startsWith(':');
        const right = c.endsWith(':');
        return left && right ? 'center' : right ? 'right' : left ? 'left' : '';
      });
      const rows = [splitRow(line)];
      i += 2;
      while (i < lines.length && !isBlank(lines[i]) && lines[i].includes('|')) {
        rows.push(splitRow(lines[i]));
        ++i;
      }
      out.push(renderTable(rows, aligns));
      continue;
    }
    if (indentOf(line) >= 4 && !tight) {
      const code = [];
      while (i < lines.length && (isBlank(lines[i]) || indentOf(lines[i]) >= 4)) {
        code.push(stripIndent(lines[i], 4));
        ++i;
      }
      while (code.length && isBlank(code[code.length - 1])) code.pop();
      out.push(`<pre><code>${escapeHtml(code.join('\n'))}</code></pre>`);
      continue;
    }
    const para = [line.trim()];
    ++i;
    while (i < lines.length && !isBlank(lines[i]) && !startsBlock(lines[i], lines[i + 1])) {
      para.push(lines[i].replace(/^\s+/, ''));
      ++i;
    }
    const html = renderInline(para.join('\n').replace(/[ \t]+$/, ''));
    out.push(tight ? html : `<p>${html}</p>`);
  }
  return out.join('\n');
}

export function renderMarkdown(text) {
  const lines = String(text ?? '').replace(/\r\n?/g, '\n').split('\n');
  return renderBlocks(lines);
}
