// The page around the game: starts the program (marrowfen.js) with the
// arguments the address asks for, keeps the home folder (progress, settings,
// canvases, pictures) in the browser's storage, shows the frames and the
// download's progress.
//
//   index.html                        the game
//   index.html?script=URL&size=WxH    plays a script as --headless --script
//                                     does; the log goes to the console and
//                                     the run ends with "[Program] Exit N"
//   ...&then=play                     the page's input plays on after the script
//   ...&simd=0                        the pixel loops take their portable rows
//                                     (MARROWFEN_DISABLE_SIMD)
'use strict';
(function() {
const params = new URLSearchParams(location.search);
const loading = document.getElementById('loading');
const message = document.getElementById('message');
const fill = document.getElementById('fill');
const canvas = document.getElementById('canvas');
const HOME = '/home/web_user';
const RUN = '/run';

function fail(text) {
  message.textContent = text;
  document.getElementById('bar').style.display = 'none';
  loading.classList.remove('hidden');
  console.log('[Web] ' + text);
}
if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
  fail('This browser cannot run Marrowfen: it has no WebAssembly. Please open the game in a current browser.');
  return;
}
const script = params.get('script');
// Kept for offline play (not for scripted runs, which test the build as served).
if ('serviceWorker' in navigator && !script) navigator.serviceWorker.register('service_worker.js');
// The program is built for WebAssembly SIMD128: a browser without it would
// refuse the whole program, so it is told here (a probe module of one v128.const).
const SIMD_PROBE = new Uint8Array([
  0,  97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 22, 1,
  20, 0,  253, 12,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0,   0, 0, 0, 0, 0,  11
]);
if (!WebAssembly.validate(SIMD_PROBE)) {
  fail('This browser cannot run Marrowfen: its WebAssembly has no SIMD. Please open the game in a current browser.');
  return;
}
// The program's threads run on Web Workers, which share its memory only on a
// cross-origin isolated page.
const isolated = self.crossOriginIsolated === true;
if (!isolated && 'serviceWorker' in navigator && !script && !sessionStorage.getItem('marrowfen-reloaded')) {
  // The service worker adds the isolation headers a host may not send: once
  // it runs, one reload brings them.
  sessionStorage.setItem('marrowfen-reloaded', '1');
  navigator.serviceWorker.ready.then(() => location.reload());
  return;
}
if (!isolated) {
  // Elsewhere the program starts no threads and does all its work on the
  // page's thread. Its memory is still shared WebAssembly memory, which
  // Chromium makes on any page; the runtime knows it by this name.
  let shared = null;
  try {
    shared = new WebAssembly.Memory({initial: 1, maximum: 1, shared: true}).buffer.constructor;
  } catch (e) {
    shared = null;
  }
  if (!shared) {
    fail('Marrowfen needs a page served with cross-origin isolation in this browser (scripts/web --serve does that).');
    return;
  }
  if (typeof SharedArrayBuffer === 'undefined') self.SharedArrayBuffer = shared;
  console.log('[Web] The page is not cross-origin isolated: the game runs on the page\'s thread alone');
}

// Without isolation the runtime has no Web Workers to start (the pool's size
// is 0 there, see cmake/web.cmake) and would wait for them for ever: the page
// instantiates the program itself and tells the runtime it may go on.
function instantiateAlone(imports, receive) {
  const url = 'marrowfen.wasm';
  const compiled = WebAssembly.instantiateStreaming ?
      WebAssembly.instantiateStreaming(fetch(url, {credentials: 'same-origin'}), imports) :
      fetch(url).then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.instantiate(bytes, imports));
  compiled
      .then((result) => {
        receive(result.instance, result.module);
        removeRunDependency('wasm-instantiate');
      })
      .catch((e) => {
        console.log('[Web] Cannot start the program: ' + e);
        fail('The game could not be loaded. Please reload the page.');
      });
  return {};
}

// The program's arguments, as on the command line.
const args = ['--content', '/content'];
if (script) {
  args.push('--headless', '--script', RUN + '/script.json');
  args.push('--size', params.get('size') || '1024x768');
} else if (params.get('size')) {
  args.push('--size', params.get('size'));
}
for (const name of ['scene', 'seed', 'frames']) {
  if (params.get(name)) args.push('--' + name, params.get(name));
}

// Writing the file system through to the browser's storage: batched after
// writes, at once when the page is hidden or closed. A write that arrives
// while one is running runs after it.
let syncing = null;
let again = false;
let timer = 0;
function persist() {
  if (typeof FS === 'undefined' || !Module.marrowfenMounted) return Promise.resolve();
  if (syncing) {
    again = true;
    return syncing;
  }
  // A file the program's workers remove while the copy runs (a finished
  // temporary file) fails that pass; the next one finds the folder settled.
  const attempt = (left) => new Promise((resolve) => {
    FS.syncfs(false, (err) => {
      if (!err) return resolve();
      if (left > 0) return setTimeout(() => attempt(left - 1).then(resolve), 200);
      console.log('[Web] Could not write to the browser\'s storage: ' + err);
      resolve();
    });
  });
  syncing = attempt(3).then(() => {
    syncing = null;
    if (again) {
      again = false;
      return persist();
    }
  });
  return syncing;
}
addEventListener('pagehide', persist);
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') persist();
});

