#!/usr/bin/env python3
"""The page's picture, through WebGL and on a 2D canvas:

- the same pixels: the test script's last picture (webTest.py's) on the
  canvas, every one of the game's 320 x 200 pixels sampled at its middle, is
  the native game's, through WebGL and on a 2D canvas, as the page drew it
  (changed rows after changed rows) and drawn whole at a canvas size of
  whole steps across and at two that are not; and the two ways give the
  same canvas, pixel for pixel, seams included;
- the picture stays: resizing the page (by a few pixels, so the canvas keeps
  its size, and by enough to change it) keeps the picture on the canvas in
  play, paused, in the quit question and in the menu, through WebGL and on a
  2D canvas where the browser has no WebGL; a lost WebGL context, given
  back, shows the picture again;
- the choice: ?renderer= chooses, and the page's own choice in this
  Chromium, whose WebGL is drawn on the processor, is the 2D canvas.

    presentTest.py <page folder> <native vellmor> <data folder>
"""
import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pageTools import (CANVAS_LIT, canvas_at_pixel_centres, canvas_pixels, check, differing,  # noqa: E402
                       page_shown, run_page_test, settled_picture, start_game)
from webTest import SCRIPT, SEED, native_shots  # noqa: E402

# Canvas sizes: 3 x 3.6 steps (the page's own at 960 pixels across),
# 3.125 x 3.75, and 4.5 x 5.4 (wider than a row of WebGL's column map).
SIZES = [(960, 720), (1000, 750), (1440, 1080)]
RENDERER = "window.vellmorPresent ? vellmorPresent.renderer : 'none'"
NO_WEBGL = """(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
    };
})();"""


def set_canvas_size(browser, width, height):
    browser.evaluate(f"(() => {{ const c = document.getElementById('screen'); c.width = {width}; c.height = {height}; }})()")


def wait_for_picture(browser, expected, seconds=10):
    """The canvas's samples once they are `expected` (or the last ones, after `seconds`)."""
    deadline = time.time() + seconds
    while True:
        samples = canvas_at_pixel_centres(browser)
        if differing(samples, expected) == 0 or time.time() > deadline:
            return samples
        time.sleep(0.2)


def same_pixels(browser, url, native):
    canvases = {}
    for renderer in ("webgl", "2d"):
        browser.navigate(url + "?" + urllib.parse.urlencode({"seed": SEED, "script": SCRIPT.format(dir="."),
                                                             "renderer": renderer}))
        page_shown(browser)
        check(browser.evaluate(RENDERER) == renderer, f"?renderer={renderer} draws that way")
        browser.wait_for("Module.FS.analyzePath(Module.FS.cwd() + '/paused.png').exists", 60,
                         "the scripted run's last picture")
        # First as the page drew it, changed rows after changed rows, then
        # drawn whole at each size.
        for size in [None] + SIZES:
            if size:
                set_canvas_size(browser, *size)
            wrong = differing(wait_for_picture(browser, native["paused"]), native["paused"])
            width, height, pixels = canvas_pixels(browser)
            how = f"at {width} x {height}" + (", the page's own size" if size is None else "")
            check(wrong == 0, f"{renderer} {how}: the canvas shows the native game's paused picture at every "
                              f"pixel's middle ({wrong} differ)")
            canvases[renderer, size] = how, pixels
    for size in [None] + SIZES:
        (how, webgl), (_, flat) = canvases["webgl", size], canvases["2d", size]
        wrong = sum(webgl[i:i + 3] != flat[i:i + 3] for i in range(0, min(len(webgl), len(flat)), 3))
        check(len(webgl) == len(flat) and wrong == 0,
              f"{how} WebGL and the 2D canvas give the same {len(webgl) // 3} pixels ({wrong} differ)")


def resize_to(browser, width, height):
    browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=False)
    browser.wait_for(f"window.innerWidth == {width} && window.innerHeight == {height}", 10, "the resize")
    # The resize's own handling and the next picture on the screen.
    browser.evaluate("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(0))))")


def lit_pixels(samples):
    return sum(pixel != (0, 0, 0) for row in samples for pixel in row)


