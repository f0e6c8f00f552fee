"""What the page's tests share: a server for the page's folder, Chromium over
the DevTools protocol (cdp.py), reading the canvas and the game's state, the
way to a new game, and the harness that runs a test's checks.

A page test is a file tests/web/<name>Test.py whose main() returns
run_page_test(body), body(browser, url, context) doing the checks; the build
runs every such file (tests/CMakeLists.txt) as

    <name>Test.py <page folder> <native vellmor> <data folder>

VELLMOR_WEB_SKIP (set by the test command when emscripten or Chromium could
not be installed) skips them with that reason. Waits are for conditions
(Browser.wait_for), never for fixed times alone, so that a busy machine only
makes them slower.
"""
import base64
import functools
import http.server
import os
import shutil
import struct
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402

SKIP = 77
failures = []


class PageContext:
    """The page's folder, the native game and its data, and a scratch folder."""

    def __init__(self, page, vellmor, data, work):
        self.page, self.vellmor, self.data, self.work = page, vellmor, data, work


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


def page_shown(browser):
    browser.wait_for("document.getElementById('loading').classList.contains('hidden')", 60, "the game shows")


# What the canvas holds, whichever way the page draws it (WebGL or a 2D
# canvas), as {width, height, data: red, green, blue, alpha bytes, top row
# first}: the page's own reader (web/page-present.js). A test never asks the
# canvas for a context itself: one that is not the page's own is refused, or,
# asked first, takes the canvas from the page. Before the game shows, every
# pixel is black.
CANVAS_PIXELS = """(window.vellmorPresent ? vellmorPresent.pixels() : (() => {
    const c = document.getElementById('screen');
    return {width: c.width, height: c.height, data: c.getContext('2d').getImageData(0, 0, c.width, c.height).data};
})())"""


def canvas_at_pixel_centres(browser):
    """The canvas sampled at the middle of each of the game's 320 x 200 pixels."""
    rgb = browser.evaluate("""(() => {
        const c = CANVAS_PIXELS;
        const d = c.data;
        const out = [];
        for (let y = 0; y < 200; y++)
          for (let x = 0; x < 320; x++) {
            const i = (Math.floor((y + 0.5) * c.height / 200) * c.width + Math.floor((x + 0.5) * c.width / 320)) * 4;
            out.push(d[i], d[i + 1], d[i + 2]);
          }
        return btoa(out.map(v => String.fromCharCode(v)).join(''));
    })()""".replace("CANVAS_PIXELS", CANVAS_PIXELS))
    raw = base64.b64decode(rgb)
    return [[tuple(raw[(y * 320 + x) * 3:(y * 320 + x) * 3 + 3]) for x in range(320)] for y in range(200)]


def canvas_pixels(browser):
    """Every pixel of the canvas: (width, height, red-green-blue bytes row after row)."""
    width, height, rgb = browser.evaluate("""(() => {
        const c = CANVAS_PIXELS;
        const out = new Uint8Array(c.width * c.height * 3);
        for (let i = 0, o = 0; i < c.data.length; i += 4, o += 3) out.set(c.data.subarray(i, i + 3), o);
        let text = '';
        for (let i = 0; i < out.length; i += 0x8000) text += String.fromCharCode.apply(null, out.subarray(i, i + 0x8000));
        return [c.width, c.height, btoa(text)];
    })()""".replace("CANVAS_PIXELS", CANVAS_PIXELS))
    return width, height, base64.b64decode(rgb)


def hero(browser):
    return browser.evaluate("[Module._vellmorHeroRoom(), Module._vellmorHeroX(), Module._vellmorHeroY()]")


CANVAS_LIT = """() => {
    const d = CANVAS_PIXELS.data;
    let lit = 0;
    for (let i = 0; i < d.length; i += 64) if (d[i] | d[i + 1] | d[i + 2]) lit++;
    return lit;
}""".replace("CANVAS_PIXELS", CANVAS_PIXELS)


def canvas_signature(browser):
    return browser.evaluate("""(() => {
        const d = CANVAS_PIXELS.data;
        let lit = 0, sum = 0;
        for (let i = 0; i < d.length; i += 4) { if (d[i] | d[i + 1] | d[i + 2]) lit++; sum = (sum * 31 + d[i] + d[i + 1] + d[i + 2]) >>> 0; }
        return [lit, sum];
    })()""".replace("CANVAS_PIXELS", CANVAS_PIXELS))


def settled_hero(browser):
    """The hero's place once it stops changing (he has stopped walking)."""
    last = None
    for _ in range(20):
        now = hero(browser)
        if now == last:
            return now
        last = now
        time.sleep(0.6)
    return last


def screenshot(browser, context, name):
    """The page as shown, into web-shots/ beside the page, for a person to look at."""
    shots = os.path.join(os.path.dirname(context.page), "web-shots")
    os.makedirs(shots, exist_ok=True)
    path = os.path.join(shots, name)
    with open(path, "wb") as file:
        file.write(base64.b64decode(browser.call("Page.captureScreenshot", format="png")["data"]))
    print(f"        screenshot {path}")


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
    # A key while the logo fades in only cuts the fade short (the logo then
    # holds for half a minute): the key goes in once it has settled.
    logo = settled_picture(browser, 20) or canvas_signature(browser)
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



def run_page_test(body):
    """Runs body(browser, url, context) against the page served from argv[1]."""
    if os.environ.get("VELLMOR_WEB_SKIP"):
        print(f"skipped: {os.environ['VELLMOR_WEB_SKIP']}")
        return SKIP
    page, vellmor, data = (os.path.abspath(p) for p in sys.argv[1:4])
    if not shutil.which("chromium"):
        print("FAILED  no chromium (scripts/setup.sh web installs it)")
        return 1
    if not os.path.exists(os.path.join(page, "vellmor.wasm")):
        print(f"FAILED  no page in {page} (scripts/setup.sh web builds it)")
        return 1
    server, url = serve(page)
    browser = Browser()
    work = tempfile.mkdtemp(prefix="vellmor-web-")
    try:
        body(browser, url, PageContext(page, vellmor, data, work))
        errors = [line for line in browser.console if line.startswith("exception")]
        check(not errors, f"no script errors ({errors[:3]})")
    except (AssertionError, RuntimeError) as error:
        check(False, str(error))
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0
