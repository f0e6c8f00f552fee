// The saved game in the player's hands: download it, or bring one in from a
// file (the game's own loader looks at it first, and the player confirms
// before it replaces the one kept; a file that is not a saved game is
// refused, the kept one unchanged). The browser is asked, at the first save,
// to keep the page's storage for good rather than clear it when space runs
// short. A recording chosen or dropped on the page is watched.
'use strict';

(() => {
  const {life, say, ask, download, watchAsked} = pageLife;
  const saveName = 'VELLMOR.SAV', savePath = '/save/VELLMOR.SAV', savedGameSize = 8032;
  const downloadButton = document.getElementById('save-download');
  const uploadButton = document.getElementById('save-upload');
  const saveChooser = document.getElementById('save-file');
  const replayButton = document.getElementById('replay-choose');
  const replayChooser = document.getElementById('replay-file');

  function savedGame() {
    const found = Module.FS && Module.FS.analyzePath(savePath);
    return found && found.exists ? Module.FS.readFile(savePath) : null;
  }

  // The buttons work once the kept saves are back from the browser's storage
  // (the game brings them back as it starts).
  function refresh() {
    const ready = Module.vellmorSavesLoaded === 1;
    downloadButton.disabled = uploadButton.disabled = !ready;
    downloadButton.title = ready && !savedGame() ? 'No saved game yet: press S during play to save.' : '';
    return ready;
  }
  const untilLoaded = setInterval(() => refresh() && clearInterval(untilLoaded), 200);

  let persistenceAsked = false;
  Module.vellmorSavesChanged = () => {
    refresh();
    if (persistenceAsked || !savedGame() || !navigator.storage || !navigator.storage.persist) return;
    persistenceAsked = true;
    navigator.storage.persist().then((granted) => {
      Module.vellmorStoragePersisted = granted;
    }, () => {});
  };

  downloadButton.addEventListener('click', () => {
    const bytes = savedGame();
    if (!bytes) return say('There is no saved game yet: press S during play to save one.');
    download(bytes, saveName);
    say(`${saveName} downloaded.`);
  });

  uploadButton.addEventListener('click', () => saveChooser.click());
  saveChooser.addEventListener('change', () => {
    const file = saveChooser.files[0];
    saveChooser.value = '';
    if (file) bringIn(file);
  });

  // The game's own loader says whether the file is a saved game; the player
  // says whether it replaces the one kept.
  async function bringIn(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    Module.HEAPU8.set(bytes.subarray(0, savedGameSize), Module._vellmorSavedGameBuffer());
    const fault = Module._vellmorCheckSavedGame(bytes.length);
    if (fault) {
      return say(`${file.name} is not a saved game of Vellmor: ${Module.UTF8ToString(fault)}. ` +
                 'Your saved game is unchanged.');
    }
    const replacing = savedGame() ? 'Replace your saved game with' : 'Keep';
    if (!(await ask(`${replacing} ${file.name}? Load it in the game with L, or Restore Game.`, 'Yes', 'No')))
      return say('Your saved game is unchanged.');
    // The game writes it at its next wait, and says how it went.
    Module.vellmorSavedGameReplaced = (replaced) => {
      Module.vellmorSavedGameReplaced = null;
      say(replaced ? `${file.name} is your saved game now: load it with L during play, or Restore Game in the menu.`
                   : `${file.name} could not be kept. Your saved game is unchanged.`);
    };
    Module._vellmorReplaceSavedGame();
  }

  replayButton.addEventListener('click', () => replayChooser.click());
  replayChooser.addEventListener('change', () => {
    const file = replayChooser.files[0];
    replayChooser.value = '';
    if (file) file.text().then((text) => watchAsked(text, file.name));
  });

  // A file dropped on the page: a recording is watched, anything else is
  // looked at as a saved game.
  document.addEventListener('dragover', (event) => {
    if (event.dataTransfer && [...event.dataTransfer.types].includes('Files')) event.preventDefault();
  });
  document.addEventListener('drop', async (event) => {
    const file = event.dataTransfer && event.dataTransfer.files[0];
    if (!file) return;
    event.preventDefault();
    const head = await file.slice(0, 64).text();
    if (/^(\uFEFF)?# Vellmor recording|^(\uFEFF)?version /.test(head)) watchAsked(await file.text(), file.name);
    else if (life.ready) bringIn(file);
  });
})();
