#!/usr/bin/env python3
"""The saved game in the player's hands, in headless Chromium:

- the browser is asked to keep the page's storage at the first save, once;
- "Download saved game" gives the saved game's bytes;
- "Load a saved game file": a saved game from a file, confirmed, becomes the
  kept one (in the browser's storage too), and the game loads it with L;
- a file that is not a saved game (cut short, an item or monster the game
  does not know, text) is refused with its reason, the kept one unchanged;
  and No keeps it too.

    savesTest.py <page folder> <native vellmor> <data folder>
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lifeTools import choose_file, click_button, reload_watching_for_question  # noqa: E402
from pageTools import check, hero, page_shown, run_page_test, start_game  # noqa: E402

SAVED_GAME = 8032
ITEMS, MONSTERS = 32, 32 + 150 * 32


def kept(browser):
    """The saved game the page keeps, or None."""
    return browser.evaluate("""Module.FS.analyzePath('/save/VELLMOR.SAV').exists ?
        Array.from(Module.FS.readFile('/save/VELLMOR.SAV')) : null""")


def note(browser):
    return browser.evaluate("document.getElementById('files-note').textContent")


def save_in_play(browser):
    count = browser.evaluate("Module.vellmorSavesKept || 0")
    browser.tap("KeyS", "s", "s")
    time.sleep(0.5)
    browser.tap("KeyY", "y", "y")
    browser.wait_for(f"Module.vellmorSavesKept > {count}", 10, "the saved game kept by the browser")


def downloaded(folder, name, seconds=10):
    path = os.path.join(folder, name)
    deadline = time.time() + seconds
    while time.time() < deadline:
        if os.path.exists(path) and os.path.getsize(path) > 0:
            time.sleep(0.2)  # whole
            with open(path, "rb") as file:
                return file.read()
        time.sleep(0.1)
    return None


def bring(browser, work, name, data):
    """A file given to "Load a saved game file"; the page's first word on it."""
    path = os.path.join(work, name)
    with open(path, "wb") as file:
        file.write(bytes(data))
    browser.evaluate("document.getElementById('files-note').textContent = ''; 0")
    click_button(browser, "Load a saved game file…")
    choose_file(browser, "#save-file", path)
    browser.wait_for("document.getElementById('files-note').textContent !== '' || "
                     "!document.getElementById('files-question').hidden", 10, f"the page's answer to {name}")


def with_value(data, offset, value):
    changed = bytearray(data)
    changed[offset:offset + 2] = (value & 0xFFFF).to_bytes(2, "little")
    return changed


def checks(browser, url, context):
    work = context.work
    browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=work)
    browser.navigate(url + "?seed=5")
    start_game(browser)
    click_button(browser, "Download saved game")
    check("no saved game yet" in note(browser) and kept(browser) is None,
          f"before the first save there is nothing to download ('{note(browser)}')")

    browser.evaluate("""window.persistAsked = 0;
        navigator.storage.persist = () => { persistAsked++; return Promise.resolve(true); }; 0""")
    browser.evaluate("document.getElementById('screen').focus(); 0")
    browser.key("ArrowRight", "ArrowRight")
    time.sleep(0.6)
    browser.key("ArrowRight", "ArrowRight", down=False)
    save_in_play(browser)
    asked_first = browser.evaluate("persistAsked")
    save_in_play(browser)
    check([asked_first, browser.evaluate("persistAsked")] == [1, 1],
          "the browser is asked to keep the page's storage at the first save, and only then")

    saved = kept(browser)
    click_button(browser, "Download saved game")
    file = downloaded(work, "VELLMOR.SAV")
    check(file is not None and list(file) == saved and len(file) == SAVED_GAME,
          f"Download saved game gives the saved game's {SAVED_GAME} bytes")
    if file is None:
        return

    # Another saved game: the hero three tiles further on.
    x = int.from_bytes(file[12:14], "little", signed=True)
    moved = with_value(file, 12, x + 48)
    bring(browser, work, "moved.sav", moved)
    click_button(browser, "Yes")
    browser.wait_for("document.getElementById('files-note').textContent.includes('is your saved game now')", 10,
                     "the saved game replaced")
    check(kept(browser) == list(moved), "a saved game from a file, confirmed, is the kept one")
    browser.evaluate("document.getElementById('screen').focus(); 0")
    browser.tap("KeyL", "l", "l")
    time.sleep(0.5)
    browser.tap("KeyY", "y", "y")
    browser.wait_for(f"Module._vellmorHeroX() == {x + 48}", 10, "the game loading the file's saved game")
    check(hero(browser)[1] == x + 48, "the game loads it with L: the hero stands where the file has him")

    damaged = [
        ("cut-short.sav", moved[:8000], "it is shorter than a saved game"),
        ("empty.sav", b"", "it is shorter than a saved game"),
        ("strange-item.sav", with_value(moved, ITEMS + 32 * 5 + 10, 999), "it holds an item the game does not know"),
        ("strange-monster.sav", with_value(moved, MONSTERS + 32 * 9 + 8, 77),
         "it holds a monster the game does not know"),
        ("notes.txt", b"my notes\n" * 900, "not a saved game"),
    ]
    for name, data, reason in damaged:
        bring(browser, work, name, data)
        said = note(browser)
        asked = browser.evaluate("!document.getElementById('files-question').hidden")
        check(not asked and f"{name} is not a saved game of Vellmor" in said and reason in said and
              "unchanged" in said and kept(browser) == list(moved),
              f"{name} is refused with its reason, the kept saved game unchanged ('{said}')")

    bring(browser, work, "another.sav", with_value(moved, 12, x))
    click_button(browser, "No")
    check(kept(browser) == list(moved) and "unchanged" in note(browser), "No keeps the saved game as it was")

    # The world in play may have moved on meanwhile (a monster about): leave.
    reload_watching_for_question(browser, leave=True)
    page_shown(browser)
    browser.wait_for("Module.vellmorSavesLoaded === 1", 10, "the kept saves")
    check(kept(browser) == list(moved), "the browser's storage keeps the saved game brought from the file")


if __name__ == "__main__":
    sys.exit(run_page_test(checks))
