// Where a browser page draws the game's tiles: on Web Workers beside the
// page's thread when the page is cross-origin isolated, on the page's thread
// alone when it is not (its Web Workers cannot share the program's memory
// there). The game plays the book to a fill and a capture either way, with
// the same picture.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openBrowser, runPage, serve } from './browser.mjs';
import { largestDifference, readPng } from './png.mjs';

const DRAWN = /^info: \[Web\] (\d+) threads drew the tiles, (\d+) tiles on Web Workers$/;

// Plays the book to a capture on a page served with or without isolation.
async function playBook(isolation) {
  const server = await serve(undefined, { isolation });
  const browser = await openBrowser();
  try {
    const page = await browser.context.newPage();
    const run = await runPage(page, `${server.url}index.html?script=scripts/book_capture.json&size=1024x768`);
    assert.equal(run.code, 0, run.log.join('\n'));
    assert.ok(run.log.includes('info: [PaintingStateCapture] Saved image to gallery Successfully!'));
    const drawn = run.log.map((l) => DRAWN.exec(l)).find(Boolean);
    assert.ok(drawn, 'no line saying where the tiles were drawn');
    const state = await page.evaluate(() => ({
      isolated: self.crossOriginIsolated,
      cores: navigator.hardwareConcurrency,
      workers: Module.PThread.runningWorkers.length,
    }));
    return { ...state, threads: Number(drawn[1]), onWorkers: Number(drawn[2]),
      filled: readPng(path.join(server.uploads, 'filled.png')) };
  } finally {
    await browser.close();
    server.stop();
  }
}

test('tiles are drawn on Web Workers when the page is cross-origin isolated, on its thread otherwise', async () => {
  const isolated = await playBook(true);
  assert.equal(isolated.isolated, true);
  assert.equal(isolated.threads, isolated.cores, 'a thread per core');
  assert.ok(isolated.workers >= isolated.threads - 1, `${isolated.workers} threads running on Web Workers`);
  if (isolated.threads > 1) assert.ok(isolated.onWorkers > 0, 'the workers drew no tile');

  const alone = await playBook(false);
  assert.equal(alone.isolated, false);
  assert.equal(alone.threads, 1);
  assert.equal(alone.onWorkers, 0);
  assert.equal(alone.workers, 0, 'no thread was started');
  assert.equal(largestDifference(alone.filled, isolated.filled), 0, 'the picture differs between the two');
  console.log(`# ${isolated.cores} cores: ${isolated.threads} threads drew the tiles (${isolated.onWorkers} on Web Workers) ` +
    'on the isolated page, 1 on the other');
});
