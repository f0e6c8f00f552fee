#!/usr/bin/env python3
"""The game's web page in headless Chromium, as a player meets it:

- the same pixels: a script of keys and screenshots played in the page and by
  the native headless game gives the same pictures, and the canvas shows the
  last of them;
- a player's keys: the logo, the menu, a new game, a walk to the right, a
  save; then the page is reloaded, the saved game loaded, and the hero is
  where he was;
- the page's own timing of the scripted run: ticks a second, the game's work
  a frame, and Chromium's main-thread time (printed for the benchmarks' notes).

    webTest.py <page folder> <native vellmor> <data folder>
"""
import os
import shutil
import subprocess
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pageTools import (canvas_at_pixel_centres, canvas_signature, check, differing, hero, page_shown,  # noqa: E402
                       read_png, run_page_test, serve, settled_picture, start_game)

# Keys, shots and a pause, tick by tick; {dir} is where the pictures go (a
# folder inside the current one: scripts write nowhere else).
SCRIPT = """20 shot {dir}/logo.png
30 tap Space
100 shot {dir}/menu.png
110 tap S
140 shot {dir}/start.png
+2 press Right
+25 release Right
+3 shot {dir}/walked.png
+5 press Down
+12 release Down
+2 tap P
+20 shot {dir}/paused.png
"""
SHOTS = ["logo", "menu", "start", "walked", "paused"]
SEED = 7


def native_shots(vellmor, data, work):
    script = os.path.join(work, "script.txt")
    with open(script, "w") as file:
        file.write(SCRIPT.format(dir=".") + "+5 tap Esc\n+5 tap Y\n+20 tap Q\n+20 tap Enter\n")
    subprocess.run([vellmor, "--headless", "--seed", str(SEED), "--data", data, "--script", script], cwd=work,
                   check=False, capture_output=True, timeout=120)
    return {name: read_png(open(os.path.join(work, name + ".png"), "rb").read()) for name in SHOTS}


def same_pixels(browser, url, native):
    browser.navigate(url + "?" + urllib.parse.urlencode({"seed": SEED, "script": SCRIPT.format(dir=".")}))
    page_shown(browser)
    browser.evaluate("window.vellmorStarted = performance.now(); window.vellmorMetrics = null; 0")
    metrics_before = {m["name"]: m["value"] for m in browser.call("Performance.getMetrics")["metrics"]}
    browser.wait_for("Module.FS.analyzePath(Module.FS.cwd() + '/paused.png').exists", 60,
                     "the scripted run's last picture")
    elapsed = browser.evaluate("(performance.now() - window.vellmorStarted) / 1000")
    ticks, busy = browser.evaluate("[Module._vellmorTicks(), Module._vellmorBusyMilliseconds()]")
    metrics_after = {m["name"]: m["value"] for m in browser.call("Performance.getMetrics")["metrics"]}
    for name in SHOTS:
        data = bytes(browser.evaluate(f"Array.from(Module.FS.readFile(Module.FS.cwd() + '/{name}.png'))"))
        wrong = differing(read_png(data), native[name])
        check(wrong == 0, f"the page's picture '{name}' is the native game's ({wrong} pixels differ)")
    time.sleep(0.5)  # the paused picture reaches the canvas at the next refresh
    wrong = differing(canvas_at_pixel_centres(browser), native["paused"])
    check(wrong == 0, f"the canvas shows the paused picture, pixel for pixel ({wrong} differ)")

    task = metrics_after["TaskDuration"] - metrics_before["TaskDuration"]
    print(f"timing: {ticks} ticks in {elapsed:.1f} s of the page's time since it showed "
          f"({ticks / max(elapsed, 1e-9):.2f} a second); the game's own work {busy / max(ticks, 1):.2f} ms a tick; "
          f"Chromium's main thread busy {100 * task / max(elapsed, 1e-9):.1f} % of the time", flush=True)


def saved_game_survives_reload(browser, url):
    browser.navigate(url + "?seed=5")
    start_game(browser)
    time.sleep(0.5)
    before = hero(browser)
    browser.key("ArrowRight", "ArrowRight")
    time.sleep(1.0)
    browser.key("ArrowRight", "ArrowRight", down=False)
    time.sleep(0.3)
    walked = hero(browser)
    check(walked[1] > before[1] and walked[2] == before[2], f"the Right arrow walks the hero right ({before} -> {walked})")
    silent = browser.evaluate("Module.vellmorAudio ? Module.vellmorLoudest : -1")
    browser.tap("Space", " ", " ")  # he drops what he holds, with its sound
    time.sleep(0.6)
    loudest = browser.evaluate("Module.vellmorAudio ? Module.vellmorLoudest : -1")
    check(silent == 0 and loudest > 0.05,
          f"the speaker sounds through Web Audio when the hero drops his staff (loudest sample {silent}, then {loudest})")
    browser.tap("KeyS", "s", "s")
    time.sleep(0.5)
    browser.tap("KeyY", "y", "y")
    browser.wait_for("Module.FS.analyzePath('/save/VELLMOR.SAV').exists", 10, "the saved game")
    saved = hero(browser)
    browser.wait_for("Module.vellmorSavesKept > 0", 10, "the browser's storage taking the saved game")
    browser.reload(ignoreCache=True)
    start_game(browser, with_mouse=True)
    fresh = hero(browser)
    browser.tap("KeyL", "l", "l")
    time.sleep(0.5)
    browser.tap("KeyY", "y", "y")
    browser.wait_for(f"Module._vellmorHeroX() == {saved[1]}", 10, "the loaded game")
    loaded = hero(browser)
    check(loaded == saved and fresh != saved,
          f"after reloading the page, the loaded game has the hero where he was saved ({saved}; a new game: {fresh})")


def quitting_ends_the_page(browser):
    """From play: the quit question, the menu's Quit, the credits; the page says the game has ended."""
    playing = canvas_signature(browser)
    browser.tap("Escape", "Escape")
    time.sleep(0.5)
    browser.tap("KeyY", "y", "y")
    check(settled_picture(browser, 15, unlike=playing) is not None, "the quit question leads back to the menu")
    browser.tap("KeyQ", "q", "q")
    time.sleep(1.5)
    browser.tap("Enter", "Enter", "\r")
    browser.wait_for("document.getElementById('status').textContent.includes('ended')", 15, "the end of the game")
    shown = browser.evaluate("!document.getElementById('loading').classList.contains('hidden')")
    check(shown, "quitting ends the game and the page says so")


def failed_load_says_so(browser, page, work):
    """The page without its data file: a clear message in place of the game."""
    broken = os.path.join(work, "broken-page")
    shutil.copytree(page, broken)
    os.remove(os.path.join(broken, "vellmor.data"))
    server, url = serve(broken)
    expected_errors_from = len(browser.console)
    try:
        browser.navigate(url)
        browser.wait_for("document.getElementById('loading').classList.contains('failed')", 20, "a failed load")
        text = browser.evaluate("document.getElementById('status').textContent")
        check("vellmor.data did not load" in text and "Reload" in text, f"a failed load says what failed ('{text}')")
    finally:
        server.shutdown()
    del browser.console[expected_errors_from:]  # the missing file's own error, as expected


def checks(browser, url, context):
    browser.call("Performance.enable")
    same_pixels(browser, url, native_shots(context.vellmor, context.data, context.work))
    saved_game_survives_reload(browser, url)
    quitting_ends_the_page(browser)
    failed_load_says_so(browser, context.page, context.work)


if __name__ == "__main__":
    sys.exit(run_page_test(checks))
