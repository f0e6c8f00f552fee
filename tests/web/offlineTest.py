#!/usr/bin/env python3
"""The page as a player meets it on a slow line, offline and installed:

- the first visit on a 1 Mbit/s line, from a server that compresses as web
  sites do: one progress bar follows the bytes of all three of the game's
  files and reaches 100 % only once every one has arrived; the service
  worker then keeps every file of the page;
- the note that sound starts with the first key goes once it has;
- offline (the browser's network off and the server gone), a reload starts
  the game from the worker: the logo is drawn;
- the web app manifest is linked, valid and installable, its icons (192 and
  512) and the favicons load at the sizes they claim, and its colours are
  the page's;
- a new build (a changed worker) is found on the next visit: the page says a
  new version is ready, and its button reloads into it, the older build's
  cache gone;
- opened as a file, the page says once that it must be served, and how;
  a game file missing or broken, it says which and why, once.

    offlineTest.py <page folder> <native vellmor> <data folder>
"""
import json
import os
import re
import shutil
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pageTools import CANVAS_LIT, check, page_shown, run_page_test  # noqa: E402
from siteServer import Site  # noqa: E402

GAME_FILES = ["vellmor.js", "vellmor.wasm", "vellmor.data"]
SLOW_LINE = {"offline": False, "latency": 40, "downloadThroughput": 125000, "uploadThroughput": 125000}
FAST_LINE = {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}
NO_LINE = {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}

# The bar's value every 20 ms from the page's start, on the page's own clock.
BAR_SAMPLER = """
window.vellmorBar = [];
setInterval(() => {
  const bar = document.getElementById('progress');
  if (bar) window.vellmorBar.push([performance.now(), bar.value / bar.max]);
}, 20);
"""


def page_files(folder):
    """Every file of the page but the worker itself, by its path in the page."""
    found = []
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/")
            if path != "vellmor-worker.js":
                found.append(path)
    return sorted(found)


def png_size(path):
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as file:
        head = file.read(24)
    return struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None


def cache_names(browser):
    return browser.evaluate("caches.keys()")


def first_visit_on_a_slow_line(browser, url, folder):
    browser.call("Network.enable")
    browser.call("Network.emulateNetworkConditions", **SLOW_LINE)
    sampler = browser.call("Page.addScriptToEvaluateOnNewDocument", source=BAR_SAMPLER)["identifier"]
    browser.navigate(url)
    page_shown(browser)
    browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=sampler)
    browser.call("Network.emulateNetworkConditions", **FAST_LINE)
    samples = browser.evaluate("window.vellmorBar")
    ends = browser.evaluate("""Object.fromEntries(performance.getEntriesByType('resource')
        .filter(e => /\\/vellmor\\.(js|wasm|data)$/.test(e.name))
        .map(e => [e.name.replace(/.*\\//, ''), e.responseEnd]))""")
    sizes = {name: os.path.getsize(os.path.join(folder, name)) for name in GAME_FILES}
    total = sum(sizes.values())
    check(sorted(ends) == sorted(GAME_FILES), f"the page fetched the game's three files ({sorted(ends)})")
    if sorted(ends) != sorted(GAME_FILES):
        return
    last = max(ends.values())
    # The network's clock says when a file's last byte came; the page reads
    # it a little later (later still on a busy machine): a full bar before
    # the last byte is wrong at once, a bar that has not counted a file yet
    # only once the page has had a quarter of a second to read it.
    full_early = [(round(t), value) for t, value in samples if value >= 0.999 and t < last - 20]
    check(samples and samples[-1][1] == 1 and not full_early,
          f"the bar reaches 100 % only once the last file has arrived, at {last:.0f} ms "
          f"(full before: {full_early[:3]}; last value {samples[-1][1] if samples else None})")
    behind = []
    for t, value in samples:
        owed = sum(sizes[name] for name, end in ends.items() if end <= t - 250) / total
        if value < owed - 0.02:
            behind.append((round(t), round(value, 3), round(owed, 3)))
    check(not behind, "the bar counts every file that has arrived (vellmor.js "
          f"at {ends['vellmor.js']:.0f} ms, vellmor.wasm at {ends['vellmor.wasm']:.0f}, vellmor.data at "
          f"{ends['vellmor.data']:.0f}; behind at (ms, value, arrived): {behind[:3]})")
    steps = {round(value, 3) for _, value in samples if 0 < value < 1}
    check(len(steps) >= 10, f"the bar moves by bytes, not by whole files ({len(steps)} values between 0 and 1)")


