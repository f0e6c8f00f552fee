// The page's side of the player's settings (src/platform/web/webSettings.cpp
// applies the game's through vellmorPageSettings): full screen, the
// picture's fit (the Picture choice, page-layout.js) and the game
// controllers (page-pads.js). What the player changes in the page itself
// (the Full screen button, the browser's own way out of full screen, the
// Picture choice) reaches the game, which keeps it in its settings file.
'use strict';

(() => {
  const play = document.getElementById('play');
  const shown = () => document.fullscreenElement === play;
  // The game, once it runs (its functions answer only from then on).
  const game = () => (window.Module && window.Module.calledRun ? window.Module : null);

  function tellFullScreen() {
    if (game()) game()._vellmorPageFullScreen(shown() ? 1 : 0);
  }

  // A request refused later (the browser's say) leaves the game's setting
  // as the page is.
  function request() {
    play.requestFullscreen().catch(tellFullScreen);
  }

  // Full screen kept from the last visit comes with the player's first key
  // or click: a browser allows it only then.
  let waiting = null;
  function stopWaiting() {
    if (!waiting) return;
    window.removeEventListener('keydown', waiting, true);
    window.removeEventListener('pointerdown', waiting, true);
    waiting = null;
  }
  function atFirstTouch() {
    waiting = () => {
      stopWaiting();
      if (!shown()) request();
    };
    window.addEventListener('keydown', waiting, true);
    window.addEventListener('pointerdown', waiting, true);
  }

  // Full screen on or off for the game; false when the browser refuses at
  // once (no full screen on this device, or no key or click of the
  // player's a moment ago).
  function fullScreen(on, atStart) {
    stopWaiting();
    if (on === shown()) return true;
    if (!on) {
      document.exitFullscreen().catch(() => {});
      return true;
    }
    if (!play.requestFullscreen || document.fullscreenEnabled === false) return false;
    const allowed = !navigator.userActivation || navigator.userActivation.isActive;
    if (allowed) request();
    else if (atStart) atFirstTouch();
    else return false;
    return true;
  }

  document.addEventListener('fullscreenchange', tellFullScreen);
  document.addEventListener('vellmor-picture-fit', (event) => {
    if (game()) game()._vellmorPagePictureFit(event.detail === 'whole' ? 1 : 0);
  });

  const fits = { fill: 0, whole: 1 };
  window.vellmorPageSettings = {
    fullScreen,
    pictureFit: (fit) => window.vellmorPictureFit(fit),
    // 0 fill, 1 whole steps, -1 when the player has not chosen in the page
    chosenFit: () => (window.vellmorChosenFit() in fits ? fits[window.vellmorChosenFit()] : -1),
    controllers: (on) => window.vellmorControllers(on),
  };
})();
