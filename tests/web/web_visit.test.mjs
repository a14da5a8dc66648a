// A visit to the browser build as a family's tablet makes it, each in a
// browser of its own: what the first visit downloads, sound that starts with
// the first touch, and a tab closed while a picture is being saved.
//
//   node --test tests/web/      (after scripts/web; scripts/test runs it)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { firstFrame, openBrowser, runPage, serve } from './browser.mjs';

const MB = 1e6;
let server;

before(async () => {
  server = await serve();
});
after(() => server?.stop());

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

const DATA = '/home/web_user/.local/share/marrowfen';
const captureUrl = () => `${server.url}index.html?script=scripts/book_capture.json&size=1024x768`;

// Every file under the data folder, with what a reader needs to judge it:
// { path, size, whole } (whole: a PNG that ends with its IEND chunk).
function dataFiles(page) {
  return page.evaluate((root) => {
    const out = [];
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const p = dir + '/' + name;
        if (FS.isDir(FS.stat(p).mode)) {
          walk(p);
          continue;
        }
        const bytes = FS.readFile(p);
        const tail = Array.from(bytes.subarray(bytes.length - 8));
        const whole = !p.endsWith('.png') || (bytes[1] === 0x50 && bytes[2] === 0x4e && bytes[3] === 0x47 &&
          String.fromCharCode(...tail.slice(0, 4)) === 'IEND');
        out.push({ path: p, size: bytes.length, whole });
      }
    };
    walk(root);
    return out;
  }, DATA);
}

test('a tab closed while a picture is being saved: the pictures saved before stay whole and listed, the game starts as always', async () => {
  const browser = await openBrowser();
  try {
    // A first picture, saved and kept; then a write that a closed tab cut
    // short, as the browser's storage keeps it: a temporary file, half there.
    const first = await browser.context.newPage();
    const saved = await runPage(first, captureUrl());
    assert.equal(saved.code, 0, saved.log.join('\n'));
    const before = (await dataFiles(first)).filter((f) => f.path.includes('/Pictures/'));
    assert.equal(before.length, 1, JSON.stringify(before));
    const cut = before[0].path.replace(/\.png$/, '-cut.png.tmp-42-7');
    await first.evaluate(async ([from, to]) => {
      FS.writeFile(to, FS.readFile(from).subarray(0, 4000));
      await new Promise((resolve) => FS.syncfs(false, resolve));
    }, [before[0].path, cut]);
    await first.close();

    // The same capture again, the tab closed at moments around its save:
    // as it starts, while its files are written and while they go to the
    // browser's storage.
    for (const delay of [0, 120, 400]) {
      const page = await browser.context.newPage();
      const log = [];
      const closing = new Promise((resolve) => page.on('console', (m) => {
        log.push(m.text());
        if (m.text().includes('[PaintingStateCapture] Saving Image to Camera Roll'))
          setTimeout(() => resolve(page.close().then(() => true)), delay);
      }));
      const timeout = new Promise((resolve) => setTimeout(() => resolve(false), 120000).unref());
      await page.goto(captureUrl());
      assert.ok(await Promise.race([closing, timeout]), 'the capture\'s save starts; the log:\n' + log.join('\n'));
    }

    const page = await browser.context.newPage();
    try {
      const again = await runPage(page, `${server.url}index.html?script=scripts/pictures_after_reload.json&size=1024x768`);
      assert.equal(again.code, 0, again.log.join('\n'));
      assert.deepEqual(again.log.filter((l) => /^(error|warning):/.test(l)), []);
      const after = await dataFiles(page);
      // The cut temporary file is taken away by the next start of the game.
      assert.deepEqual(after.filter((f) => f.path.includes('.tmp-')), [], 'no temporary file is left');
      assert.deepEqual(after.filter((f) => !f.whole), [], 'every picture is whole');
      const pictures = after.filter((f) => f.path.includes('/Pictures/'));
      assert.ok(pictures.some((f) => f.path === before[0].path && f.size === before[0].size), 'the first picture is kept');
      console.log(`after the closed tabs: ${pictures.length} pictures (the first and ${pictures.length - 1} of the three cut short)`);
    } finally {
      await page.close();
    }
  } finally {
    await browser.close();
  }
});

test('sound starts with the first touch: the page\'s audio waits for it, then the game\'s mixer is heard', async () => {
  const browser = await openBrowser();
  try {
    const page = await browser.context.newPage();
    // This headless browser lets any page play at once. A tablet's holds a
    // page's sound until the person has touched it, and the strictest count
    // a touch only once it ends (the events the HTML standard names as
    // activating: keydown, mousedown, a mouse's pointerdown, a finger's
    // pointerup, touchend): the page's audio starts suspended and resume()
    // does nothing until one of those has begun.
    await page.addInitScript(() => {
      let active = false;
      const activate = (e) => {
        // A mouse activates as it goes down, a finger or pen as it lifts.
        if (!e.type.startsWith('pointer') || (e.type === 'pointerdown') === (e.pointerType === 'mouse')) active = true;
      };
      for (const type of ['keydown', 'mousedown', 'pointerdown', 'pointerup', 'touchend'])
        window.addEventListener(type, activate, true);
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        constructor(...args) {
          super(...args);
          if (!active) super.suspend();
        }
        resume() {
          return active ? super.resume() : new Promise(() => {});
        }
      };
    });
    const shown = firstFrame(page);
    await page.goto(server.url + 'index.html');
    await shown;
    const state = () => page.evaluate(() => Module.SDL2?.audioContext?.state);
    await page.waitForTimeout(500);
    assert.equal(await state(), 'suspended', 'no sound before the first touch');

    // One tap of a finger, on the title away from its buttons.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 512, y: 300, id: 1 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 10000 });

    // What the mixer sends to the speakers, read beside them.
    const peak = await page.evaluate(async () => {
      const sdl = Module.SDL2;
      const analyser = sdl.audioContext.createAnalyser();
      sdl.audio.scriptProcessorNode.connect(analyser);
      const samples = new Float32Array(analyser.fftSize);
      let loudest = 0;
      for (let i = 0; i < 200 && loudest < 0.01; ++i) {
        await new Promise((resolve) => setTimeout(resolve, 50));
        analyser.getFloatTimeDomainData(samples);
        for (const v of samples) loudest = Math.max(loudest, Math.abs(v));
      }
      return loudest;
    });
    assert.ok(peak >= 0.01, `the title's music is heard (loudest sample ${peak})`);
  } finally {
    await browser.close();
  }
});
