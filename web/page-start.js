// How the page starts the game: it fetches the game's three files itself,
// side by side, so that one progress bar follows every byte of them, then
// hands them to the game's script. A page opened as a file says that it must
// be served, and how. The note that sound starts with the first key or click
// goes once the sound has started.
'use strict';

(() => {
  const gameFiles = ['vellmor.js', 'vellmor.wasm', 'vellmor.data'];

  // Browsers fetch nothing for a page opened from a file:// address, and
  // say only "Script error." when they refuse.
  if (window.location.protocol === 'file:') {
    loading.classList.add('failed');
    progress.hidden = true;
    document.getElementById('sound-note').hidden = true;
    const command = document.createElement('code');
    command.textContent = 'python3 -m http.server 8000';
    statusLine.textContent = 'The game has to be served by a web server, not opened as a file.';
    statusLine.append(document.createElement('br'), 'In this page\'s folder, run ', command,
      ' and open http://localhost:8000/');
    return;
  }

  // The bar by bytes: the sizes the build wrote down (vellmor-build.js), or
  // the server's where it gives them for the bytes as they arrive (not
  // compressed). A file of unknown size counts only once it has arrived.
  const got = {}, sizes = {}, arrived = {};
  function showProgress() {
    const allKnown = gameFiles.every((name) => sizes[name] > 0);
    let share = 0;
    for (const name of gameFiles) {
      const part = allKnown ? sizes[name] / gameFiles.reduce((sum, n) => sum + sizes[n], 0) : 1 / gameFiles.length;
      share += part * (arrived[name] ? 1 : allKnown ? Math.min(got[name] / sizes[name], 1) : 0);
    }
    const everything = gameFiles.every((name) => arrived[name]);
    progress.value = everything ? 1 : Math.min(share, 0.99);
  }

  function sizeOf(name, response) {
    const built = window.vellmorBuild && window.vellmorBuild.sizes[name];
    if (built) return built;
    const length = Number(response.headers.get('Content-Length'));
    return response.headers.get('Content-Encoding') ? 0 : length;
  }

  // The game's program compiles while it arrives (and the browser keeps the
  // compiled code for the next visit); its bytes are kept as well, for a
  // server that does not call it application/wasm.
  let compiled = null;
  function instantiate(bytes, imports, receive) {
    Promise.resolve(compiled)
      .then((module) => module || WebAssembly.compile(bytes))
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((error) => failed('The game could not start: ' + error.message.replace(/\.+$/, '') +
        '. Reload the page to try again.'));
    return {};
  }

  async function download(name) {
    let response;
    try {
      response = await fetch(name);
    } catch (error) {
      throw new Error(name + ' did not arrive (is the network down?)');
    }
    if (!response.ok) throw new Error(name + ' did not load (' + response.status + ' ' + response.statusText + ')');
    sizes[name] = sizeOf(name, response);
    if (name === 'vellmor.wasm' && WebAssembly.compileStreaming) {
      const counted = response.clone();
      compiled = WebAssembly.compileStreaming(response).catch(() => null);
      response = counted;
    }
    got[name] = 0;
    const chunks = [];
    if (response.body && response.body.getReader) {
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        got[name] += value.length;
        showProgress();
      }
    } else {
      chunks.push(new Uint8Array(await response.arrayBuffer()));
    }
    const bytes = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    arrived[name] = true;
    showProgress();
    return bytes;
  }

  Promise.all(gameFiles.map(download)).then(([script, wasm, data]) => {
    Module.instantiateWasm = (imports, receive) => instantiate(wasm, imports, receive);
    Module.getPreloadedPackage = () => data.buffer;
    const element = document.createElement('script');
    element.src = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
    element.onload = () => URL.revokeObjectURL(element.src);
    document.body.append(element);
  }, (error) => {
    failed('The game could not load: ' + error.message + '. Reload the page to try again.');
  });

  // The game sets Module.vellmorAudio once it has opened the sound.
  const note = document.getElementById('sound-note');
  let audio;
  Object.defineProperty(Module, 'vellmorAudio', {
    configurable: true,
    get: () => audio,
    set(context) {
      audio = context;
      if (!context) return;
      const started = () => {
        if (context.state === 'running') note.hidden = true;
      };
      context.addEventListener('statechange', started);
      started();
    },
  });
})();
