// security_test.mjs - the web driver's access rules, with raw HTTP requests (node's http module sets
// any Host header and sends paths unchanged): the session token, the Host header, the inputs that
// need the header, and paths outside the web folder. The page itself must not see the token cookie.
//
// usage: node security_test.mjs BRIMLO EXAMPLES_DIR WORK_DIR

import http from 'node:http';

import { check, copyExample, testArguments, withSession } from './browser_session.mjs';

const { brimlo, examples, work } = testArguments();
const plan = copyExample(examples, work);

function request(port, { method = 'GET', path, headers = {}, body, setHost = true }) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, method, path, headers, setHost }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (chunk) => {
        text += chunk;
      });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: text }));
    });
    req.on('error', reject);
    if (body !== undefined) req.write(body);
    req.end();
  });
}

await withSession({ brimlo, work, args: [plan], name: 'security_test' }, async ({ host, page }) => {
  const { port, token } = host;
  const local = `127.0.0.1:${port}`;
  const good = { Host: local, 'X-Brimlo-Token': token };
  const wrong = token.replace(/./, (c) => (c === '0' ? '1' : '0'));
  const cookie = `brimlo_token=${token}`;
  const stratmap = JSON.stringify({ type: 'command', text: 'STRATMAP' });

  // The good ways in, so that a refusal below is the rule's and not a broken server's.
  const welcome = await request(port, { path: `/?token=${token}`, headers: { Host: local } });
  check('GET /?token=T is the page', welcome.status === 200 && /<html/i.test(welcome.body), `${welcome.status}`);
  const setCookie = (welcome.headers['set-cookie'] ?? []).join('; ');
  check('the page sets the token cookie', setCookie.includes(cookie), setCookie);
  check('the cookie is HttpOnly and SameSite=Strict', /HttpOnly/i.test(setCookie) && /SameSite=Strict/i.test(setCookie), setCookie);
  for (const [what, options] of [
    ['state with the header', { path: '/api/state', headers: good }],
    ['state with the cookie', { path: '/api/state', headers: { Host: local, Cookie: cookie } }],
    ['state with the token parameter', { path: `/api/state?token=${token}`, headers: { Host: local } }],
    ['state by the name localhost', { path: '/api/state', headers: { ...good, Host: `localhost:${port}` } }],
  ]) {
    const res = await request(port, options);
    check(what, res.status === 200 && typeof JSON.parse(res.body).version === 'number', `${res.status} ${res.body.slice(0, 200)}`);
  }

  // Refused: no token, a wrong one, a POST without the header, another Host.
  const refused = [
    ['state without a token', { path: '/api/state', headers: { Host: local } }],
    ['the page without a token', { path: '/', headers: { Host: local } }],
    ['a script without a token', { path: '/app.js', headers: { Host: local } }],
    ['the drawing without a token', { path: '/api/drawing', headers: { Host: local } }],
    ['state with a wrong token', { path: `/api/state?token=${wrong}`, headers: { Host: local } }],
    ['state with a wrong header', { path: '/api/state', headers: { Host: local, 'X-Brimlo-Token': wrong } }],
    ['state with a wrong cookie', { path: '/api/state', headers: { Host: local, Cookie: `brimlo_token=${wrong}` } }],
    ['input with only the cookie', { method: 'POST', path: '/api/input', headers: { Host: local, Cookie: cookie, 'Content-Type': 'application/json' }, body: stratmap }],
    ['input with only the token parameter', { method: 'POST', path: `/api/input?token=${token}`, headers: { Host: local, 'Content-Type': 'application/json' }, body: stratmap }],
    ['state for another host', { path: '/api/state', headers: { ...good, Host: `evil.example:${port}` } }],
    ['the page for another host', { path: `/?token=${token}`, headers: { Host: `evil.example:${port}` } }],
    ['input for another host', { method: 'POST', path: '/api/input', headers: { ...good, Host: `evil.example:${port}`, 'Content-Type': 'application/json' }, body: stratmap }],
    ['state for another port', { path: '/api/state', headers: { ...good, Host: `127.0.0.1:${port + 1}` } }],
    ['state without a Host header', { path: '/api/state', headers: { 'X-Brimlo-Token': token }, setHost: false }],
  ];
  for (const [what, options] of refused) {
    const res = await request(port, options);
    check(`${what} is refused`, res.status === 403, `${res.status} ${res.body.slice(0, 200)}`);
  }

  // None of the refused inputs reached the host: no dialog opened, the command line never saw them.
  // A good input afterwards does, so the state is not simply slow to show it.
  const state = JSON.parse((await request(port, { path: '/api/state', headers: good })).body);
  check('refused inputs did nothing', state.dialogs.length === 0 && !state.output.some((l) => l.includes('STRATMAP')),
    JSON.stringify({ dialogs: state.dialogs.length, output: state.output }));
  const posted = await request(port, { method: 'POST', path: '/api/input', headers: { ...good, 'Content-Type': 'application/json' }, body: stratmap });
  check('an input with the header is queued', posted.status === 200 && JSON.parse(posted.body).ok === true, `${posted.status} ${posted.body}`);
  let version = state.version;
  for (;;) {
    const next = JSON.parse((await request(port, { path: `/api/state?since=${version}`, headers: good })).body);
    if (next.dialogs.some((d) => d.name === 'BmStratmap')) break;
    check('the good input opens the dialog', next.version !== version, 'the state stayed the same for 20 s');
    version = next.version;
  }
  const malformed = await request(port, { method: 'POST', path: '/api/input', headers: { ...good, 'Content-Type': 'application/json' }, body: '{"text":' });
  check('a malformed input is a 400 with an error', malformed.status === 400 && typeof JSON.parse(malformed.body).error === 'string', `${malformed.status} ${malformed.body}`);

  // Only the web folder's own files: nothing above it, however the path is spelt, and nothing of the
  // folder brimlo runs in (the drawing). The server may call a path that climbs out a bad request.
  const readme = 'Stratmap and the Brimlo host';
  for (const path of ['/../README.md', '/%2e%2e/README.md', '/%2e%2e/x', '/..%2fREADME.md', '/%2e%2e%2fREADME.md',
    '/web/../../README.md', '/./../README.md', '//etc/passwd', '/%2fetc%2fpasswd', '/..%5cREADME.md', '/plan.dxf']) {
    const res = await request(port, { path, headers: good });
    check(`${path} is not served`, (res.status === 404 || res.status === 400) && !res.body.includes(readme) && !res.body.includes('root:'),
      `${res.status} ${res.body.slice(0, 120)}`);
  }
  const script = await request(port, { path: '/app.js', headers: good });
  check('a file of the web folder is served', script.status === 200 && /javascript/.test(script.headers['content-type'] ?? ''),
    `${script.status} ${script.headers['content-type']}`);
  const listing = await request(port, { path: '/api/files?dir=/', headers: good });
  check('no folder listing without an open file dialog', listing.status === 409, `${listing.status} ${listing.body.slice(0, 120)}`);

  // The page got the cookie, but its scripts cannot read it.
  const cookies = await page.context().cookies(host.origin);
  check('the browser holds the token cookie', cookies.some((c) => c.name === 'brimlo_token' && c.httpOnly), JSON.stringify(cookies));
  const visible = await page.evaluate(() => document.cookie);
  check('the page cannot read the token cookie', !visible.includes(token), visible);
});
