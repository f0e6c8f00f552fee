// The page around the game: sizes the canvas to a 4:3 place (whole
// multiples of 320 x 240 where they fit), keeps its pixels equal to the
// screen's, and says so clearly if the game cannot load (page-start.js loads
// it, with the progress bar).
'use strict';

const stage = document.getElementById('stage');
const canvas = document.getElementById('screen');
const loading = document.getElementById('loading');
const statusLine = document.getElementById('status');
const progress = document.getElementById('progress');

function failed(text) {
  loading.classList.remove('hidden');
  loading.classList.add('failed');
  statusLine.textContent = text;
  progress.hidden = true;
}

// What went wrong, in a player's words: which of the game's files did not
// arrive, or the browser's own message without emscripten's advice to
// developers.
function reason(what) {
  const text = String(what || '');
  if (/fetching of the wasm failed|wasm/i.test(text) && /fail|abort/i.test(text)) return 'vellmor.wasm did not load';
  const file = /(vellmor\.(?:data|wasm|js))/.exec(text);
  if (/not found|network|missing/i.test(text) && file) return file[1] + ' did not load';
  return text.replace(/\s*Build with -s ASSERTIONS=1 for more info\.?/g, '').replace(/^(Uncaught )?(RuntimeError: )?/, '');
}

// The largest 4:3 place that fits: a whole multiple of 320 x 240 when one
// fits, otherwise whatever fits.
function layOut() {
  const full = document.fullscreenElement === stage;
  const roomWide = full ? window.innerWidth : Math.min(window.innerWidth - 32, 1280);
  const roomHigh = full ? window.innerHeight : window.innerHeight - 120;
  let width = Math.min(roomWide, roomHigh * 4 / 3);
  const whole = Math.floor(width / 320);
  if (whole >= 1) width = whole * 320;
  width = Math.max(Math.floor(width), 160);
  const height = Math.round(width * 3 / 4);
  canvas.style.width = width + 'px';
  canvas.style.height = height + 'px';
  if (!full) {
    stage.style.width = width + 'px';
    stage.style.height = height + 'px';
  }
  // The canvas's own pixels are the screen's: the game scales into them.
  const ratio = Math.min(window.devicePixelRatio || 1, 2);
  canvas.width = Math.round(width * ratio);
  canvas.height = Math.round(height * ratio);
}
window.addEventListener('resize', layOut);
document.addEventListener('fullscreenchange', layOut);
layOut();

document.getElementById('fullscreen').addEventListener('click', () => {
  if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  canvas.focus();
});
canvas.addEventListener('contextmenu', (event) => event.preventDefault());

// The game's options, from the page's address: ?seed=N&script=TEXT (tests).
const query = new URLSearchParams(window.location.search);
const gameArguments = [];
if (query.has('seed')) gameArguments.push('--seed', query.get('seed'));
if (query.has('script')) gameArguments.push('--script', '/script.txt');

var Module = {
  canvas,
  arguments: gameArguments,
  preRun: [() => {
    if (query.has('script')) Module.FS.writeFile('/script.txt', query.get('script'));
  }],
  vellmorShown() {
    loading.classList.add('hidden');
    canvas.focus();
  },
  vellmorEnded() {
    failed('The game has ended. Reload the page to play again.');
    loading.classList.remove('failed');
  },
  onAbort(what) {
    failed('The game could not start: ' + reason(what) + '. Reload the page to try again.');
  },
  printErr(text) {
    console.error(text);
  },
};
window.Module = Module;

// A file that does not arrive, or the game failing as it starts.
window.addEventListener('error', (event) => {
  if (event.target && event.target.tagName === 'SCRIPT')
    failed('The game could not load: ' + reason(event.target.src + ' missing') + '. Reload the page to try again.');
  else if (!loading.classList.contains('hidden'))
    failed('The game could not load: ' + reason(event.message) + '. Reload the page to try again.');
}, true);
