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

VELLMOR_WEB_SKIP (set by the test command when emscripten or Chromium could
not be installed) skips it with that reason.
"""
import base64
import functools
import http.server
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402

SKIP = 77
failures = []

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


def check(ok, what):
    print(("ok      " if ok else "FAILED  ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def read_png(data):
    """A PNG's pixels as rows of (red, green, blue): palette or RGBA, 8 bits."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, palette = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    assert depth == 8 and colour in (3, 6), f"a PNG of depth {depth}, colour type {colour}"
    step = 1 if colour == 3 else 4
    raw, stride = zlib.decompress(idat), width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                nearest = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
                line[i] = (line[i] + nearest) & 255
        previous = line
        rows.append([palette[v] for v in line] if colour == 3 else
                    [tuple(line[i:i + 3]) for i in range(0, stride, 4)])
    return rows


def differing(a, b):
    if len(a) != len(b) or len(a[0]) != len(b[0]):
        return -1
    return sum(pa != pb for ra, rb in zip(a, b) for pa, pb in zip(ra, rb))


def serve(folder):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/index.html"


def native_shots(vellmor, data, work):
    script = os.path.join(work, "script.txt")
    with open(script, "w") as file:
        file.write(SCRIPT.format(dir=".") + "+5 tap Esc\n+5 tap Y\n+20 tap Q\n+20 tap Enter\n")
    subprocess.run([vellmor, "--headless", "--seed", str(SEED), "--data", data, "--script", script], cwd=work,
                   check=False, capture_output=True, timeout=120)
    return {name: read_png(open(os.path.join(work, name + ".png"), "rb").read()) for name in SHOTS}


def page_shown(browser):
    browser.wait_for("document.getElementById('loading').classList.contains('hidden')", 60, "the game shows")


def canvas_at_pixel_centres(browser):
    """The canvas sampled at the middle of each of the game's 320 x 200 pixels."""
    rgb = browser.evaluate("""(() => {
        const c = document.getElementById('screen');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        const out = [];
        for (let y = 0; y < 200; y++)
          for (let x = 0; x < 320; x++) {
            const i = (Math.floor((y + 0.5) * c.height / 200) * c.width + Math.floor((x + 0.5) * c.width / 320)) * 4;
            out.push(d[i], d[i + 1], d[i + 2]);
          }
        return btoa(out.map(v => String.fromCharCode(v)).join(''));
    })()""")
    raw = base64.b64decode(rgb)
    return [[tuple(raw[(y * 320 + x) * 3:(y * 320 + x) * 3 + 3]) for x in range(320)] for y in range(200)]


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


def hero(browser):
    return browser.evaluate("[Module._vellmorHeroRoom(), Module._vellmorHeroX(), Module._vellmorHeroY()]")


CANVAS_LIT = """() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let lit = 0;
    for (let i = 0; i < d.length; i += 64) if (d[i] | d[i + 1] | d[i + 2]) lit++;
    return lit;
}"""


def canvas_signature(browser):
    return browser.evaluate("""(() => {
        const c = document.getElementById('screen');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let lit = 0, sum = 0;
        for (let i = 0; i < d.length; i += 4) { if (d[i] | d[i + 1] | d[i + 2]) lit++; sum = (sum * 31 + d[i] + d[i + 1] + d[i + 2]) >>> 0; }
        return [lit, sum];
    })()""")


def click_picture(browser, x, y):
    """A click on the game's pixel (x, y), wherever the canvas is on the page."""
    left, top, width, height = browser.evaluate(
        "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
        " return [r.left, r.top, r.width, r.height]; })()")
    browser.click(left + (x + 0.5) * width / 320, top + (y + 0.5) * height / 200)


def settled_picture(browser, seconds, unlike=None):
    """The canvas once it stops changing (and differs from `unlike`)."""
    deadline = time.time() + seconds
    last = None
    while time.time() < deadline:
        now = canvas_signature(browser)
        if now == last and now != unlike and now[0] > 0:
            return now
        last = now
        time.sleep(0.4)
    return None


def start_game(browser, with_mouse=False):
    page_shown(browser)
    browser.wait_for(f"({CANVAS_LIT})() > 0", 20, "the logo")
    logo = canvas_signature(browser)
    check(logo[0] > 0, f"the logo shows ({logo[0]} lit pixels)")
    browser.tap("Space", " ", " ")
    menu = settled_picture(browser, 15, unlike=logo)
    check(menu is not None, "a key leads on to the menu, which settles")
    # The menu takes input once it has faded in; until a game is drawn (the
    # room shown is set by the playfield's drawing) the key or click is given
    # again, a few seconds apart.
    attempts = 0
    for attempts in range(1, 6):
        if with_mouse:
            click_picture(browser, 160, 70)  # the menu's Start Game button
        else:
            browser.tap("KeyS", "s", "s")
        try:
            browser.wait_for("Module._vellmorHeroRoom() != 0", 3, "a new game")
            break
        except AssertionError:
            pass
    check(hero(browser)[0] != 0, "a new game starts from the menu" + (" with a click" if with_mouse else " with S") +
          f" ({attempts} tries)")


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
    browser.call("Page.reload", ignoreCache=True)
    time.sleep(0.5)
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
    try:
        browser.navigate(url)
        browser.wait_for("document.getElementById('loading').classList.contains('failed')", 20, "a failed load")
        text = browser.evaluate("document.getElementById('status').textContent")
        check("vellmor.data did not load" in text and "Reload" in text, f"a failed load says what failed ('{text}')")
    finally:
        server.shutdown()


def main():
    if os.environ.get("VELLMOR_WEB_SKIP"):
        print(f"skipped: {os.environ['VELLMOR_WEB_SKIP']}")
        return SKIP
    page, vellmor, data = (os.path.abspath(p) for p in sys.argv[1:4])
    if not shutil.which("chromium"):
        print("FAILED  no chromium (scripts/setup.sh web installs it)")
        return 1
    if not os.path.exists(os.path.join(page, "vellmor.wasm")):
        print(f"FAILED  no page in {page} (scripts/web builds it)")
        return 1
    server, url = serve(page)
    browser = Browser()
    work = tempfile.mkdtemp(prefix="vellmor-web-")
    try:
        browser.call("Performance.enable")
        same_pixels(browser, url, native_shots(vellmor, data, work))
        saved_game_survives_reload(browser, url)
        quitting_ends_the_page(browser)
        errors = [line for line in browser.console if line.startswith("exception")]
        check(not errors, f"no script errors ({errors[:3]})")
        failed_load_says_so(browser, page, work)
    except (AssertionError, RuntimeError) as error:
        check(False, str(error))
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
