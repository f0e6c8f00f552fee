#!/usr/bin/env python3
"""The page on a phone and a tablet, played by touch, in headless Chromium
emulating each (its size, pixel ratio and touch screen):

- the layout: the picture as wide as the phone in portrait with the controls
  below, as large as fits between the controls in landscape on the tablet;
  the canvas's own pixels at the device's full pixel ratio; buttons a
  fingertip wide; the play area never scrolls the page;
- a tap skips the logo; a tap on the menu's Start Game starts a game;
- the on-screen pad walks the hero (and the picture changes), and a thumb
  sliding round the pad turns him without lifting; let go, he stops;
- a finger held on the picture beside the hero walks him to it;
- the Help button opens the instructions, a swipe scrolls them line by line
  (and back), a tap closes them;
- the Esc and Save buttons ask their questions, and taps on the dialogs'
  buttons answer them;
- a key typed hides the controls, a touch shows them again;
- the picture's size: fill or whole steps, full screen at 1920 x 1080, and
  the choice kept after a reload.

Screenshots of both layouts go to web-shots/ beside the page's folder.

    touchTest.py <page folder> <native vellmor> <data folder>
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pageTools import (CANVAS_LIT, canvas_signature, check, hero, page_shown, run_page_test,  # noqa: E402
                       screenshot, settled_hero, settled_picture)

PLAYING, POINTING, WAITING_FOR_KEY = 0, 1, 2


def emulate(browser, width, height, scale, touch=True):
    browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                 mobile=touch)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5 if touch else 1)


def finger(browser, kind, x=0, y=0):
    """One finger landing, moving or lifting at (x, y) CSS px of the page."""
    points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
    browser.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)


def tap(browser, x, y):
    finger(browser, "touchStart", x, y)
    time.sleep(0.05)
    finger(browser, "touchEnd")


def swipe(browser, x, y0, y1, steps=12):
    finger(browser, "touchStart", x, y0)
    for i in range(1, steps + 1):
        finger(browser, "touchMove", x, y0 + (y1 - y0) * i / steps)
        time.sleep(0.02)
    finger(browser, "touchEnd")


def box(browser, selector):
    return browser.evaluate(f"(() => {{ const r = document.querySelector('{selector}').getBoundingClientRect();"
                            " return [r.left, r.top, r.width, r.height]; })()")


def picture_place(browser, x, y):
    """The page's place of the game's pixel (x, y)."""
    left, top, width, height = box(browser, "#screen")
    return left + (x + 0.5) * width / 320, top + (y + 0.5) * height / 200


def wanted(browser):
    return browser.evaluate("Module._vellmorInputWanted()")


def layout(browser):
    return browser.evaluate("""(() => {
        const c = document.getElementById('screen'), r = c.getBoundingClientRect();
        const keys = Array.from(document.querySelectorAll('#touch-keys button')).filter(b => !b.hidden)
            .map(b => { const k = b.getBoundingClientRect(); return [b.textContent, k.left, k.top, k.width, k.height]; });
        const pad = document.querySelector('.pad').getBoundingClientRect();
        return { css: [r.left, r.top, r.width, r.height], pixels: [c.width, c.height], ratio: devicePixelRatio,
                 touch: document.body.classList.contains('touch'), keys,
                 pad: [pad.left, pad.top, pad.width, pad.height],
                 touchAction: getComputedStyle(document.getElementById('play')).touchAction,
                 view: [innerWidth, innerHeight] };
    })()""")


def check_layout(browser, where, portrait):
    shown = layout(browser)
    left, top, width, height = shown["css"]
    wide, high = shown["view"]
    check(shown["touch"], f"{where}: the touch controls show on a touch screen")
    check(shown["pixels"] == [round(width * shown["ratio"]), round(height * shown["ratio"])],
          f"{where}: the canvas's pixels are the screen's, at the full pixel ratio "
          f"({width:g} x {height:g} CSS px, {shown['pixels'][0]} x {shown['pixels'][1]} pixels, ratio {shown['ratio']})")
    keys = shown["keys"]
    smallest = min(min(k[3], k[4]) for k in keys)
    check(len(keys) >= 7 and smallest >= 44, f"{where}: every button a fingertip wide ({len(keys)} buttons, "
          f"the smallest {smallest:g} CSS px; the pad {shown['pad'][2]:g} px)")
    pad_right, keys_left = shown["pad"][0] + shown["pad"][2], min(k[1] for k in keys)
    if portrait:
        check(width == wide and top == 0 and shown["pad"][1] >= top + height and min(k[2] for k in keys) >= top + height,
              f"{where}: the picture as wide as the screen on top ({width:g} of {wide}), the controls below")
    else:
        check(height >= 0.7 * high and pad_right <= left and keys_left >= left + width,
              f"{where}: the picture {height:g} of {high} px high, the pad to its left, the buttons to its right")
    check(shown["touchAction"] == "none", f"{where}: the play area takes every touch (touch-action {shown['touchAction']})")
    hint = browser.evaluate("getComputedStyle(document.getElementById('focus-hint')).display")
    check(hint == "none", f"{where}: no 'Click the game to play' over a touch screen (display {hint})")
    return shown


def tap_past_logo_to_a_game(browser, where):
    page_shown(browser)
    browser.wait_for(f"({CANVAS_LIT})() > 0", 20, "the logo")
    settled_picture(browser, 10)  # faded in: a key during the fade is dropped, as the game always did
    check(wanted(browser) == WAITING_FOR_KEY, f"{where}: the logo waits for a key")
    started = time.time()
    tap(browser, *picture_place(browser, 160, 100))
    try:
        browser.wait_for(f"Module._vellmorInputWanted() == {POINTING}", 10, "the menu")
    except AssertionError:
        pass
    check(wanted(browser) == POINTING, f"{where}: a tap skips the logo to the menu ({time.time() - started:.1f} s)")
    # The menu takes taps once it has faded in: tap Start Game until a game
    # is drawn.
    for attempt in range(1, 8):
        tap(browser, *picture_place(browser, 160, 70))
        try:
            browser.wait_for("Module._vellmorHeroRoom() != 0", 2, "a new game")
            break
        except AssertionError:
            pass
    check(hero(browser)[0] != 0 and wanted(browser) == PLAYING,
          f"{where}: a tap on the menu's Start Game starts a game ({attempt} taps)")


def pad_walks(browser, where):
    left, top, width, _ = box(browser, ".pad")
    cx, cy, reach = left + width / 2, top + width / 2, width * 0.4
    before, picture = settled_hero(browser), canvas_signature(browser)
    finger(browser, "touchStart", cx + reach, cy)
    browser.wait_for(f"Module._vellmorHeroX() >= {before[1] + 12}", 10, "the hero walking right")
    east = hero(browser)
    check(east[2] == before[2] and canvas_signature(browser) != picture,
          f"{where}: a thumb on the pad's right walks the hero right ({before} -> {east}), and the picture shows it")
    # Slid round to the bottom without lifting: he turns south.
    finger(browser, "touchMove", cx + reach * 0.7, cy + reach * 0.7)
    finger(browser, "touchMove", cx, cy + reach)
    browser.wait_for(f"Module._vellmorHeroY() >= {east[2] + 12}", 10, "the hero walking down")
    turned = hero(browser)
    time.sleep(0.3)
    south = hero(browser)
    check(south[1] == turned[1] and south[2] > turned[2],
          f"{where}: sliding the thumb down turns him south without lifting it ({east} -> {turned} -> {south})")
    finger(browser, "touchEnd")
    stopped = settled_hero(browser)
    time.sleep(0.5)
    check(hero(browser) == stopped, f"{where}: lifting the thumb stops him ({stopped})")


def finger_walks_hero(browser, where):
    before = settled_hero(browser)
    shown = browser.evaluate("[Module._vellmorHeroShownX(), Module._vellmorHeroShownY()]")
    target = [shown[0] - 48, shown[1]]  # open ground (water lies to his right)
    finger(browser, "touchStart", *picture_place(browser, *target))
    browser.wait_for(f"Module._vellmorHeroX() <= {before[1] - 12}", 10, "the hero walking to the finger")
    reached = settled_hero(browser)
    arrived = browser.evaluate("[Module._vellmorHeroShownX(), Module._vellmorHeroShownY()]")
    finger(browser, "touchEnd")
    check(reached[2] == before[2] and abs(arrived[0] - target[0]) <= 12,
          f"{where}: a finger held left of the hero walks him to it, where he stands "
          f"(on the picture from {shown} to {arrived}, the finger at {target})")


def page_does_not_scroll(browser, where):
    x, y = picture_place(browser, 100, 100)
    swipe(browser, x, y, y - 250)
    time.sleep(0.3)
    scrolled = browser.evaluate("scrollY")
    check(scrolled == 0, f"{where}: a swipe on the picture leaves the page where it is (scrolled {scrolled} px)")


def instructions_by_touch(browser, where):
    playing = canvas_signature(browser)
    press_button(browser, "The instructions")
    browser.wait_for(f"Module._vellmorInputWanted() == {WAITING_FOR_KEY}", 10, "the instructions")
    time.sleep(0.5)
    opened = canvas_signature(browser)
    check(opened != playing, f"{where}: the Help button opens the instructions")
    x, y = picture_place(browser, 160, 150)
    line = 9 * box(browser, "#screen")[3] / 200
    swipe(browser, x, y, y - 6.5 * line)  # the text follows the finger up: six lines on
    time.sleep(0.6)
    scrolled = canvas_signature(browser)
    swipe(browser, x, y - 6.5 * line, y)  # and back
    time.sleep(0.6)
    back = canvas_signature(browser)
    check(wanted(browser) == WAITING_FOR_KEY and scrolled != opened and back == opened,
          f"{where}: a swipe up scrolls the instructions on, a swipe down back to their start")
    tap(browser, x, y)
    browser.wait_for(f"Module._vellmorInputWanted() == {PLAYING}", 10, "play again")
    check(True, f"{where}: a tap on the instructions closes them, back to play")


def press_button(browser, label):
    left, top, width, height = box(browser, '#touch-keys button[title^=\\"' + label + '\\"]')
    tap(browser, left + width / 2, top + height / 2)


def tap_dialog_button(browser, x, y, until, what):
    """A dialog's button tapped (again, while the dialog is still drawing) until `until` holds."""
    for attempt in range(1, 8):
        tap(browser, *picture_place(browser, x, y))
        try:
            browser.wait_for(until, 2, what)
            return attempt
        except AssertionError:
            pass
    return None


