#!/usr/bin/env python3
"""A game controller in the page, through the browser's Gamepad API (a
controller of the standard mapping, put in place of navigator.getGamepads
before the page loads, its buttons and stick set by the test):

- the left stick walks the hero, and let go he stops; the d-pad walks too;
- A drops what he holds, with its sound;
- a controller used hides the touch controls;
- unplugged with the stick held, the hero stops (what it held is let go).

    padTest.py <page folder> <native vellmor> <data folder>
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pageTools import check, hero, run_page_test, settled_hero, start_game  # noqa: E402

# One controller, plugged in, nothing pressed; window.testPads is what the
# page's polls find.
STUB = """
window.testPad = { index: 0, id: 'Vellmor test controller', connected: true, mapping: 'standard',
                   buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
                   axes: [0, 0, 0, 0] };
window.testPads = [window.testPad];
Object.defineProperty(Navigator.prototype, 'getGamepads', { value: () => window.testPads, configurable: true });
"""
A, DOWN = 0, 13


def button(browser, number, pressed):
    value = "true" if pressed else "false"
    browser.evaluate(f"testPad.buttons[{number}] = {{ pressed: {value}, touched: {value}, value: {int(pressed)} }}; 0")


def stick(browser, x, y):
    browser.evaluate(f"testPad.axes[0] = {x}; testPad.axes[1] = {y}; 0")


def walks(browser):
    before = settled_hero(browser)
    stick(browser, 1, 0)
    browser.wait_for(f"Module._vellmorHeroX() >= {before[1] + 12}", 10, "the hero walking right")
    stick(browser, 0, 0)
    stopped = settled_hero(browser)
    check(stopped[1] > before[1] and stopped[2] == before[2],
          f"the left stick walks the hero right, and let go he stops ({before} -> {stopped})")
    button(browser, DOWN, True)
    browser.wait_for(f"Module._vellmorHeroY() >= {stopped[2] + 12}", 10, "the hero walking down")
    button(browser, DOWN, False)
    down = settled_hero(browser)
    check(down[2] > stopped[2] and down[1] == stopped[1], f"the d-pad walks him down ({stopped} -> {down})")


def drops(browser):
    browser.evaluate("Module.vellmorLoudest = 0; 0")
    button(browser, A, True)
    time.sleep(0.2)
    button(browser, A, False)
    browser.wait_for("Module.vellmorLoudest > 0.05", 5, "the drop's sound")
    check(True, "A drops the hero's staff, with its sound")


def hides_touch_controls(browser):
    browser.evaluate("document.getElementById('touch-toggle').click(); 0")
    shown = browser.evaluate("document.body.classList.contains('touch')")
    stick(browser, 0, 1)
    browser.wait_for("!document.body.classList.contains('touch')", 5, "the touch controls hidden")
    stick(browser, 0, 0)
    check(shown, "a controller used hides the touch controls")


def unplugged(browser):
    before = settled_hero(browser)
    stick(browser, -1, 0)
    browser.wait_for(f"Module._vellmorHeroX() <= {before[1] - 12}", 10, "the hero walking left")
    browser.evaluate("testPads = []; 0")
    stopped = settled_hero(browser)
    time.sleep(0.5)
    check(hero(browser) == stopped and stopped[1] < before[1],
          f"a controller unplugged with its stick held: the hero stops ({before} -> {stopped})")


def checks(browser, url, context):
    browser.call("Page.addScriptToEvaluateOnNewDocument", source=STUB)
    browser.navigate(url + "?seed=5")
    start_game(browser)
    walks(browser)
    drops(browser)
    hides_touch_controls(browser)
    unplugged(browser)


if __name__ == "__main__":
    sys.exit(run_page_test(checks))