// Browsers hold sound until the first touch or key. Some let it start only
// from the end of a touch (a finger's pointerup, touchend), others already
// as it begins: sound is asked for at both.
function startSound() {
  const sdl = Module.SDL2;
  if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
}
for (const type of ['pointerdown', 'pointerup', 'touchstart', 'touchend', 'mousedown', 'keydown'])
  addEventListener(type, startSound, true);

let context2d = null;
let image = null;
let firstFrame = true;
window.Module = {
  canvas: canvas,
  instantiateWasm: isolated ? undefined : instantiateAlone,
  arguments: args,
  print: (text) => console.log(text),
  printErr: (text) => console.log(text),
  setStatus: (text) => {
    // "Downloading data... (done/total)" while the content comes. With a
    // compressed download the browser may count the bytes it unpacked
    // against the compressed total: the bar stops full.
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m) fill.style.width = Math.min(100, 100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
  },
  preRun: [() => {
    // then=play: a finished script hands the game over to the page's input.
    if (params.get('then') === 'play') ENV.MARROWFEN_WEB_THEN_PLAY = '1';
    if (params.get('simd') === '0') ENV.MARROWFEN_DISABLE_SIMD = '1';
    // The browser's languages, first choice first ("de-AT" -> "de_AT"), as
    // LANGUAGE lists them: the game shows the first it has words for.
    if (navigator.languages && navigator.languages.length)
      ENV.LANGUAGE = navigator.languages.map((l) => l.replace('-', '_')).join(':');
    FS.mkdirTree(RUN);
    FS.chdir(RUN);
    FS.mkdirTree(HOME);
    FS.mount(IDBFS, {}, HOME);
    addRunDependency('storage');
    FS.syncfs(true, (err) => {
      if (err) console.log('[Web] Could not read the browser\'s storage: ' + err);
      Module.marrowfenMounted = true;
      removeRunDependency('storage');
    });
    if (script) {
      addRunDependency('script');
      fetch(new URL(script, location.href))
          .then((r) => {
            if (!r.ok) throw new Error('HTTP ' + r.status);
            return r.text();
          })
          .then((text) => {
            FS.writeFile(RUN + '/script.json', text);
            removeRunDependency('script');
          })
          .catch((e) => {
            console.log('[Web] Cannot fetch the script ' + script + ': ' + e.message);
            console.log('[Program] Exit 2');
          });
    }
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
  }],
  marrowfenPresent(heap, at, width, height, from, to, whole) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      context2d = null;
    }
    if (!context2d) context2d = canvas.getContext('2d');
    if (!image || image.width !== width || image.height !== height) {
      image = context2d.createImageData(width, height);
      whole = true;
    }
    if (whole) {
      from = 0;
      to = height;
    }
    if (from >= to) return;
    const row = width * 4;
    image.data.set(heap.subarray(at + from * row, at + to * row), from * row);
    context2d.putImageData(image, 0, 0, 0, from, width, to - from);
    if (firstFrame) {
      firstFrame = false;
      loading.classList.add('hidden');
      console.log('[Web] First frame ' + Math.round(performance.now()) + ' ms after the page opened');
    }
  },
  marrowfenPostFile(path) {
    if (!script) return;
    const request = new XMLHttpRequest();
    request.open('POST', 'upload?name=' + encodeURIComponent(path), false);
    try {
      request.send(FS.readFile(path));
    } catch (e) {
      console.log('[Web] Could not send ' + path + ': ' + e.message);
    }
  },
  // My pictures' "Keep": the picture shared where the browser can share
  // files (tablets), else downloaded.
  marrowfenOfferPicture(path) {
    const name = path.split('/').pop();
    const file = new File([FS.readFile(path)], name, {type: 'image/png'});
    if (navigator.canShare && navigator.canShare({files: [file]})) {
      navigator.share({files: [file], title: 'Marrowfen'}).catch(() => {});
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  },
  marrowfenExit(code) {
    persist().then(() => console.log('[Program] Exit ' + code));
  },
  marrowfenDataWritten() {
    if (timer) return;
    timer = setTimeout(() => {
      timer = 0;
      persist();
    }, 250);
  },
};

const program = document.createElement('script');
program.src = 'marrowfen.js';
program.onerror = () => fail('The game could not be loaded. Please reload the page.');
document.body.appendChild(program);
})();