def resizes_keep_picture(browser, renderer, where, still):
    """Resizes the page a few pixels (the canvas keeps its size), smaller (it
    shrinks) and back; after each the canvas still shows the picture."""
    if still:
        before = settled_picture(browser, 15)
        check(before is not None, f"{renderer}, {where}: the picture settles")
    shown = canvas_at_pixel_centres(browser)
    lit = lit_pixels(shown)
    for width, height, change in ((1277, 995, "a few pixels smaller"), (1280, 830, "smaller, the canvas too"),
                                  (1280, 1000, "back")):
        resize_to(browser, width, height)
        size = browser.evaluate("(() => { const c = document.getElementById('screen'); return [c.width, c.height]; })()")
        if still:
            wrong = differing(canvas_at_pixel_centres(browser), shown)
            check(wrong == 0, f"{renderer}, {where}: resized {change} ({width} x {height}, canvas {size[0]} x "
                              f"{size[1]}), the canvas shows the same picture ({wrong} pixels differ)")
        else:
            now = lit_pixels(canvas_at_pixel_centres(browser))
            check(now > lit // 2, f"{renderer}, {where}: resized {change} ({width} x {height}, canvas {size[0]} x "
                                  f"{size[1]}), the canvas is lit ({now} of the game's pixels, {lit} before)")


def lost_context_comes_back(browser):
    """While paused: the browser takes the WebGL context and gives it back."""
    shown = canvas_at_pixel_centres(browser)
    browser.evaluate("""(() => {
        const c = document.getElementById('screen');
        c.addEventListener('webglcontextlost', () => { window.contextLost = true; }, {once: true});
        window.loser = c.getContext('webgl2').getExtension('WEBGL_lose_context');
        loser.loseContext();
    })()""")
    browser.wait_for("window.contextLost", 10, "the context lost")
    lost = browser.evaluate(f"({CANVAS_LIT})()")
    browser.evaluate("loser.restoreContext()")
    browser.wait_for("!document.getElementById('screen').getContext('webgl2').isContextLost()", 10,
                     "the context back")
    wrong = differing(wait_for_picture(browser, shown), shown)
    check(lost == 0 and wrong == 0,
          f"a lost WebGL context, given back, shows the paused picture again ({lost} lit samples while lost; "
          f"{wrong} pixels differ)")


def picture_stays(browser, url, renderer):
    """Play, pause, the quit question, the menu: each resized; WebGL's context
    lost and given back while paused."""
    query = "?seed=5" + ("&renderer=webgl" if renderer == "webgl" else "")
    script = None
    if renderer == "2d":  # a browser without WebGL
        script = browser.call("Page.addScriptToEvaluateOnNewDocument", source=NO_WEBGL)["identifier"]
    try:
        browser.navigate(url + query)
        start_game(browser)
        check(browser.evaluate(RENDERER) == renderer,
              f"the page draws with {renderer}" + (" where the browser has no WebGL" if script else ""))
        resizes_keep_picture(browser, renderer, "in play", still=False)
        browser.tap("KeyP", "p", "p")
        resizes_keep_picture(browser, renderer, "paused", still=True)
        if renderer == "webgl":
            lost_context_comes_back(browser)
        browser.tap("KeyP", "p", "p")
        time.sleep(0.3)
        browser.tap("Escape", "Escape")
        resizes_keep_picture(browser, renderer, "in the quit question", still=True)
        browser.tap("KeyY", "y", "y")
        resizes_keep_picture(browser, renderer, "in the menu", still=True)
    finally:
        browser.call("Emulation.clearDeviceMetricsOverride")
        if script:
            browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script)


def own_choice(browser, url):
    browser.navigate(url + "?seed=5")
    page_shown(browser)
    software = browser.evaluate("""(() => {
        const gl = document.createElement('canvas').getContext('webgl2');
        const named = gl && gl.getExtension('WEBGL_debug_renderer_info');
        return named ? gl.getParameter(named.UNMASKED_RENDERER_WEBGL) : '';
    })()""")
    if "SwiftShader" in software:
        check(browser.evaluate(RENDERER) == "2d", f"where WebGL is drawn on the processor ({software[:40]}…), "
                                                  "the page draws on a 2D canvas")
    else:
        print(f"note: this Chromium's WebGL is '{software}', not SwiftShader: the page's own choice is not checked")


def checks(browser, url, context):
    same_pixels(browser, url, native_shots(context.vellmor, context.data, context.work))
    picture_stays(browser, url, "webgl")
    picture_stays(browser, url, "2d")
    own_choice(browser, url)


if __name__ == "__main__":
    sys.exit(run_page_test(checks))
