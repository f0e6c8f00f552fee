"""What the tests of the page's life, its saved games and its recordings
share (beside pageTools.py): clicks on the page's own buttons, two ways to
the program's end, a second tab of the same browser, a reload that watches
for the question the page asks before it is left, and files given to the
page's file choosers."""
import json
import os
import sys
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, WebSocket  # noqa: E402
from pageTools import settled_picture  # noqa: E402


def click_button(browser, text, seconds=20):
    """Waits for the visible button that says `text`, and clicks it."""
    find = f"""[...document.querySelectorAll('button')].find(
        b => b.textContent === {json.dumps(text)} && b.offsetParent !== null && !b.disabled)"""
    browser.wait_for(f"!!{find}", seconds, f"the button '{text}'")
    box = browser.evaluate(f"""(() => {{
        const b = {find};
        b.scrollIntoView({{block: 'center'}});
        const r = b.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
    }})()""")
    browser.click(*box)


def status(browser):
    return browser.evaluate("document.getElementById('status').textContent")


def ticks(browser):
    return browser.evaluate("Module._vellmorTicks()")


def end_from_logo(browser):
    """The issue's impatient player: Space past the logo, Space in the menu
    (quit), Space through the credits; the program ends. The menu's picture,
    as it settled."""
    logo = settled_picture(browser, 30)
    browser.tap("Space", " ", " ")
    menu = settled_picture(browser, 30, unlike=logo)
    browser.tap("Space", " ", " ")
    time.sleep(1.0)
    browser.tap("Space", " ", " ")
    browser.wait_for("document.getElementById('status').textContent.includes('ended')", 30, "the end of the program")
    return menu


class Tab(Browser):
    """Another tab of the same Chromium, with its own protocol connection."""

    def __init__(self, browser, url):
        port = browser.socket.sock.getpeername()[1]
        self.target = browser.call("Target.createTarget", url=url)["targetId"]
        pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = next(p for p in pages if p.get("id") == self.target)
        self.opener = browser
        self.socket = WebSocket(page["webSocketDebuggerUrl"])
        self.next_id = 0
        self.console = []
        self.events = []
        self.call("Runtime.enable")
        self.call("Page.enable")

    def close(self):
        self.opener.call("Target.closeTarget", targetId=self.target)


def target_of(browser):
    """The target id of the browser's first page (its own tab)."""
    infos = browser.call("Target.getTargets")["targetInfos"]
    return next(t["targetId"] for t in infos if t["type"] == "page" and t["url"].startswith("http"))


def send(browser, method, **params):
    browser.next_id += 1
    browser.socket.send(json.dumps({"id": browser.next_id, "method": method, "params": params}))
    return browser.next_id


def reload_watching_for_question(browser, seconds=20, leave=False):
    """Reloads the page, answering the question asked before leaving if one
    comes (stay, or `leave`); returns whether it came."""
    reload_id = send(browser, "Page.reload")
    asked = answered = loaded = False
    deadline = time.time() + seconds
    while time.time() < deadline and not (answered or loaded):
        message = json.loads(browser.socket.receive())
        method = message.get("method")
        if method == "Page.javascriptDialogOpening" and message["params"]["type"] == "beforeunload":
            asked = True
            send(browser, "Page.handleJavaScriptDialog", accept=leave)
        elif method == "Page.javascriptDialogClosed":
            answered = not leave
        elif method == "Page.loadEventFired":
            loaded = True
        elif message.get("id") == reload_id and "error" in message:
            raise RuntimeError(f"Page.reload: {message['error']}")
    assert answered or loaded, f"the reload neither asked nor loaded within {seconds} s"
    if asked:  # the answers still on their way
        time.sleep(0.3)
        browser.evaluate("0")
    return asked


def choose_file(browser, selector, path):
    """The file as the player picks it in the page's file chooser."""
    document = browser.call("DOM.getDocument")["root"]["nodeId"]
    node = browser.call("DOM.querySelector", nodeId=document, selector=selector)["nodeId"]
    browser.call("DOM.setFileInputFiles", files=[path], nodeId=node)
