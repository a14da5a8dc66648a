// Runs the frame benchmark built for the browser (scripts/web --bench) in
// headless chromium and prints its table as the program writes it:
//   node tests/web/bench.mjs SITE [benchmark arguments...]
// Without arguments it times every case at 1024x768 and 2048x1536. The
// tile workers are one, as on the desktop pinned to one core
// (MARROWFEN_RENDER_THREADS in the environment changes that);
// MARROWFEN_FRAMES_TRACE and MARROWFEN_DISABLE_SIMD reach the program too.
import { openBrowser, serve } from './browser.mjs';

const [site, ...given] = process.argv.slice(2);
if (!site) {
  console.error('usage: node tests/web/bench.mjs SITE [benchmark arguments...]');
  process.exit(2);
}
const args = given.length ? given : ['--benchmark_filter=/(1024x768|2048x1536)/'];
const query = new URLSearchParams();
for (const a of args) query.append('arg', a);
query.append('env', 'MARROWFEN_RENDER_THREADS=' + (process.env.MARROWFEN_RENDER_THREADS || '1'));
// The benchmark's own switches, as on the desktop.
for (const name of ['MARROWFEN_FRAMES_TRACE', 'MARROWFEN_DISABLE_SIMD'])
  if (process.env[name]) query.append('env', name + '=' + process.env[name]);

const server = await serve(site);
const browser = await openBrowser();
let code = 1;
try {
  const page = await browser.context.newPage();
  let exited = false;
  const finished = new Promise((resolve) => {
    page.on('console', (message) => {
      const text = message.text();
      console.log(text);
      const m = /^\[Program\] Exit (\d+)/.exec(text);
      if (m) {
        exited = true;
        resolve(Number(m[1]));
      }
    });
    // The runtime ends an exited program by throwing its exit status.
    page.on('pageerror', (error) => {
      if (exited) return;
      console.log('[page error] ' + error.message);
      resolve(1);
    });
  });
  await page.goto(server.url + 'index.html?' + query);
  code = await finished;
} finally {
  await browser.close();
  server.stop();
}
process.exit(code);
