// The page around the game: says so clearly if the game cannot load
// (page-start.js loads it, with the progress bar). The canvas's size and
// place are page-layout.js's, the touch controls page-touch.js's, game
// controllers page-pads.js's.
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
    failed('The game has ended.');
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
