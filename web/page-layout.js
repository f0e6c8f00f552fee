// The canvas's size and place: a 4:3 picture as large as fits (or in whole
// steps of 320 x 240, as the player chooses here or in the game's settings:
// page-settings.js makes them one), its own pixels the screen's
// (the device's full pixel ratio), and, while the touch controls show, room
// for them: below the picture in portrait, beside it in landscape.
'use strict';

(() => {
  const play = document.getElementById('play');
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const sizeChoice = document.getElementById('picture-size');
  const sizeKey = 'vellmor.pictureSize';

  // The player's choice of picture size: 'fill', 'whole', or '' when none
  // was made (fill, the game's own).
  function chosenSize() {
    try {
      const kept = window.localStorage.getItem(sizeKey);
      return kept === 'fill' || kept === 'whole' ? kept : '';
    } catch (error) {
      return sizeChoice.value;  // no storage (a private window): this visit only
    }
  }

  // The 4:3 picture for a room of that many CSS pixels. Whole steps keep
  // every step of the picture as wide as the next.
  function pictureFor(roomWide, roomHigh, size) {
    const fill = Math.max(Math.floor(Math.min(roomWide, roomHigh * 4 / 3)), 160);
    const steps = Math.floor(fill / 320);
    let width = fill;
    if (steps >= 1 && size === 'whole') width = steps * 320;
    return { width, height: Math.floor(width * 3 / 4) };
  }

  // The controls' sizes in the column each has (the pad's and the
  // buttons': side by side below the picture in portrait, one each side of
  // it in landscape): the pad as large as a thumb sweeps, the buttons two
  // abreast, four high, at least 44 CSS px (a fingertip) and at most 72.
  function controlSizes(columnWide, columnHigh) {
    const gap = 8;
    const pad = Math.max(96, Math.min(220, columnWide - 2 * gap, columnHigh - 2 * gap));
    const key = Math.max(44, Math.min(72, (columnWide - 3 * gap) / 2, (columnHigh - 5 * gap) / 4));
    return { pad: Math.floor(pad), key: Math.floor(key) };
  }

  // The least room the controls take: a side column in landscape, the
  // height below the picture in portrait.
  const sideAtLeast = 136;
  const belowAtLeast = 200;

  function showControls(sizes) {
    play.style.setProperty('--pad', sizes.pad + 'px');
    play.style.setProperty('--key', sizes.key + 'px');
  }

  function layOut() {
    const full = document.fullscreenElement === play;
    const touch = document.body.classList.contains('touch');
    const wide = window.innerWidth;
    const high = window.innerHeight;
    const size = chosenSize();
    let picture;
    play.classList.remove('portrait', 'landscape');
    if (!touch) {
      // The page's header and the line of buttons stay in view.
      picture = full ? pictureFor(wide, high, size) : pictureFor(wide - 32, high - 150, size);
    } else if (high >= wide) {
      picture = pictureFor(wide, high - belowAtLeast, size);
      const below = high - picture.height;
      play.classList.add('portrait');
      showControls(controlSizes(wide / 2, below));
      play.style.setProperty('--below', below + 'px');
    } else {
      picture = pictureFor(wide - 2 * sideAtLeast, high, size);
      const side = Math.floor((wide - picture.width) / 2);
      play.classList.add('landscape');
      showControls(controlSizes(side, high));
      play.style.setProperty('--side', side + 'px');
      play.style.setProperty('--high', high + 'px');
    }
    play.style.setProperty('--picture-wide', picture.width + 'px');
    play.style.setProperty('--picture-high', picture.height + 'px');
    canvas.style.width = picture.width + 'px';
    canvas.style.height = picture.height + 'px';
    stage.style.width = picture.width + 'px';
    stage.style.height = picture.height + 'px';
    // The canvas's own pixels are the screen's: the game scales into them.
    // (Setting a canvas's size clears it, even to the size it has, and the
    // game draws a still picture again only when the size changes.)
    const ratio = window.devicePixelRatio || 1;
    const pixelsWide = Math.round(picture.width * ratio);
    const pixelsHigh = Math.round(picture.height * ratio);
    if (canvas.width !== pixelsWide) canvas.width = pixelsWide;
    if (canvas.height !== pixelsHigh) canvas.height = pixelsHigh;
  }

  function keepSize(size) {
    sizeChoice.value = size;
    try {
      window.localStorage.setItem(sizeKey, size);
    } catch (error) {
      // No storage: the choice holds until the page is left.
    }
    layOut();
  }

  sizeChoice.value = chosenSize() || 'fill';
  sizeChoice.addEventListener('change', () => {
    keepSize(sizeChoice.value);
    document.dispatchEvent(new CustomEvent('vellmor-picture-fit', { detail: sizeChoice.value }));
  });
  // The game's setting ('fill' or 'whole'), and the choice kept here.
  window.vellmorPictureFit = keepSize;
  window.vellmorChosenFit = chosenSize;

  // Full screen takes the picture with its controls.
  function fullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (play.requestFullscreen) play.requestFullscreen().catch(() => {});
    canvas.focus();
  }
  document.getElementById('fullscreen').addEventListener('click', fullScreen);

  window.addEventListener('resize', layOut);
  document.addEventListener('fullscreenchange', layOut);
  // The touch controls shown or hidden (page-touch.js).
  document.addEventListener('vellmor-controls', layOut);
  window.vellmorFullScreen = fullScreen;
  layOut();
})();
