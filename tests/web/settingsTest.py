#!/usr/bin/env python3
"""The player's settings in the page, in headless Chromium:

- O in the menu opens the settings: the volume turned down, the picture in
  whole steps (the page's layout and its Picture choice follow at once),
  East bound to J on the keys page; each change is written to vellmor.conf
  and copied to the browser's storage;
- F11 in play opens them too (the browser does not take the key), F goes
  full screen, and leaving full screen by the browser's means is kept; C
  switches the controllers off, letting go of the stick's walk;
- after a reload all is as the player left it: the file, the layout from the
  first picture on, the speaker's loudness (the test tone) and J walking
  east (the arrow no longer does).

    settingsTest.py <page folder> <native vellmor> <data folder>
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lifeTools import reload_watching_for_question  # noqa: E402
from padTest import STUB as PAD  # noqa: E402  (a controller, its stick set by the test)
from pageTools import (CANVAS_LIT, canvas_signature, check, click_picture, hero, page_shown,  # noqa: E402
                       run_page_test, screenshot, settled_hero, settled_picture)

SETTINGS = "/save/vellmor.conf"
LOUDEST = 0.36  # the speaker's peak at volume 100


def settings_file(browser):
    """The settings the page keeps, as {name: value}, or None."""
    text = browser.evaluate(f"""Module.FS.analyzePath('{SETTINGS}').exists ?
        Module.FS.readFile('{SETTINGS}', {{encoding: 'utf8'}}) : null""")
    if text is None:
        return None
    return dict(m.groups() for m in re.finditer(r"^\s*([a-z-]+)\s*=\s*(\S+)\s*$", text, re.M))


def kept_count(browser):
    return browser.evaluate("Module.vellmorSettingsKept || 0")


def setting_becomes(browser, name, value, what, seconds=10):
    """Waits until the file holds `name = value`, and says whether it came."""
    deadline = time.time() + seconds
    while time.time() < deadline and (settings_file(browser) or {}).get(name) != value:
        time.sleep(0.1)
    found = (settings_file(browser) or {}).get(name)
    return check(found == value, f"{what}: {name} = {value} in {SETTINGS} ({found})")


def press_until(browser, key, name, value):
    """The key, again until the file holds `name = value` (the settings
    screen drops keys typed while its test tone sounds)."""
    for _ in range(5):
        browser.tap(*key)
        deadline = time.time() + 2
        while time.time() < deadline:
            if (settings_file(browser) or {}).get(name) == value:
                return True
            time.sleep(0.1)
    return False


def pictures(browser):
    """The canvas's CSS width, and the widths fill and whole steps give in this page."""
    return browser.evaluate("""(() => {
        const fill = Math.floor(Math.min(innerWidth - 32, (innerHeight - 150) * 4 / 3));
        return [document.getElementById('screen').getBoundingClientRect().width, fill, Math.floor(fill / 320) * 320];
    })()""")


def to_menu(browser):
    page_shown(browser)
    browser.wait_for(f"({CANVAS_LIT})() > 0", 20, "the logo")
    logo = settled_picture(browser, 20) or canvas_signature(browser)
    browser.evaluate("document.getElementById('screen').focus(); 0")
    browser.tap("Space", " ", " ")
    check(settled_picture(browser, 15, unlike=logo) is not None, "the menu shows")


def open_settings_from_menu(browser):
    """O, given again until the settings answer: Minus turns the volume down."""
    before = (settings_file(browser) or {}).get("volume", "50")
    for _ in range(5):
        browser.tap("KeyO", "o", "o")
        time.sleep(0.3)
        browser.tap("Minus", "-", "-")
        deadline = time.time() + 3
        while time.time() < deadline:
            volume = (settings_file(browser) or {}).get("volume")
            if volume is not None and volume != before:
                return int(volume)
            time.sleep(0.1)
    return None


def start_playing(browser):
    for _ in range(5):
        browser.tap("KeyS", "s", "s")
        try:
            browser.wait_for("Module._vellmorHeroRoom() != 0", 3, "a new game")
            return True
        except AssertionError:
            pass
    return check(False, "a new game starts from the menu")


def walks(browser, code, key):
    """How far the hero walks east while `key` is held a moment."""
    time.sleep(0.3)
    before = hero(browser)
    browser.key(code, key, key if len(key) == 1 else "")
    time.sleep(1.0)
    browser.key(code, key, down=False)
    time.sleep(0.3)
    return hero(browser)[1] - before[1]


