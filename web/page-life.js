// The page's life around the game: the game plays again without reloading
// the page, one tab at a time holds the game (another may take it over), a
// page out of sight or without the focus lets go of the keys and holds the
// game's clock, leaving a game with unsaved changes asks first, and
// recordings are watched (?replay=<address>, or a file chosen or dropped)
// and made (?record, or Play again and record it) in the page.
'use strict';

const pageLife = (() => {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const loading = document.getElementById('loading');
  const statusLine = document.getElementById('status');
  const query = new URLSearchParams(window.location.search);

  const noGame = 0, unsaved = 1;
  const life = {
    ready: false,       // the runtime is there: the game's functions may be called
    running: false,     // a run of the program has started and not ended
    progress: noGame,   // what the game says of the game in play
    afterStop: null,    // what follows the end of a run the page stopped
    recording: null,    // the finished recording of the last run, in the page's files
    verdict: null,      // how the last replay ended
    stackTop: 0,        // the stack as it was before the first run
  };
  const seedArguments = query.has('seed') ? ['--seed', query.get('seed')] : [];
  const replayFile = '/replay.rec', recordFile = '/recording.rec', finalStateFile = '/replay-final.sav';

  // ---- a line of news under the game, and a question with two answers ----
  const note = document.getElementById('files-note');
  const question = document.getElementById('files-question');
  function say(text) {
    note.textContent = text;
  }
  // Resolves true for the first answer; the two buttons say what each does.
  function ask(text, yes, no) {
    const [words, yesButton, noButton] = question.children;
    words.textContent = text;
    yesButton.textContent = yes;
    noButton.textContent = no;
    question.hidden = false;
    return new Promise((resolve) => {
      const answer = (value) => () => {
        question.hidden = true;
        yesButton.onclick = noButton.onclick = null;
        resolve(value);
      };
      yesButton.onclick = answer(true);
      noButton.onclick = answer(false);
      yesButton.focus();
    });
  }
  function download(bytes, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // ---- the end of a run, and the next one ----
  const actions = document.createElement('div');
  actions.id = 'run-actions';
  loading.appendChild(actions);
  function button(text, action) {
    const made = document.createElement('button');
    made.type = 'button';
    made.textContent = text;
    made.addEventListener('click', action);
    actions.appendChild(made);
    return made;
  }
  function showActions(...buttons) {
    actions.replaceChildren();
    for (const [text, action] of buttons) button(text, action);
    if (actions.firstChild) actions.firstChild.focus();
  }

  // The program starts again from its beginning: a fresh machine (the game
  // resets its own state), the stack as before the first run.
  function startRun(args) {
    life.running = true;
    life.progress = noGame;
    life.recording = life.verdict = null;
    actions.replaceChildren();
    loading.classList.remove('hidden', 'failed');
    statusLine.textContent = 'Starting the game…';
    setTimeout(() => {
      Module.stackRestore(life.stackTop);
      Module.callMain(args);
    }, 0);
  }
  const playAgain = () => startRun(seedArguments);
  const playAndRecord = () => startRun([...seedArguments, '--record', recordFile]);

  function endActions() {
    const buttons = [['Play again', playAgain], ['Play again and record it', playAndRecord]];
    if (life.recording) {
      const path = life.recording;
      buttons.push(['Download the recording', () => download(Module.FS.readFile(path), 'vellmor-game.rec')]);
    }
    showActions(...buttons);
  }

  // Stops the run where it stands (at its next wait), then does `next`.
  function stopThen(next) {
    if (!life.running) return next();
    life.afterStop = next;
    Module._vellmorStop();
  }

  function ended() {
    life.running = false;
    life.progress = noGame;
    const next = life.afterStop;
    life.afterStop = null;
    // The exit is still on its way out of the game: the next run waits for it.
    if (next) return setTimeout(next, 0);
    if (life.verdict) statusLine.textContent += ' ' + life.verdict;
    endActions();
  }

  // ---- the page's hooks into the game ----
  const shownEnd = Module.vellmorEnded;
  Module.vellmorEnded = () => {
    if (!life.afterStop) shownEnd();
    ended();
  };
  Module.vellmorFailed = (message) => {
    life.running = false;
    loading.classList.remove('hidden');
    loading.classList.add('failed');
    statusLine.textContent = message;
    showActions(['Play', playAgain]);
  };
  Module.vellmorProgress = (progress) => {
    life.progress = progress;
  };
  Module.vellmorRecordingReady = (path) => {
    life.recording = path;
  };
  Module.vellmorReplayEnded = (tick, checksum, asRecorded, recordedTick) => {
    life.verdict = asRecorded
      ? `The recording played to its end as recorded (tick ${tick}, final state ${checksum}).`
      : `The recording did NOT end as recorded: tick ${tick} (recorded ${recordedTick}), final state ${checksum}.`;
  };
  const initialized = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = () => {
    life.stackTop = Module.stackSave();
    life.ready = life.running = true;
    if (document.visibilityState === 'hidden') Module._vellmorPageHidden(1);
    if (initialized) initialized();
  };
  Module.preRun.push(() => {
    if (query.has('record')) Module.arguments.push('--record', recordFile);
  });

  // ---- out of sight, out of focus ----
  function letKeysGo() {
    if (life.ready) Module._vellmorLetKeysGo();
  }
  document.addEventListener('visibilitychange', () => {
    const hidden = document.visibilityState === 'hidden';
    if (life.ready) Module._vellmorPageHidden(hidden ? 1 : 0);
    const audio = Module.vellmorAudio;
    if (audio) (hidden ? audio.suspend() : audio.resume()).catch(() => {});
  });
  window.addEventListener('blur', letKeysGo);
  canvas.addEventListener('blur', letKeysGo);
  // The canvas takes the focus from a click anywhere on the stage (the game
  // keeps the mouse's own button presses from moving it).
  stage.addEventListener('pointerdown', () => canvas.focus({preventScroll: true}));

  // ---- leaving with unsaved changes ----
  window.addEventListener('beforeunload', (event) => {
    if (life.progress !== unsaved) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // ---- one tab at a time ----
  const lockName = 'vellmor-game';
  // Resolves whether this tab holds the game now; `steal` takes it from
  // another tab, which then stops.
  function holdTheGame(steal) {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks
        .request(lockName, steal ? {steal: true} : {ifAvailable: true}, (lock) => {
          resolve(!!lock);
          if (lock) return new Promise(() => {});  // held while the page lives
          return null;
        })
        .catch((error) => {
          if (error.name === 'AbortError') takenOver();
        });
    });
  }
  function elsewhere(text, then) {
    loading.classList.remove('hidden', 'failed');
    statusLine.textContent = text;
    showActions(['Play here instead', () => holdTheGame(true).then(then)]);
  }
  function takenOver() {
    stopThen(() => elsewhere('The game was opened in another tab and goes on there.', playAgain));
  }
  Module.preRun.push(() => {
    Module.addRunDependency('vellmor-lock');
    const go = () => Module.removeRunDependency('vellmor-lock');
    holdTheGame(false).then((held) => {
      if (held) return go();
      elsewhere('The game is open in another tab. Playing here stops it there (what is unsaved there is lost).', () => {
        actions.replaceChildren();
        statusLine.textContent = 'Loading the game…';
        go();
      });
    });
  });

  // ---- watching a recording ----
  function watch(text) {
    stopThen(() => {
      Module.FS.writeFile(replayFile, text);
      startRun(['--replay', replayFile, '--final-state', finalStateFile]);
    });
  }
  async function watchAsked(text, name) {
    if (life.running && life.progress === unsaved &&
        !(await ask(`Watching ${name} ends the game in play, and its unsaved changes are lost.`, 'Watch it', 'Keep playing')))
      return;
    say(`Watching ${name}.`);
    watch(text);
  }
  // ?replay=<address>: fetched before the game starts, watched in its place.
  if (query.has('replay')) {
    const address = query.get('replay');
    Module.preRun.push(() => {
      Module.addRunDependency('vellmor-replay');
      fetch(address)
        .then((response) => {
          if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
          return response.text();
        })
        .then((text) => {
          Module.FS.writeFile(replayFile, text);
          Module.arguments.splice(0, Module.arguments.length, '--replay', replayFile, '--final-state', finalStateFile);
        })
        .catch((error) => say(`The recording ${address} could not be fetched (${error.message}); the game starts as usual.`))
        .finally(() => Module.removeRunDependency('vellmor-replay'));
    });
  }

  return {life, say, ask, download, watchAsked, stopThen};
})();