def worker_keeps_the_page(browser, folder):
    browser.wait_for("navigator.serviceWorker.controller !== null", 30, "the service worker")
    names = cache_names(browser)
    kept = browser.evaluate("""caches.keys().then(names => caches.open(names[0])).then(cache => cache.keys())
        .then(requests => requests.map(r => new URL(r.url).pathname.slice(1)).sort())""") if names else []
    wanted = page_files(folder)
    check(len(names) == 1 and kept == wanted,
          f"the worker keeps every file of the page in one cache ({names}; missing {sorted(set(wanted) - set(kept))})")


def sound_note_goes(browser):
    shown = browser.evaluate("!document.getElementById('sound-note').hidden")
    browser.tap("Space", " ", " ")
    try:
        browser.wait_for("document.getElementById('sound-note').hidden", 10, "the sound note going")
    except AssertionError:
        pass
    state = browser.evaluate("Module.vellmorAudio ? Module.vellmorAudio.state : 'none'")
    gone = browser.evaluate("document.getElementById('sound-note').hidden")
    check(shown and gone and state == "running",
          f"the sound note shows until the first key, and goes once the sound runs (shown {shown}, gone {gone}, "
          f"sound {state})")


def starts_offline(browser, site):
    site.down = True
    browser.call("Network.emulateNetworkConditions", **NO_LINE)
    try:
        browser.reload()
        page_shown(browser)
        browser.wait_for(f"({CANVAS_LIT})() > 0", 20, "the logo")
    except AssertionError as error:
        print(f"        {error}")
    lit = browser.evaluate(f"({CANVAS_LIT})()")
    served = browser.evaluate("""performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
        .filter(e => e.workerStart > 0).map(e => e.name.replace(/.*\\//, '')).sort()""")
    check(lit > 0 and {"index.html", *GAME_FILES} <= set(served),
          f"offline, a reload starts the game from the worker: the logo is drawn ({lit} lit samples; "
          f"the worker served {served})")
    check(browser.evaluate("document.getElementById('update').hidden"), "the same build offers no new version")
    browser.call("Network.emulateNetworkConditions", **FAST_LINE)
    site.down = False


def manifest_installs(browser, folder):
    manifest = browser.call("Page.getAppManifest")
    check(manifest.get("url", "").endswith("/vellmor.webmanifest") and not manifest.get("errors"),
          f"the page links its manifest, which reads without errors ({manifest.get('url')}, {manifest.get('errors')})")
    try:
        installable = browser.call("Page.getInstallabilityErrors")["installabilityErrors"]
    except RuntimeError as error:
        installable = [str(error)]
    check(not installable, f"the browser can install the page ({installable})")
    data = json.loads(manifest.get("data") or "{}")
    theme = browser.evaluate("document.querySelector('meta[name=theme-color]').content")
    ground = browser.evaluate("getComputedStyle(document.body).backgroundColor")
    hex_ground = "#%02x%02x%02x" % tuple(int(v) for v in re.findall(r"\d+", ground)[:3])
    check(data.get("name") == "Vellmor" and data.get("short_name") and data.get("description") and
          data.get("start_url") and data.get("display") == "standalone" and
          data.get("theme_color") == theme == hex_ground and data.get("background_color") == hex_ground,
          f"the manifest names the game, starts it standalone, in the page's colours "
          f"({data.get('display')}, {data.get('theme_color')}, {data.get('background_color')}, page {hex_ground})")
    icons = [(icon["src"], icon["sizes"]) for icon in data.get("icons", [])]
    icons += browser.evaluate("""Array.from(document.querySelectorAll('link[rel~=icon], link[rel=apple-touch-icon]'))
        .map(l => [l.getAttribute('href'), l.getAttribute('sizes') || '180x180'])""")
    wrong = []
    for src, sizes in icons:
        loaded = browser.evaluate(f"""new Promise(done => {{ const i = new Image(); i.onload = () =>
            done(i.naturalWidth + 'x' + i.naturalHeight); i.onerror = () => done('none'); i.src = {json.dumps(src)}; }})""")
        on_disk = png_size(os.path.join(folder, src))
        if loaded != sizes or on_disk is None or "%dx%d" % on_disk != sizes:
            wrong.append((src, sizes, loaded))
    claimed = {sizes for _, sizes in icons}
    check({"192x192", "512x512"} <= claimed and "16x16" in claimed and not wrong,
          f"the icons and favicons load at their sizes, 192 and 512 among them ({len(icons)} icons; wrong: {wrong})")