def dialogs_by_touch(browser, where):
    """Esc asks to quit, and its No is tapped; Save asks, and its Yes is tapped."""
    room = hero(browser)[0]
    press_button(browser, "Esc")
    browser.wait_for(f"Module._vellmorInputWanted() == {POINTING}", 10, "the quit question")
    try:  # the page follows the game's state at its next animation frame
        browser.wait_for("document.getElementById('touch-keys').classList.contains('resting')", 10, "resting")
        resting = True
    except AssertionError:
        resting = False
    taps = tap_dialog_button(browser, 205, 100, f"Module._vellmorInputWanted() == {PLAYING}", "play again")
    check(taps is not None and hero(browser)[0] == room and resting,
          f"{where}: the Esc button asks to quit (the buttons of play resting meanwhile), a tap on No plays on")
    press_button(browser, "Save")
    browser.wait_for(f"Module._vellmorInputWanted() == {POINTING}", 10, "the save question")
    taps = tap_dialog_button(browser, 115, 103, "Module.FS.analyzePath('/save/VELLMOR.SAV').exists", "the save")
    browser.wait_for(f"Module._vellmorInputWanted() == {PLAYING}", 10, "play again")
    check(taps is not None, f"{where}: the Save button asks, a tap on Yes saves the game")


def keys_hide_touch_shows(browser, where):
    browser.key("ArrowLeft", "ArrowLeft")
    browser.key("ArrowLeft", "ArrowLeft", down=False)
    hidden = not browser.evaluate("document.body.classList.contains('touch')")
    tap(browser, *picture_place(browser, 160, 100))
    again = browser.evaluate("document.body.classList.contains('touch')")
    check(hidden and again, f"{where}: a key typed hides the touch controls, a touch shows them again")


