// Playing by touch: an eight-way pad (held, it is the grey cursor keys, and
// the thumb slides from one direction to the next without lifting, as a
// controller's stick does), buttons for the keys of play, and the picture
// itself: during play a finger held on it walks the hero towards it, a tap
// where the game waits for any key is Enter, a swipe there scrolls the
// instructions, and in the menu and the dialogs a finger is the mouse. The controls show on a touch screen (or by the Touch controls
// button) and hide when a key is typed or a controller is used.
'use strict';

(() => {
  const play = document.getElementById('play');
  const canvas = document.getElementById('screen');
  const toggle = document.getElementById('touch-toggle');

  // The game, once it runs (its functions answer only from then on).
  const game = () => (window.Module && window.Module.calledRun ? window.Module : null);
  // What a finger on the picture means now (webPads.cpp): 0 play, 1 the
  // menu or a dialog, 2 the game waits for any key; -1 before the game runs.
  const playing = 0, pointing = 1, waitingForKey = 2;
  const wanted = () => (game() ? game()._vellmorInputWanted() : -1);

  const scanEnter = 28, scanUp = 72, scanDown = 80;
  function key(scanCode, grey, released, letter) {
    if (game()) game()._vellmorPageKey(scanCode, grey ? 1 : 0, released ? 1 : 0, letter ? letter.charCodeAt(0) : 0);
  }
  function tapKey(scanCode, grey) {
    key(scanCode, grey, false);
    key(scanCode, grey, true);
  }

  // ---- the controls ------------------------------------------------------

  function element(tag, attributes, parent) {
    const made = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
    if (parent) parent.appendChild(made);
    return made;
  }

  const padSide = element('div', { id: 'touch-pad', class: 'touch-side' }, play);
  const pad = element('div', { class: 'pad', role: 'group', 'aria-label': 'Walk' }, padSide);
  for (const arrow of ['n', 'ne', 'e', 'se', 's', 'sw', 'w', 'nw']) element('span', { class: 'arrow ' + arrow }, pad);
  const knob = element('div', { class: 'knob' }, pad);

  // The buttons of play: the key each stands for (scan code, letter). They
  // rest in the menus and dialogs, whose own buttons take the taps there.
  const keySide = element('div', { id: 'touch-keys', class: 'touch-side' }, play);
  const gameKeys = [
    ['Drop', 57, '', 'Drop what you hold (Space)'],
    ['Save', 31, 's', 'Save the game (S)'],
    ['Load', 38, 'l', 'Load the saved game (L)'],
    ['Pause', 25, 'p', 'Pause (P)'],
    ['Help', 62, '', 'The instructions (F4)'],
    ['Esc', 1, '', 'Esc: quit (asks first), close the instructions'],
  ];
  for (const [label, scanCode, letter, title] of gameKeys) {
    const button = element('button', { type: 'button', class: 'game-key', title, 'aria-label': title }, keySide);
    button.textContent = label;
    holdAsKey(button, scanCode, letter);
  }
  // The page's own two: full screen (where the browser has it) and back to
  // the keyboard.
  const full = element('button', { type: 'button', class: 'page-key', title: 'Full screen', 'aria-label': 'Full screen' }, keySide);
  full.textContent = 'Full';
  full.hidden = !play.requestFullscreen;
  full.addEventListener('click', () => window.vellmorFullScreen());
  const hide = element('button', { type: 'button', class: 'page-key', title: 'Hide the touch controls', 'aria-label': 'Hide the touch controls' }, keySide);
  hide.textContent = '⌨';
  hide.addEventListener('click', () => show(false));

  function holdAsKey(button, scanCode, letter) {
    let pressedBy = null;
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      if (pressedBy !== null || wanted() === pointing) return;
      pressedBy = event.pointerId;
      button.setPointerCapture(event.pointerId);
      button.classList.add('held');
      key(scanCode, false, false, letter);
    });
    const letGo = (event) => {
      if (event.pointerId !== pressedBy) return;
      pressedBy = null;
      button.classList.remove('held');
      key(scanCode, false, true, letter);
    };
    button.addEventListener('pointerup', letGo);
    button.addEventListener('pointercancel', letGo);
  }

  // ---- the pad: the finger's place from its middle is a stick's -----------

  let padPointer = null;
  function steerTo(event) {
    const box = pad.getBoundingClientRect();
    const radius = box.width / 2;
    let dx = event.clientX - (box.left + radius);
    let dy = event.clientY - (box.top + radius);
    const reach = Math.hypot(dx, dy);
    if (reach > radius) {
      dx *= radius / reach;
      dy *= radius / reach;
    }
    knob.style.transform = `translate(${dx}px, ${dy}px)`;
    // The controller's dead zone and eight sectors decide the direction.
    if (game()) game()._vellmorPadStick(Math.round(dx / radius * 32767), Math.round(dy / radius * 32767));
  }
  pad.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    if (padPointer !== null) return;
    padPointer = event.pointerId;
    pad.setPointerCapture(event.pointerId);
    pad.classList.add('held');
    steerTo(event);
  });
  pad.addEventListener('pointermove', (event) => {
    if (event.pointerId === padPointer) steerTo(event);
  });
  const padLetGo = (event) => {
    if (event.pointerId !== padPointer) return;
    padPointer = null;
    pad.classList.remove('held');
    knob.style.transform = '';
    if (game()) game()._vellmorPadStick(0, 0);
  };
  pad.addEventListener('pointerup', padLetGo);
  pad.addEventListener('pointercancel', padLetGo);

  // ---- the picture ---------------------------------------------------------

  // One finger on the picture at a time; what it means is fixed when it
  // lands.
  let finger = null;
  const tapSlop = 10;  // CSS px a tap may wander
  function canvasPlace(event) {
    const box = canvas.getBoundingClientRect();
    return { x: event.clientX - box.left, y: event.clientY - box.top, high: box.height };
  }
  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'touch' || finger !== null) return;
    const meaning = wanted();
    if (meaning < 0) return;
    event.preventDefault();  // no mouse events made up from the touch: the finger is handled here
    const at = canvasPlace(event);
    finger = { id: event.pointerId, meaning, at, startY: at.y, stepY: at.y, moved: false, stick: [0, 0] };
    canvas.setPointerCapture(event.pointerId);
    if (meaning === pointing) game()._vellmorFingerAt(at.x, at.y, 1);
    if (meaning === playing) requestAnimationFrame(walkToFinger);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (finger === null || event.pointerId !== finger.id) return;
    const at = canvasPlace(event);
    finger.at = at;
    if (Math.abs(at.y - finger.startY) > tapSlop) finger.moved = true;
    if (finger.meaning === pointing) game()._vellmorFingerAt(at.x, at.y, 1);
    if (finger.meaning !== waitingForKey) return;
    // A line of the instructions is 9 of the picture's 200 rows: the text
    // follows the finger line by line.
    const line = 9 * at.high / 200;
    while (Math.abs(at.y - finger.stepY) >= line) {
      const up = at.y < finger.stepY;
      tapKey(up ? scanDown : scanUp, true);
      finger.stepY += up ? -line : line;
    }
  });
  const fingerLifted = (event) => {
    if (finger === null || event.pointerId !== finger.id) return;
    const at = canvasPlace(event);
    if (finger.meaning === pointing) game()._vellmorFingerAt(at.x, at.y, 0);
    else if (finger.meaning === waitingForKey && !finger.moved && event.type === 'pointerup') tapKey(scanEnter, false);
    else if (finger.meaning === playing) stickTo(finger, 0, 0);
    finger = null;
  };

  // During play a finger held on the picture walks the hero towards it, and
  // he stands once he is within a few pixels of it. The way is worked out
  // again at every frame, as he moves.
  const near = 10;  // of the picture's pixels
  function stickTo(held, x, y) {
    if (held.stick[0] === x && held.stick[1] === y) return;
    held.stick = [x, y];
    game()._vellmorPadStick(x, y);
  }
  function walkToFinger() {
    if (finger === null || finger.meaning !== playing) return;
    if (wanted() !== playing) {  // a dialog or a pause came up: he stands
      stickTo(finger, 0, 0);
      finger.meaning = -1;
      return;
    }
    const box = canvas.getBoundingClientRect();
    const dx = finger.at.x - (game()._vellmorHeroShownX() + 0.5) * box.width / 320;
    const dy = finger.at.y - (game()._vellmorHeroShownY() + 0.5) * box.height / 200;
    const reach = Math.hypot(dx, dy);
    if (reach <= near * box.width / 320) stickTo(finger, 0, 0);
    else stickTo(finger, Math.round(dx / reach * 32767), Math.round(dy / reach * 32767));
    requestAnimationFrame(walkToFinger);
  }
  canvas.addEventListener('pointerup', fingerLifted);
  canvas.addEventListener('pointercancel', fingerLifted);
  play.addEventListener('contextmenu', (event) => event.preventDefault());

  // ---- showing and hiding ------------------------------------------------

  let shown = false;
  function show(wantedShown) {
    if (wantedShown === shown) return;
    shown = wantedShown;
    document.body.classList.toggle('touch', shown);
    toggle.setAttribute('aria-pressed', String(shown));
    document.dispatchEvent(new Event('vellmor-controls'));
    if (shown) requestAnimationFrame(followGame);
  }
  // The buttons of play rest while the game's own buttons take taps.
  function followGame() {
    if (!shown) return;
    keySide.classList.toggle('resting', wanted() === pointing);
    requestAnimationFrame(followGame);
  }

  toggle.addEventListener('click', () => show(!shown));
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') show(true);
  }, true);
  // Browsers let sound start only at the end of a touch, not as it lands.
  window.addEventListener('pointerup', (event) => {
    const audio = window.Module && window.Module.vellmorAudio;
    if (event.pointerType === 'touch' && audio && audio.state === 'suspended') audio.resume();
  }, true);
  window.addEventListener('keydown', (event) => {
    if (event.isTrusted) show(false);
  }, true);
  document.addEventListener('vellmor-controller', () => show(false));

  show(matchMedia('(pointer: coarse)').matches && navigator.maxTouchPoints > 0);
})();