def new_build_is_offered(browser, folder):
    worker = os.path.join(folder, "vellmor-worker.js")
    text = open(worker).read() if os.path.isfile(worker) else ""
    old = re.search(r"const version = '([^']+)';", text)
    check(old is not None, "the worker holds its build's version")
    if old is None:
        return
    with open(worker, "w") as file:
        file.write(text.replace(old.group(0), f"const version = '{old.group(1)}-next';"))
    browser.reload()
    page_shown(browser)
    try:
        browser.wait_for("!document.getElementById('update').hidden", 30, "the new version's message")
    except AssertionError as error:
        print(f"        {error}")
    message = browser.evaluate("document.getElementById('update').hidden ? '' : document.getElementById('update').innerText")
    check("new version" in message, f"the next visit after a new build says a new version is ready ('{message}')")
    if not message:
        return
    left, top, width, height = browser.evaluate(
        "(() => { const r = document.getElementById('update-reload').getBoundingClientRect();"
        " return [r.left, r.top, r.width, r.height]; })()")
    browser.evaluate("window.vellmorOldPage = true")
    browser.click(left + width / 2, top + height / 2)
    browser.wait_for("!window.vellmorOldPage && document.readyState === 'complete'", 30, "the page reloaded")
    page_shown(browser)
    names = cache_names(browser)
    check(browser.evaluate("document.getElementById('update').hidden") and len(names) == 1 and
          names[0].endswith(old.group(1) + "-next"),
          f"its button reloads into the new version and the older build's cache is gone ({names})")


def file_page_says_serve_it(browser, folder):
    browser.navigate("file://" + os.path.join(folder, "index.html"))
    try:
        browser.wait_for("document.getElementById('status').textContent.includes('http.server')", 20,
                         "the served-page message")
    except AssertionError as error:
        print(f"        {error}")
    text = browser.evaluate("document.getElementById('status').textContent")
    check("python3 -m http.server" in text and "served" in text and text.count("served") == 1 and
          "Script error" not in text and ".." not in text and "Reload" not in text,
          f"opened as a file, the page says once that it must be served, and how ('{text}')")


# A page whose game cannot start: what is done to its copy, and what the
# player must be told.
BROKEN_PAGES = [
    ("vellmor.js missing", lambda folder: os.remove(os.path.join(folder, "vellmor.js")), "vellmor.js did not load"),
    ("vellmor.wasm missing", lambda folder: os.remove(os.path.join(folder, "vellmor.wasm")),
     "vellmor.wasm did not load"),
    ("vellmor.wasm not a program", lambda folder: open(os.path.join(folder, "vellmor.wasm"), "wb").write(b"\0" * 64),
     "could not start"),
]


def broken_pages_say_why(browser, page, work):
    for case, breaking, told in BROKEN_PAGES:
        folder = os.path.join(work, "broken " + case)
        shutil.copytree(page, folder)
        breaking(folder)
        site = Site(folder)
        errors_from = len(browser.console)
        try:
            browser.navigate(site.origin + "/index.html")
            browser.wait_for("document.getElementById('loading').classList.contains('failed')", 30, case)
            text = browser.evaluate("document.getElementById('status').textContent")
            check(told in text and text.count("Reload") == 1 and ".." not in text,
                  f"{case}: the page says what failed, once ('{text}')")
        finally:
            site.close()
            del browser.console[errors_from:]  # the failure's own errors, as expected


def checks(browser, url, context):
    folder = os.path.join(context.work, "page")
    shutil.copytree(context.page, folder)
    site = Site(folder)

    def part(steps, *arguments):
        """One part of the checks: a wait that runs out or a page that is not there fails it, not those after it."""
        try:
            steps(browser, *arguments)
        except (AssertionError, RuntimeError) as error:
            check(False, f"{steps.__name__}: {str(error)[:300]}")

    try:
        part(first_visit_on_a_slow_line, site.origin + "/index.html", folder)
        part(worker_keeps_the_page, folder)
        part(sound_note_goes)
        part(starts_offline, site)
        part(manifest_installs, folder)
        part(new_build_is_offered, folder)
    finally:
        site.close()
    part(file_page_says_serve_it, folder)
    part(broken_pages_say_why, context.page, context.work)


if __name__ == "__main__":
    sys.exit(run_page_test(checks))
