// Runs the browser build in Debian's chromium (headless, a new profile in a
// temporary folder) against the serving script, and plays scripts in it the
// way `marrowfen --headless --script` does: the page's console is the log,
// and "[Program] Exit N" ends a run.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');

// Chromium from PATH or MARROWFEN_CHROMIUM.
function chromiumPath() {
  if (process.env.MARROWFEN_CHROMIUM) return process.env.MARROWFEN_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (scripts/deps web installs it)');
}

// Starts web/serve.py on a free port; resolves to { url, uploads, sent,
// stop }. sent lists every file the server sent ({ bytes, path, encoding },
// bytes as they went out).
// isolation: false serves without the cross-origin isolation headers.
export async function serve(site = path.join(ROOT, 'build', 'web'), { isolation = true } = {}) {
  const uploads = mkdtempSync(path.join(tmpdir(), 'marrowfen-uploads-'));
  const server = spawn('python3', [path.join(ROOT, 'web', 'serve.py'), '--port', '0', '--root', site,
    '--uploads', uploads, '--scripts', path.join(ROOT, 'tests', 'web', 'scripts'), '--log-bytes',
    ...(isolation ? [] : ['--no-isolation'])],
  { env: { ...process.env, MARROWFEN_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
  const sent = [];
  const url = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      let end;
      while ((end = out.indexOf('\n')) >= 0) {
        const line = out.slice(0, end);
        out = out.slice(end + 1);
        const file = /^serve: sent (\d+) (\S+) (\S+)$/.exec(line);
        if (file) sent.push({ bytes: Number(file[1]), path: file[2], encoding: file[3] });
        const m = /^serve: (http:\/\/\S+)/.exec(line);
        if (m) resolve(m[1]);
      }
    });
    server.on('exit', (code) => reject(new Error('the server stopped (' + code + ')')));
  });
  return {
    url,
    uploads,
    sent,
    stop: () => {
      server.kill();
      // MARROWFEN_WEB_KEEP=1 keeps what the runs sent, to look at.
      if (process.env.MARROWFEN_WEB_KEEP) console.log('# the runs\' files are in ' + uploads);
      else rmSync(uploads, { recursive: true, force: true });
    },
  };
}

// A browser with a profile of its own, started with `extraArgs` besides
// the usual ones; close() removes the profile.
export async function openBrowser(extraArgs = []) {
  const profile = mkdtempSync(path.join(tmpdir(), 'marrowfen-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--disable-quic', ...extraArgs],
    viewport: { width: 1024, height: 768 },
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Loads `url` in `page` and waits for "[Program] Exit N". Resolves to
// { code, log } (log: every console line of the run).
export async function runPage(page, url, timeoutMs = 240000) {
  const log = [];
  let done;
  const finished = new Promise((resolve) => { done = resolve; });
  const onConsole = (message) => {
    const text = message.text();
    log.push(text);
    if (process.env.MARROWFEN_WEB_VERBOSE) console.log('  | ' + text);
    const m = /^\[Program\] Exit (\d+)$/.exec(text);
    if (m) done(Number(m[1]));
  };
  const onError = (error) => log.push('[page error] ' + error.message);
  page.on('console', onConsole);
  page.on('pageerror', onError);
  let timer;
  const timeout = new Promise((resolve) => { timer = setTimeout(() => resolve(null), timeoutMs); });
  try {
    await page.goto(url);
    const code = await Promise.race([finished, timeout]);
    if (code === null) throw new Error('no "[Program] Exit" within ' + timeoutMs / 1000 + ' s; the log:\n' + log.join('\n'));
    return { code, log };
  } finally {
    clearTimeout(timer);
    page.off('console', onConsole);
    page.off('pageerror', onError);
  }
}

// Resolves with the time of the page's first frame.
export function firstFrame(page) {
  return new Promise((resolve) => {
    const listen = (m) => {
      const found = /^\[Web\] First frame (\d+) ms/.exec(m.text());
      if (found) {
        page.off('console', listen);
        resolve(Number(found[1]));
      }
    };
    page.on('console', listen);
  });
}
