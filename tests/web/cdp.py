"""Headless Chromium driven over its DevTools protocol, with nothing but
Python's own library: the browser is started with a debugging port, and one
websocket to the page carries the commands and their answers."""
import base64
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import tempfile
import time
import urllib.request


class WebSocket:
    """A client websocket, text frames only, as the DevTools protocol uses."""

    def __init__(self, url):
        match = re.match(r"ws://([^:/]+):(\d+)(/.*)", url)
        host, port, path = match.group(1), int(match.group(2)), match.group(3)
        self.sock = socket.create_connection((host, port), timeout=60)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        reply = b""
        while b"\r\n\r\n" not in reply:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise RuntimeError("the browser closed the websocket")
            reply += chunk
        head, self.buffer = reply.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise RuntimeError(f"no websocket: {head[:80]!r}")

    def send(self, text):
        data = text.encode()
        header = bytes([0x81])
        if len(data) < 126:
            header += bytes([0x80 | len(data)])
        elif len(data) < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(data))
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", len(data))
        mask = os.urandom(4)
        self.sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, count):
        while len(self.buffer) < count:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise RuntimeError("the browser closed the websocket")
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def receive(self):
        message = b""
        while True:
            first, second = self._read(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(length)
            opcode = first & 0x0F
            if opcode == 8:
                raise RuntimeError("the browser closed the websocket")
            if opcode in (0, 1, 2):
                message += payload
                if first & 0x80:
                    return message.decode()


class Browser:
    """Chromium with one page, and the protocol's commands on it."""

    def __init__(self, chromium="chromium"):
        # Chromium's helpers may still write into it as it closes.
        self.profile = tempfile.TemporaryDirectory(prefix="vellmor-chromium-", ignore_cleanup_errors=True)
        flags = ["--headless=new", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-quic", "--autoplay-policy=no-user-gesture-required",
                 "--remote-debugging-port=0", f"--user-data-dir={self.profile.name}",
                 "--window-size=1280,1000"]
        # Chromium's sandbox refuses root, and needs user namespaces some CI
        # machines do not give; it only ever loads the test's own local page.
        port = None if os.geteuid() == 0 else self._start(chromium, flags)
        if port is None:
            if os.geteuid() != 0:
                print("note: Chromium did not start with its sandbox here; starting it without", flush=True)
            port = self._start(chromium, flags + ["--no-sandbox"])
        if port is None:
            self.close()
            raise RuntimeError("Chromium did not start")
        pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = next(p for p in pages if p["type"] == "page")
        self.socket = WebSocket(page["webSocketDebuggerUrl"])
        self.next_id = 0
        self.console = []
        self.call("Runtime.enable")
        self.call("Page.enable")

    def _start(self, chromium, flags):
        """Chromium started; the port of its DevTools, or None if it did not start."""
        self.process = subprocess.Popen([chromium, *flags, "about:blank"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        deadline = time.time() + 60
        while time.time() < deadline:
            line = self.process.stderr.readline()
            if not line and self.process.poll() is not None:
                return None
            found = re.search(r"DevTools listening on ws://[^:]+:(\d+)/", line)
            if found:
                return int(found.group(1))
        self.process.kill()
        self.process.wait()
        return None

    def call(self, method, **params):
        self.next_id += 1
        asked = self.next_id
        self.socket.send(json.dumps({"id": asked, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.receive())
            if message.get("id") == asked:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if message.get("method") == "Runtime.consoleAPICalled":
                args = message["params"]["args"]
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            if (message.get("method") == "Page.javascriptDialogOpening"
                    and message["params"]["type"] == "beforeunload"):
                # A test that leaves the page means to: the question before
                # leaving unsaved play is answered (lifeTools watches for it).
                self.next_id += 1
                self.socket.send(json.dumps({"id": self.next_id, "method": "Page.handleJavaScriptDialog",
                                             "params": {"accept": True}}))
            if message.get("method") == "Runtime.exceptionThrown":
                details = message["params"]["exceptionDetails"]
                self.console.append("exception: " + details.get("exception", {}).get("description", details["text"]))

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, seconds, what):
        deadline = time.time() + seconds
        while time.time() < deadline:
            try:
                if self.evaluate(expression):
                    return
            except RuntimeError:  # the page is not there yet
                pass
            time.sleep(0.1)
        raise AssertionError(f"{what}: not within {seconds} s ({expression}); console: {self.console[-5:]}")

    def navigate(self, url):
        """Goes to the page and returns once its document has been read (a
        question before leaving the last one may delay that)."""
        try:
            self.evaluate("window.cdpLeaving = true")  # gone with the old document
        except RuntimeError:
            pass
        self.call("Page.navigate", url=url)
        self.wait_for("!window.cdpLeaving && document.readyState !== 'loading'", 30, "the page at " + url)

    def reload(self, **params):
        """Reloads the page and returns once the new document has been read
        (the old one, still standing a moment, is never taken for it)."""
        try:
            self.evaluate("window.cdpLeaving = true")
        except RuntimeError:
            pass
        self.call("Page.reload", **params)
        self.wait_for("!window.cdpLeaving && document.readyState !== 'loading'", 30, "the page reloaded")

    def key(self, code, key, text="", down=True):
        """A key as a keyboard sends it: by its place (code) and its meaning (key)."""
        codes = {"Space": 32, "Enter": 13, "Escape": 27, "ArrowRight": 39, "ArrowLeft": 37,
                 "ArrowUp": 38, "ArrowDown": 40}
        virtual = codes.get(code, ord(key.upper()) if len(key) == 1 else 0)
        params = {"type": "keyDown" if down else "keyUp", "code": code, "key": key,
                  "windowsVirtualKeyCode": virtual}
        if down and text:
            params["text"] = text
        self.call("Input.dispatchKeyEvent", **params)

    def tap(self, code, key, text=""):
        self.key(code, key, text, True)
        time.sleep(0.08)
        self.key(code, key, text, False)

    def click(self, x, y):
        """A left click at a place on the page, the pointer moved there first."""
        self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        time.sleep(0.1)
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", buttons=1, clickCount=1)
            time.sleep(0.1)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        # Chromium's helper processes may still write into the profile (its
        # storage, a service worker's cache) for a moment after it ends.
        for _ in range(40):
            try:
                self.profile.cleanup()
                return
            except OSError:
                time.sleep(0.25)
        shutil.rmtree(self.profile.name, ignore_errors=True)
