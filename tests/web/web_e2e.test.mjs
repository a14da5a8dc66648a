// The browser build end to end in headless chromium: the same scripts as
// the desktop's headless runs, the same pictures at 1024x768 and 2048x1536
// (compared with the desktop program's, when MARROWFEN_PROGRAM names it), a picture that survives a
// reload, the map to a rescue with its video, the browser's language, and two
// fingers on the page at once.
//
//   node --test tests/web/      (after scripts/web; scripts/test runs it)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { firstFrame, openBrowser, runPage, serve } from './browser.mjs';
import { largestDifference, readPng, shareNear } from './png.mjs';

const HERE = path.dirname(new URL(import.meta.url).pathname);
const ORANGE = [0xfe, 0x99, 0x23];
let server, browser;

before(async () => {
  server = await serve();
  browser = await openBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

const scriptUrl = (name, extra = '', size = '1024x768') =>
  `${server.url}index.html?script=scripts/${name}&size=${size}${extra}`;
const upload = (name) => path.join(server.uploads, name);

// The desktop program's screenshots of the same script at `size` (with
// `env` added to its environment), or none without it.
function desktopShots(script, names, env = {}, size = '1024x768') {
  const program = process.env.MARROWFEN_PROGRAM;
  if (!program || !existsSync(program)) return null;
  const dir = mkdtempSync(path.join(tmpdir(), 'marrowfen-desktop-'));
  try {
    execFileSync(program, ['--headless', '--size', size, '--data-dir', path.join(dir, 'data'), '--script',
      path.join(HERE, 'scripts', script)], { cwd: dir, stdio: 'ignore', env: { ...process.env, ...env } });
    return Object.fromEntries(names.map((n) => [n, readPng(path.join(dir, n))]));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test('title to the book, a fill and a capture, pictures as on the desktop; a reload keeps the picture', async () => {
  const page = await browser.context.newPage();
  try {
    const run = await runPage(page, scriptUrl('book_capture.json'));
    assert.equal(run.code, 0, run.log.join('\n'));
    assert.ok(run.log.includes('info: [PaintingStateCapture] Saved image to gallery Successfully!'));
    const filled = readPng(upload('filled.png'));
    assert.equal(filled.width, 1024);
    assert.ok(shareNear(filled, 360, 230, 80, 80, ORANGE) > 0.5, 'the ladybird\'s back is orange');
    const desktop = desktopShots('book_capture.json', ['filled.png', 'book.png']);
    if (desktop) {
      for (const name of ['filled.png', 'book.png'])
        assert.ok(largestDifference(readPng(upload(name)), desktop[name]) <= 2, name + ' differs from the desktop\'s');
    }

    // A new load of the page: the picture comes back from the browser's storage.
    const again = await runPage(page, scriptUrl('pictures_after_reload.json'));
    assert.equal(again.code, 0, again.log.join('\n'));
    const pictures = readPng(upload('pictures.png'));
    assert.ok(shareNear(pictures, 0, 0, 1024, 768, ORANGE) > 0.005, 'the orange picture is in My pictures');
  } finally {
    await page.close();
  }
});

test('on a tablet-sized screen the same script gives the desktop\'s pictures', async () => {
  // A browser of its own: the first test's picture, kept in this browser's
  // storage, would open on the page.
  const fresh = await openBrowser();
  const page = await fresh.context.newPage();
  try {
    const run = await runPage(page, scriptUrl('book_capture.json', '', '2048x1536'));
    assert.equal(run.code, 0, run.log.join('\n'));
    const filled = readPng(upload('filled.png'));
    assert.equal(filled.width, 2048);
    const desktop = desktopShots('book_capture.json', ['filled.png', 'book.png'], {}, '2048x1536');
    if (desktop) {
      for (const name of ['filled.png', 'book.png'])
        assert.ok(largestDifference(readPng(upload(name)), desktop[name]) <= 2, name + ' differs from the desktop\'s');
    }
  } finally {
    await fresh.close();
  }
});

test('the map to a rescue: the friend\'s page captured, back on the map their video plays', async () => {
  const page = await browser.context.newPage();
  try {
    const run = await runPage(page, scriptUrl('map_rescue.json'));
    assert.equal(run.code, 0, run.log.join('\n'));
    assert.ok(run.log.includes('info: [AudioManager] Music held for a video'));
    assert.ok(!run.log.some((l) => l.includes('[VideoPlayer] Cannot play')), 'the video decodes');
  } finally {
    await page.close();
  }
});

test('the page speaks the browser\'s language: the title\'s words in German, as on the desktop', async () => {
  const page = await browser.context.newPage();
  try {
    await page.addInitScript(() => Object.defineProperty(navigator, 'languages', { get: () => ['de-AT', 'en-GB'] }));
    const run = await runPage(page, scriptUrl('title_words.json'));
    assert.equal(run.code, 0, run.log.join('\n'));
    assert.ok(run.log.some((l) => l.startsWith('info: [Language] Languages en ') && l.endsWith('; showing de')),
      run.log.filter((l) => l.includes('[Language]')).join('\n'));
    const desktop = desktopShots('title_words.json', ['title.png'], { LANGUAGE: 'de' });
    const english = desktopShots('title_words.json', ['title.png'], { LANGUAGE: 'en' });
    if (desktop && english) {
      const title = readPng(upload('title.png'));
      // The book button's label: "Malbuch" on both, not the English word.
      const label = { x: 20, y: 700, w: 200, h: 60 };
      assert.ok(largestDifference(title, desktop['title.png'], label) <= 2, 'the label differs from the desktop\'s');
      assert.ok(largestDifference(title, english['title.png'], label) > 100, 'the label is the English one');
    }
  } finally {
    await page.close();
  }
});

test('two fingers at once: the first finger paints its line, the second is ignored', async () => {
  const page = await browser.context.newPage();
  try {
    const log = [];
    const handedOver = new Promise((resolve) => page.on('console', (m) => {
      log.push(m.text());
      if (m.text().includes('Script finished; the page\'s input plays on')) resolve(true);
    }));
    await page.goto(scriptUrl('to_painting.json', '&then=play'));
    const timeout = new Promise((resolve) => setTimeout(() => resolve(false), 120000).unref());
    assert.ok(await Promise.race([handedOver, timeout]), 'the script hands over; the log:\n' + log.join('\n'));
    const before = path.join(server.uploads, 'before.png');
    await page.screenshot({ path: before });
    // Two touches down together, moved together, lifted together.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    const at = (y) => [{ x: 230, y, id: 1 }, { x: 770, y, id: 2 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(170) });
    for (let y = 180; y <= 540; y += 20) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(y) });
      await page.waitForTimeout(16);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    // The painting takes the first finger on the screen, as on the desktop:
    // its line is drawn (the page may be slow to show it on a busy machine)
    // and the second finger's is not.
    const old = readPng(before);
    assert.ok(shareNear(old, 224, 250, 12, 200, ORANGE) < 0.1, 'no line before');
    const shot = path.join(server.uploads, 'two_fingers.png');
    let image;
    for (let tries = 0; tries < 30; ++tries) {
      await page.waitForTimeout(500);
      await page.screenshot({ path: shot });
      image = readPng(shot);
      if (shareNear(image, 224, 250, 12, 200, ORANGE) > 0.5) break;
    }
    assert.ok(shareNear(image, 224, 250, 12, 200, ORANGE) > 0.5, 'the first finger\'s line');
    assert.ok(shareNear(image, 764, 250, 12, 200, ORANGE) < 0.1, 'no line from the second finger');
  } finally {
    await page.close();
  }
});

test('after the first visit the game starts without a network, from the service worker\'s copy, and fills a turned window', async () => {
  const page = await browser.context.newPage();
  try {
    let shown = firstFrame(page);
    await page.goto(server.url + 'index.html');
    const cold = await shown;
    await page.evaluate(() => navigator.serviceWorker.ready);
    await browser.context.setOffline(true);
    shown = firstFrame(page);
    await page.reload();
    const offline = await shown;
    console.log(`# first frame: ${cold} ms on the first visit, ${offline} ms offline from the kept copy`);
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the page is the worker\'s');
    // The tablet turned: the game fills the new window.
    await page.setViewportSize({ width: 600, height: 800 });
    await page.waitForFunction(() => canvas.width === 600 && canvas.height === 800, null, { timeout: 20000 });
  } finally {
    await browser.context.setOffline(false);
    await page.close();
  }
});
