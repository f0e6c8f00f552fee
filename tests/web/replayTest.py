#!/usr/bin/env python3
"""Recordings in the page, in headless Chromium, against the native game:

- a game recorded in the page (?record) is offered for download when the
  program ends, and the native headless game replays it as recorded;
- ?replay=<address> plays a recording in the page to the same final state
  as the native headless replay of it (--final-state);
- a recording chosen while a game is in play (with unsaved changes, after
  the player's yes) stops that game and is watched to its end as recorded;
- a recording cut short is refused with the reason, and the page offers a
  new game.

    replayTest.py <page folder> <native vellmor> <data folder>
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lifeTools import choose_file, click_button, status  # noqa: E402
from pageTools import check, hero, page_shown, run_page_test, serve, start_game  # noqa: E402
from webTest import quitting_ends_the_page  # noqa: E402


def downloaded(folder, name, seconds=10):
    path = os.path.join(folder, name)
    deadline = time.time() + seconds
    while time.time() < deadline:
        if os.path.exists(path) and os.path.getsize(path) > 0:
            time.sleep(0.3)
            with open(path, "rb") as file:
                return file.read()
        time.sleep(0.1)
    return None


def record_in_the_page(browser, url, work):
    """A short game with a walk, a drop and the way out; the recording's text."""
    browser.navigate(url + "?seed=5&record")
    start_game(browser)
    browser.key("ArrowRight", "ArrowRight")
    browser.wait_for("Module._vellmorHeroX() > 2200", 10, "the hero walking right")
    browser.key("ArrowRight", "ArrowRight", down=False)
    browser.tap("Space", " ", " ")
    browser.key("ArrowDown", "ArrowDown")
    time.sleep(0.5)
    browser.key("ArrowDown", "ArrowDown", down=False)
    time.sleep(0.3)
    walked = hero(browser)
    quitting_ends_the_page(browser)
    click_button(browser, "Download the recording")
    data = downloaded(work, "vellmor-game.rec")
    text = data.decode() if data else ""
    lines = text.splitlines()
    check(len(lines) > 10 and lines[1].startswith("version ") and lines[2] == "seed 5" and
          lines[-1].startswith("end ") and " press Right" in text,
          f"the game recorded in the page is offered for download when it ends ({len(lines)} lines, hero at {walked})")
    return text


def native_replay(context, recording):
    path = os.path.join(context.work, "game.rec")
    with open(path, "w") as file:
        file.write(recording)
    final = os.path.join(context.work, "native-final.sav")
    run = subprocess.run([context.vellmor, "--headless", "--data", context.data, "--replay", path,
                          "--final-state", final], cwd=context.work, capture_output=True, text=True, timeout=120)
    said = run.stdout.strip().splitlines()[-1] if run.stdout.strip() else run.stderr.strip()
    check(run.returncode == 0 and "as recorded" in said and "NOT" not in said,
          f"the native headless game replays the page's recording as recorded ('{said}')")
    with open(final, "rb") as file:
        return file.read()


def replay_by_address(browser, context, recording, native_final):
    """?replay=games/mine.rec on a copy of the page that serves it."""
    page = os.path.join(context.work, "page")
    shutil.copytree(context.page, page)
    os.makedirs(os.path.join(page, "games"))
    with open(os.path.join(page, "games", "mine.rec"), "w") as file:
        file.write(recording)
    server, url = serve(page)
    try:
        browser.navigate(url + "?replay=games/mine.rec")
        page_shown(browser)
        browser.wait_for("document.getElementById('status').textContent.includes('recording')", 120,
                         "the replay's end")
        said = status(browser)
        final = bytes(browser.evaluate("Array.from(Module.FS.readFile('/replay-final.sav'))"))
        check("as recorded" in said and "NOT" not in said, f"the page plays ?replay= to its end as recorded ('{said}')")
        check(final == native_final, "the page's replay ends in the native replay's final state, byte for byte")
    finally:
        server.shutdown()


def replay_chosen_in_play(browser, url, context):
    browser.navigate(url + "?seed=8")
    start_game(browser)
    browser.tap("ArrowDown", "ArrowDown")
    browser.wait_for("pageLife.life.progress === 1", 10, "unsaved changes in play")
    click_button(browser, "Watch a recording…")
    choose_file(browser, "#replay-file", os.path.join(context.work, "game.rec"))
    browser.wait_for("!document.getElementById('files-question').hidden", 10, "the question first")
    asked = browser.evaluate("document.getElementById('files-question').textContent")
    click_button(browser, "Watch it")
    browser.wait_for("document.getElementById('status').textContent.includes('recording')", 120, "the replay's end")
    said = status(browser)
    check("unsaved changes are lost" in asked and "as recorded" in said and "NOT" not in said,
          f"a recording chosen in play, after the player's yes, stops the game and plays as recorded ('{said}')")


def cut_short_refused(browser, context, recording):
    path = os.path.join(context.work, "cut.rec")
    with open(path, "w") as file:
        file.write("\n".join(recording.splitlines()[:-1]) + "\n")
    click_button(browser, "Watch a recording…")
    choose_file(browser, "#replay-file", path)
    browser.wait_for("document.getElementById('loading').classList.contains('failed')", 30, "the refusal")
    said = status(browser)
    check("cannot be played" in said and "cut short" in said, f"a recording cut short is refused ('{said}')")
    click_button(browser, "Play")
    page_shown(browser)


def checks(browser, url, context):
    browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=context.work)
    recording = record_in_the_page(browser, url, context.work)
    if not recording:
        return
    native_final = native_replay(context, recording)
    replay_by_address(browser, context, recording, native_final)
    replay_chosen_in_play(browser, url, context)
    cut_short_refused(browser, context, recording)


if __name__ == "__main__":
    sys.exit(run_page_test(checks))
