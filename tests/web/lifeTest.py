#!/usr/bin/env python3
"""The page's life around the game, in headless Chromium:

- play again: three impatient Spaces from the logo end the program; Play
  again starts it afresh without reloading (the same seed draws the same
  menu, and a new game starts where the first did);
- keys only while the game has the focus: Ctrl+S does not save, Tab moves
  on to the full-screen button, and the key held as the focus leaves is let
  go (the hero stops);
- out of sight: a key held as the tab is hidden is let go, and the game's
  clock stands still until the tab comes back (no jump ahead);
- leaving: the page asks before a reload with unsaved walking, and not
  right after a save;
- one tab at a time: a second tab says the game is open elsewhere, and
  taking it over stops the first, which says so (and may take it back).

    lifeTest.py <page folder> <native vellmor> <data folder>
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lifeTools import (Tab, click_button, end_from_logo, reload_watching_for_question, status,  # noqa: E402
                       target_of, ticks)
from pageTools import check, hero, page_shown, run_page_test, start_game  # noqa: E402

START = [8257691, 2136, 2600]  # the room and place a new game's hero starts at


def hero_stands(browser, seconds=1.0):
    """The hero's place, once it has not changed for `seconds`."""
    last, since = hero(browser), time.time()
    deadline = time.time() + 15
    while time.time() < deadline:
        time.sleep(0.2)
        now = hero(browser)
        if now != last:
            last, since = now, time.time()
        elif time.time() - since >= seconds:
            return now
    return None


def walking_right(browser):
    """Right held until the hero is seen walking; his place then."""
    browser.key("ArrowRight", "ArrowRight")
    start = hero(browser)[1]
    browser.wait_for(f"Module._vellmorHeroX() > {start + 10}", 10, "the hero walking right")
    return hero(browser)


def play_again(browser, url):
    """The program ended from the logo, twice, then a game in a third run."""
    browser.navigate(url + "?seed=5")
    page_shown(browser)
    menu = end_from_logo(browser)
    check(menu is not None and "ended" in status(browser),
          "three Spaces from the logo end the program, and the page says so")
    click_button(browser, "Play again")
    page_shown(browser)
    menu_again = end_from_logo(browser)
    check(menu_again == menu, "Play again starts the program afresh without reloading the page: the same seed "
          f"draws the same menu ({menu} / {menu_again})")
    click_button(browser, "Play again")
    start_game(browser)
    check(hero(browser) == START, f"a new game in the third run starts where a new game starts ({hero(browser)})")


def keys_only_with_the_focus(browser):
    """In play: Ctrl+S is the browser's, Tab moves the focus on, and the key
    held as the focus leaves is let go."""
    kept = browser.evaluate("Module.vellmorSavesKept || 0")
    browser.call("Input.dispatchKeyEvent", type="rawKeyDown", code="ControlLeft", key="Control",
                 windowsVirtualKeyCode=17, modifiers=2)
    browser.call("Input.dispatchKeyEvent", type="rawKeyDown", code="KeyS", key="s", windowsVirtualKeyCode=83,
                 modifiers=2)
    browser.call("Input.dispatchKeyEvent", type="keyUp", code="KeyS", key="s", windowsVirtualKeyCode=83, modifiers=2)
    browser.call("Input.dispatchKeyEvent", type="keyUp", code="ControlLeft", key="Control", windowsVirtualKeyCode=17)
    time.sleep(0.5)
    browser.tap("KeyY", "y", "y")  # what would say yes to the save question
    time.sleep(1.5)
    saved = browser.evaluate("[Module.vellmorSavesKept || 0, Module.FS.analyzePath('/save/VELLMOR.SAV').exists]")
    check(saved == [kept, False], f"Ctrl+S does not reach the game as S: nothing saved ({saved})")

    hint = "getComputedStyle(document.getElementById('focus-hint')).display"
    walked = walking_right(browser)
    hidden = browser.evaluate(hint)
    browser.tap("Tab", "Tab")
    focused = browser.evaluate("document.activeElement.id")
    check(focused == "fullscreen", f"Tab from the game reaches the full-screen button (the focus is on '{focused}')")
    shown = browser.evaluate(hint)
    check(hidden == "none" and shown != "none",
          f"'Click the game to play' shows only while the game lacks the focus ({hidden}, then {shown})")
    stood = hero_stands(browser)
    browser.key("ArrowRight", "ArrowRight", down=False)
    check(stood is not None and stood[1] < walked[1] + 60,
          f"the hero stops when the focus leaves the game with Right held ({walked} -> {stood})")
    browser.tap("ArrowRight", "ArrowRight")
    check(hero_stands(browser) == stood, "keys do not reach the game while it lacks the focus")