def change_settings(browser, context):
    kept = kept_count(browser)
    volume = open_settings_from_menu(browser)
    check(volume == 40, f"O in the menu opens the settings, and Minus turns the volume down to 40 ({volume})")
    for volume in ("30", "20"):
        check(press_until(browser, ("Minus", "-", "-"), "volume", volume), f"Minus turns the volume down to {volume}")
    browser.wait_for(f"Module.vellmorSettingsKept >= {kept + 3}", 10, "the browser's storage taking each change")

    width, fill, whole = pictures(browser)
    check(width == fill != whole, f"the picture fills the page at first ({width} wide, fill {fill}, whole steps {whole})")
    check(press_until(browser, ("KeyP", "p", "p"), "picture", "whole-steps"), "P: the picture in whole steps")
    browser.wait_for(f"document.getElementById('screen').getBoundingClientRect().width == {whole}", 10,
                     "the page's layout in whole steps")
    check(browser.evaluate("[document.getElementById('picture-size').value, localStorage.getItem('vellmor.pictureSize')]")
          == ["whole", "whole"], "the page's Picture choice shows whole steps too")

    shown = canvas_signature(browser)
    browser.tap("KeyK", "k", "k")
    keys = settled_picture(browser, 10, unlike=shown)
    check(keys is not None, "K opens the keys page")
    screenshot(browser, context, "web-desktop-settings.png")
    # Each page of the screen forgets keys typed before it waits: each step waits to be seen.
    click_picture(browser, 85, 52)  # East's button
    asking = settled_picture(browser, 10, unlike=keys)  # "Press the new key for East"
    browser.tap("KeyJ", "j", "j")
    setting_becomes(browser, "key-east", "J", "East bound to J")
    bound = settled_picture(browser, 10, unlike=asking)
    browser.tap("Escape", "Escape")
    settled_picture(browser, 10, unlike=bound)
    browser.tap("Enter", "Enter", "\r")
    check(start_playing(browser), "the settings closed, a game starts")


def settings_in_play(browser):
    """F11 opens the settings in play; F goes full screen; the browser's way out
    is kept; C switches the controllers off, and what they held is let go."""
    browser.evaluate("testPad.axes[0] = 1; 0")  # the stick pushed right
    start = hero(browser)[1]
    browser.wait_for(f"Module._vellmorHeroX() > {start + 10}", 10, "the controller walking the hero")
    browser.evaluate("""window.f11Kept = null;
        window.addEventListener('keydown', (e) => { if (e.code === 'F11') setTimeout(() => f11Kept = e.defaultPrevented); }); 0""")
    check(browser.evaluate("Module._vellmorInputWanted()") == 0, "in play the game's keys are its own")
    browser.tap("F11", "F11")
    browser.wait_for("Module._vellmorInputWanted() == 1", 10, "F11 opening the settings in play")
    check(browser.evaluate("f11Kept") is True, "F11 reaches the game, not the browser's own full screen")
    browser.tap("KeyF", "f", "f")
    browser.wait_for("document.fullscreenElement === document.getElementById('play')", 10, "F: full screen")
    setting_becomes(browser, "fullscreen", "on", "full screen kept")
    browser.evaluate("document.exitFullscreen(); 0")  # as the browser's Esc does
    setting_becomes(browser, "fullscreen", "off", "leaving full screen by the browser's means")
    check(press_until(browser, ("KeyC", "c", "c"), "controller", "off"), "C: the controllers off")
    browser.tap("Escape", "Escape")
    browser.wait_for("Module._vellmorInputWanted() == 0", 10, "Esc back to play")
    still = settled_hero(browser)
    time.sleep(0.5)
    check(hero(browser) == still, f"back in play the stick still pushed walks him no more ({still}, {hero(browser)})")
    browser.evaluate("testPad.axes[0] = 0; 0")


def kept_after_reload(browser):
    reload_watching_for_question(browser, leave=True)
    page_shown(browser)
    width, fill, whole = pictures(browser)
    check(width == whole, f"after a reload the page lays the picture out in whole steps at once ({width}, {whole})")
    names = ("volume", "picture", "key-east", "fullscreen", "controller")
    found = [(settings_file(browser) or {}).get(n) for n in names]
    check(found == ["20", "whole-steps", "J", "off", "off"], f"after a reload the file holds the player's settings ({found})")
    to_menu(browser)
    browser.tap("KeyO", "o", "o")
    browser.wait_for("Module.vellmorAudio !== undefined", 10, "the page's sound started")
    heard = None
    for _ in range(5):  # T, until the settings (open once the menu takes O) play the tone
        browser.evaluate("Module.vellmorLoudest = 0; 0")
        browser.tap("KeyT", "t", "t")
        try:
            browser.wait_for("Module.vellmorLoudest > 0", 3, "the test tone")
            time.sleep(0.3)
            heard = browser.evaluate("Module.vellmorLoudest")
            break
        except AssertionError:
            browser.tap("KeyO", "o", "o")
    expected = LOUDEST * 0.2
    check(heard is not None and 0.5 * expected < heard < 1.5 * expected,
          f"the test tone sounds at volume 20 ({heard}, about {expected:.3f})")
    browser.tap("Enter", "Enter", "\r")
    start_playing(browser)
    east = walks(browser, "KeyJ", "j")
    arrow = walks(browser, "ArrowRight", "ArrowRight")
    check(east > 10 and arrow == 0, f"J walks east, the Right arrow no longer does ({east} and {arrow} pixels)")


def checks(browser, url, context):
    browser.call("Emulation.setDeviceMetricsOverride", width=1300, height=900, deviceScaleFactor=1, mobile=False)
    browser.call("Page.addScriptToEvaluateOnNewDocument", source=PAD)
    browser.navigate(url + "?seed=5")
    to_menu(browser)
    check(settings_file(browser) is None, "a new player has no settings file")
    change_settings(browser, context)
    settings_in_play(browser)
    kept_after_reload(browser)


if __name__ == "__main__":
    sys.exit(run_page_test(checks))
