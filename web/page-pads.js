// Game controllers through the browser's Gamepad API, read at every frame of
// the page: the d-pad or the left stick walks, A drops (Enter in the
// dialogs), B and Back are Esc, Start pauses, as on the desktop (the game's
// own mapping, platform/gamepad, does the rest). Every controller steers the
// one hero; one unplugged lets go of whatever was held.
'use strict';

(() => {
  // The standard mapping's button numbers, in the game's order: A, B, Back,
  // Start, then the d-pad's up, down, left, right.
  const buttons = [0, 1, 8, 9, 12, 13, 14, 15];
  const held = buttons.map(() => false);
  let stick = [0, 0];
  let connected = new Set();
  const step = 1 / 64;  // a stick's drift smaller than this is not sent
  let reading = true;  // the player's setting: off, they are not read

  // The game, once it runs (its functions answer only from then on).
  const game = () => (window.Module && window.Module.calledRun ? window.Module : null);
  const pressed = (pad, number) => Boolean(pad.buttons[number] && pad.buttons[number].pressed);
  const axis = (pad, number) => Math.max(-1, Math.min(1, Number(pad.axes[number]) || 0));

  function letGoOfAll() {
    game()._vellmorPadReleaseAll();
    held.fill(false);
    stick = [0, 0];
  }

  // Switched off, they let go of whatever they held.
  window.vellmorControllers = (on) => {
    if (reading && !on && game()) letGoOfAll();
    reading = on;
  };

  function poll() {
    requestAnimationFrame(poll);
    if (!reading || !game() || !navigator.getGamepads) return;
    const pads = Array.from(navigator.getGamepads() || []).filter((pad) => pad && pad.connected !== false);
    const now = new Set(pads.map((pad) => pad.index));
    if ([...connected].some((index) => !now.has(index))) letGoOfAll();
    connected = now;
    let used = false;
    buttons.forEach((number, n) => {
      const down = pads.some((pad) => pressed(pad, number));
      if (down === held[n]) return;
      held[n] = down;
      game()._vellmorPadButton(n, down ? 1 : 0);
      used = used || down;
    });
    // The stick pushed furthest steers.
    let x = 0, y = 0;
    for (const pad of pads) {
      if (Math.hypot(axis(pad, 0), axis(pad, 1)) > Math.hypot(x, y)) [x, y] = [axis(pad, 0), axis(pad, 1)];
    }
    if (Math.abs(x - stick[0]) >= step || Math.abs(y - stick[1]) >= step || ((x === 0 && y === 0) !== (stick[0] === 0 && stick[1] === 0))) {
      stick = [x, y];
      game()._vellmorPadStick(Math.round(x * 32767), Math.round(y * 32767));
      used = used || Math.hypot(x, y) > 0.5;
    }
    if (used) document.dispatchEvent(new Event('vellmor-controller'));
  }
  requestAnimationFrame(poll);
})();