def out_of_sight(browser):
    """A tab hidden with Right held: the hero stops, the clock stands still."""
    browser.evaluate("""window.seen = [];
        document.addEventListener('visibilitychange', () =>
            seen.push([document.visibilityState, Module._vellmorTicks(), Module._vellmorHeroX(), performance.now()]));
        document.getElementById('screen').focus(); 0""")
    walked = walking_right(browser)
    me = target_of(browser)
    other = browser.call("Target.createTarget", url="about:blank")["targetId"]
    browser.wait_for("seen.length >= 1", 10, "the tab out of sight")
    time.sleep(2.5)  # away for a while: the game's clock must not run meanwhile
    browser.call("Target.activateTarget", targetId=me)
    browser.wait_for("seen.length >= 2", 10, "the tab back in sight")
    browser.call("Target.closeTarget", targetId=other)
    # Right was let go in the other tab: this page never hears of it.
    (hidden, at_hide, x_hidden, ms_hidden), (shown, at_show, _, ms_shown) = browser.evaluate("seen")
    check(hidden == "hidden" and shown == "visible" and ms_shown - ms_hidden > 2000,
          f"the tab was out of sight {ms_shown - ms_hidden:.0f} ms")
    check(at_show == at_hide, f"the game's clock stood still while out of sight (tick {at_hide} -> {at_show})")
    time.sleep(1.0)
    later = ticks(browser)
    check(at_show < later <= at_show + 30,
          f"back in sight, the clock runs on from where it stood (tick {at_show}, a second later {later})")
    stood = hero_stands(browser)
    browser.key("ArrowRight", "ArrowRight", down=False)
    check(stood is not None and walked[1] <= x_hidden and stood[1] < x_hidden + 30,
          f"the hero stops when the tab goes out of sight with Right held ({walked[1]} -> {x_hidden} -> {stood})")


def asks_before_leaving(browser):
    """Unsaved walking: the reload asks first (stay); after a save it does not."""
    browser.tap("ArrowDown", "ArrowDown")
    browser.wait_for("pageLife.life.progress === 1", 10, "the game's unsaved changes reaching the page")
    check(reload_watching_for_question(browser), "leaving with unsaved walking asks first")
    check(browser.evaluate("Module._vellmorHeroRoom()") != 0, "saying stay keeps the game in play")
    browser.tap("KeyS", "s", "s")
    time.sleep(0.5)
    browser.tap("KeyY", "y", "y")
    browser.wait_for("pageLife.life.progress === 2", 10, "the save reaching the page")
    check(not reload_watching_for_question(browser), "right after a save the page is left without a question")
    page_shown(browser)


def one_tab_at_a_time(browser, url):
    """A second tab waits with a notice; taking over stops the first."""
    first = target_of(browser)
    second = Tab(browser, url + "?seed=5")
    try:
        second.wait_for("document.getElementById('status').textContent.includes('another tab')", 20,
                        "the second tab's notice")
        text = status(second)
        check("open in another tab" in text and not second.evaluate("Module.calledRun === true && "
                                                                    "!!Module.vellmorAudio"),
              f"a second tab says the game is open elsewhere ('{text}')")
        check(not second.evaluate("document.getElementById('loading').classList.contains('hidden')"),
              "the second tab does not start the game meanwhile")
        click_button(second, "Play here instead")
        page_shown(second)
        running = ticks(second)
        second.wait_for(f"Module._vellmorTicks() > {running + 5}", 10, "the second tab's game running")
        browser.call("Target.activateTarget", targetId=first)
        browser.wait_for("document.getElementById('status').textContent.includes('another tab')", 20,
                         "the first tab's notice")
        text = status(browser)
        check("goes on there" in text and not browser.evaluate("pageLife.life.running"),
              f"taking over starts the game in the second tab; the first stops and says so ('{text}')")
        click_button(browser, "Play here instead")
        page_shown(browser)
        second.wait_for("document.getElementById('status').textContent.includes('another tab')", 20,
                        "the second tab's notice in its turn")
        check(browser.evaluate("pageLife.life.running") and not second.evaluate("pageLife.life.running"),
              "the first tab takes the game back, and the second stops in its turn")
    finally:
        second.close()


def checks(browser, url, context):
    play_again(browser, url)
    keys_only_with_the_focus(browser)
    browser.evaluate("document.getElementById('screen').focus(); 0")
    out_of_sight(browser)
    asks_before_leaving(browser)
    one_tab_at_a_time(browser, url)


if __name__ == "__main__":
    sys.exit(run_page_test(checks))
