// Offline and installing: the service worker (vellmor-worker.js) keeps this
// build's files, so the game starts without a network and installs to a
// phone's home screen. A newer build, found when the page is visited again,
// waits until the player chooses to reload into it.
'use strict';

(() => {
  // Service workers need a served page (http://localhost or https).
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const update = document.getElementById('update');
  const reload = document.getElementById('update-reload');
  document.getElementById('update-later').onclick = () => {
    update.hidden = true;
  };
  const controlled = Boolean(navigator.serviceWorker.controller);
  let reloading = false;

  // The new version is ready: `worker` takes over when the player says so
  // (none: it already has, from another of the game's pages).
  function offer(worker) {
    update.hidden = false;
    reload.onclick = () => {
      reloading = true;
      if (worker) worker.postMessage('take over');
      else window.location.reload();
    };
  }

  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (reloading) window.location.reload();
    else if (controlled) offer(null);
  });

  function watchWorker(worker) {
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed' && navigator.serviceWorker.controller) offer(worker);
    });
  }

  let watching = false;
  function watch(registration) {
    if (watching) return;
    watching = true;
    if (registration.waiting && navigator.serviceWorker.controller) offer(registration.waiting);
    if (registration.installing) watchWorker(registration.installing);
    registration.addEventListener('updatefound', () => watchWorker(registration.installing));
  }

  // A page the worker served: the browser looks for a new build as it
  // loads, so it is watched from the start.
  if (controlled) navigator.serviceWorker.ready.then(watch);

  // The first visit registers the worker once the game shows: it then
  // fills its cache from the browser's, not beside the page's own download,
  // and starts after the game has.
  const started = new MutationObserver(() => {
    if (!loading.classList.contains('hidden')) return;
    started.disconnect();
    navigator.serviceWorker.register('vellmor-worker.js').then(watch, (error) => {
      console.warn('The game cannot be kept for playing offline: ' + error.message);
    });
  });
  started.observe(loading, { attributes: true, attributeFilter: ['class'] });
})();
