// The SIMD128 rows give the portable rows' bytes in the browser: the
// program of tests/web/simd_rows (built by scripts/web) runs every vector
// row against its portable twin on its table of cases and prints a summary.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openBrowser, serve } from './browser.mjs';

const SITE = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..', 'build', 'web-simd-rows');
let server, browser;

before(async () => {
  server = await serve(SITE);
  browser = await openBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

test('every SIMD128 row gives the portable row\'s bytes', async () => {
  const page = await browser.context.newPage();
  try {
    const log = [];
    const summary = new Promise((resolve) => page.on('console', (m) => {
      log.push(m.text());
      const found = /^\[SimdRows\] (\d+) cases, (\d+) differ \(vector rows: (\w+)\)$/.exec(m.text());
      if (found) console.log('# ' + m.text());
      if (found) resolve({ cases: Number(found[1]), differ: Number(found[2]), rows: found[3] });
    }));
    page.on('pageerror', (e) => log.push('[page error] ' + e.message));
    await page.goto(server.url + 'index.html');
    const timeout = new Promise((resolve) => setTimeout(() => resolve(null), 60000).unref());
    const result = await Promise.race([summary, timeout]);
    assert.ok(result, 'no summary line; the log:\n' + log.join('\n'));
    assert.equal(result.rows, 'SIMD128', 'the program ran without its vector rows');
    assert.equal(result.differ, 0, log.filter((l) => l.includes('differs')).slice(0, 20).join('\n'));
    assert.ok(result.cases > 0);
  } finally {
    await page.close();
  }
});