def on_device(browser, url, where, metrics, portrait):
    """The page on a device: its layout, then by touch past the logo to a game, and a walk with the pad."""
    emulate(browser, *metrics)
    browser.navigate(url + "?seed=5")
    page_shown(browser)
    check_layout(browser, where, portrait)
    tap_past_logo_to_a_game(browser, where)
    pad_walks(browser, where)


def picture_sizes(browser, url):
    """At 1920 x 1080 in full screen: fill 1440 x 1080, whole steps 1280 x 960,
    and the choice outlives a reload."""
    emulate(browser, 1920, 1080, 1, touch=False)
    browser.navigate(url)
    page_shown(browser)
    browser.call("Runtime.evaluate", expression="document.getElementById('fullscreen').click()", userGesture=True)
    browser.wait_for("document.fullscreenElement !== null", 10, "full screen")
    sizes = {}
    for choice in ("whole", "fill"):
        browser.evaluate(f"(() => {{ const s = document.getElementById('picture-size'); s.value = '{choice}';"
                         " s.dispatchEvent(new Event('change')); })()")
        sizes[choice] = [round(v) for v in box(browser, "#screen")[2:]]
    check(sizes == {"whole": [1280, 960], "fill": [1440, 1080]},
          f"full screen at 1920 x 1080: fill and whole steps ({sizes})")
    browser.evaluate("(() => { const s = document.getElementById('picture-size'); s.value = 'whole';"
                     " s.dispatchEvent(new Event('change')); })()")
    browser.reload()
    page_shown(browser)
    kept = [browser.evaluate("document.getElementById('picture-size').value"), round(box(browser, "#screen")[2])]
    check(kept == ["whole", 960], f"the choice of whole steps is kept after a reload ({kept}: in the page, 960 wide)")


def checks(browser, url, context):
    phone = "phone, portrait"
    on_device(browser, url, phone, (390, 844, 3), portrait=True)
    finger_walks_hero(browser, phone)
    page_does_not_scroll(browser, phone)
    instructions_by_touch(browser, phone)
    dialogs_by_touch(browser, phone)
    screenshot(browser, context, "web-phone-portrait.png")
    keys_hide_touch_shows(browser, phone)
    on_device(browser, url, "tablet, landscape", (1024, 768, 2), portrait=False)
    screenshot(browser, context, "web-tablet-landscape.png")
    picture_sizes(browser, url)


if __name__ == "__main__":
    sys.exit(run_page_test(checks))
