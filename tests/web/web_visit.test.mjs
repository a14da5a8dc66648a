// A visit to the browser build as a family's tablet makes it, each in a
// browser of its own: what the first visit downloads, sound that starts with
// the first touch, and a tab closed while a picture is being saved.
//
//   node --test tests/web/      (after scripts/web; scripts/test runs it)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, serve } from './browser.mjs';

const MB = 1e6;
let server;

before(async () => {
  server = await serve();
});
after(() => server?.stop());

// Resolves with the time of the page's first frame.
function firstFrame(page) {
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

test('a first visit downloads less than 15 MB, the service worker\'s copy for offline play included', async () => {
  const browser = await openBrowser();
  try {
    const page = await browser.context.newPage();
    const from = server.sent.length;
    const shown = firstFrame(page);
    await page.goto(server.url + 'index.html');
    await shown;
    await page.evaluate(() => navigator.serviceWorker.ready);
    // What the worker and the page still fetch once the game shows.
    await page.waitForTimeout(1500);
    const files = server.sent.slice(from);
    const total = files.reduce((sum, f) => sum + f.bytes, 0);
    const big = files.filter((f) => f.bytes > 100000).map((f) => `${f.path} ${(f.bytes / MB).toFixed(2)} MB ${f.encoding}`);
    console.log(`first visit: ${(total / MB).toFixed(2)} MB in ${files.length} responses (${big.join(', ')})`);
    for (const name of ['/marrowfen.wasm', '/marrowfen.data'])
      assert.ok(files.some((f) => f.path === name), name + ' is among the files sent');
    assert.ok(total < 15 * MB, `the first visit downloads ${total} bytes`);
  } finally {
    await browser.close();
  }
});
