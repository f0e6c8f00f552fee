#!/usr/bin/env python3
"""The game in its real SDL window on a virtual X server, driven as a player
drives it: xdotool types and clicks, xwd takes screenshots, and each step is
checked on the picture. Run under xvfb-run (ctest's WindowTests does):

    windowTest.py <vellmor> <data folder> <scratch folder>

Screenshots of every step stay in the scratch folder.
"""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from closeWindow import close_window  # noqa: E402
from xwd import read_xwd  # noqa: E402

VELLMOR, DATA, WORK = (os.path.abspath(p) for p in sys.argv[1:4])
GREY = (170, 170, 170)  # a menu button's face
BUTTONS = {"Start Game": (160, 70, 63), "Restore Game": (160, 100, 63), "Instructions": (160, 130, 63),
           "Quit": (192, 160, 31), "About": (128, 160, 31)}
failures = []


def check(ok, what):
    print(("ok      " if ok else "FAILED  ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def xdo(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


class Game:
    """One run of vellmor in a window, and where its picture lies."""

    def __init__(self, *options, name="run"):
        self.name = name
        self.shots = 0
        self.out = open(os.path.join(WORK, name + ".out"), "w")
        # SDL's driver libraries leave blocks a sanitized build's leak check cannot name.
        # The settings go to a folder of the test's own, never the player's.
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0",
                   XDG_CONFIG_HOME=os.path.join(WORK, "config"))
        self.process = subprocess.Popen([VELLMOR, *options], cwd=WORK, env=env, stdout=self.out,
                                        stderr=subprocess.STDOUT)
        found = subprocess.run(["xdotool", "search", "--sync", "--name", "^Vellmor$"], capture_output=True,
                               text=True, timeout=30)
        self.window = found.stdout.split()[0]
        xdo("windowfocus", "--sync", self.window)

    def geometry(self):
        values = {}
        for line in xdo("getwindowgeometry", "--shell", self.window).split():
            key, value = line.split("=")
            values[key] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def shot(self, label):
        self.shots += 1
        path = os.path.join(WORK, f"{self.name}-{self.shots:02}-{label}.xwd")
        deadline = time.time() + 15  # a window being resized cannot be read for a moment
        while True:
            with open(path, "wb") as file:
                if subprocess.run(["xwd", "-id", self.window, "-silent"], stdout=file,
                                  stderr=subprocess.DEVNULL).returncode == 0:
                    break
            if time.time() > deadline:
                raise RuntimeError(f"xwd could not read the window for {label}")
            time.sleep(0.3)
        with open(path, "rb") as file:
            return read_xwd(file.read())

    whole_steps = False  # the settings' other fit: whole-number steps of 320 x 240

    def view(self, width, height):
        """The picture's place in the window: 4:3, as large as fits, centred."""
        step = min(width // 320, height // 240)
        if self.whole_steps and step >= 1:
            return (width - 320 * step) // 2, (height - 240 * step) // 2, 320 * step, 240 * step
        w = min(width, height * 4 // 3)
        h = w * 3 // 4
        return (width - w) // 2, (height - h) // 2, w, h

    def window_point(self, x, y, width, height):
        left, top, w, h = self.view(width, height)
        return left + int((x + 0.5) * w / 320), top + int((y + 0.5) * h / 200)

    def pixel(self, picture, x, y):
        """The colour shown for the game's pixel (x, y)."""
        return picture.at(*self.window_point(x, y, picture.width, picture.height))

    def key(self, name, hold=0.0):
        if hold:
            xdo("keydown", name)
            time.sleep(hold)
            xdo("keyup", name)
        else:
            xdo("key", name)

    def click(self, x, y, slow=True):
        _, _, width, height = self.geometry()
        wx, wy = self.window_point(x, y, width, height)
        # The server hands the game the move before the press that follows.
        xdo("mousemove", "--window", self.window, wx, wy)
        if slow:
            xdo("mousedown", 1)
            time.sleep(0.25)
            xdo("mouseup", 1)
        else:
            xdo("click", 1)  # press and release in the same instant

    def wait_for(self, label, shown, timeout=15.0):
        """Screenshots until one shows what is wanted (a loaded machine is slow)."""
        deadline = time.time() + timeout
        while True:
            picture = self.shot(label)
            if shown(picture) or time.time() > deadline:
                return picture
            time.sleep(0.3)

    def settled(self, label, area, timeout=15.0):
        """Screenshots until two in a row show the same in the area (the
        picture has come up and nothing moves there)."""
        deadline = time.time() + timeout
        last = self.shot(label)
        while True:
            picture = self.shot(label)
            if differing(self, last, picture, *area) == 0 or time.time() > deadline:
                return picture
            last = picture

    def past_the_logo(self):
        """Keys until the menu shows (a key during start-up may be flushed)."""
        deadline = time.time() + 30
        while time.time() < deadline:
            self.key("space")
            picture = self.wait_for("menu", lambda p: menu_shown(self, p), timeout=3.0)
            if menu_shown(self, picture):
                return picture
        return picture

    def finish(self, timeout=30):
        code = self.process.wait(timeout=timeout)
        self.out.close()
        with open(os.path.join(WORK, self.name + ".out")) as file:
            return code, file.read()


def menu_shown(game, picture):
    return all(game.pixel(picture, x - h + dx, y + dy) == GREY
               for (x, y, h) in BUTTONS.values() for dx in (4, 6, 8) for dy in (-3, 0, 3))


def differing(game, a, b, x0, y0, x1, y1):
    return sum(game.pixel(a, x, y) != game.pixel(b, x, y) for x in range(x0, x1) for y in range(y0, y1))


def play_and_leave():
    game = Game("--scale", "2", "--seed", "3", "--record", "play.rec", name="play")
    check(menu_shown(game, game.past_the_logo()), "the menu shows its five buttons")

    game.click(*BUTTONS["Start Game"][:2], slow=True)
    before = game.wait_for("play", lambda p: not menu_shown(game, p))
    check(not menu_shown(game, before), "a slow click on Start Game starts play")
    standing = game.settled("standing", (110, 95, 132, 118))
    game.key("Right", hold=1.5)
    walked = game.shot("walked")
    # He leaves the tile he stood on (about 16 x 20 pixels) and shows up
    # further right on his row.
    left = differing(game, standing, walked, 110, 95, 132, 118)
    arrived = differing(game, standing, walked, 140, 95, 280, 118)
    check(left > 60 and arrived > 100,
          f"the Right arrow moves the hero ({left} pixels changed where he stood, {arrived} to his right)")
    check(differing(game, standing, walked, 289, 30, 319, 130) == 0, "the status panel stays as it was")

    close_window(game.window)
    asked = game.wait_for("closed", lambda p: differing(game, walked, p, 60, 85, 260, 110) > 2000)
    check(game.process.poll() is None, "closing the window during play does not end the game")
    check(differing(game, walked, asked, 60, 85, 260, 110) > 2000, "closing the window asks the quit question")
    game.key("n")
    after = game.wait_for("no", lambda p: differing(game, asked, p, 60, 85, 260, 110) > 2000)
    check(differing(game, asked, after, 60, 85, 260, 110) > 2000, "No: the question goes, play goes on")

    game.key("Escape")
    game.wait_for("asked", lambda p: differing(game, after, p, 60, 85, 260, 110) > 2000)
    game.key("y")
    check(menu_shown(game, game.wait_for("back", lambda p: menu_shown(game, p))), "Esc then Y returns to the menu")

    game.click(*BUTTONS["Start Game"][:2], slow=False)
    tapped = game.wait_for("tap", lambda p: not menu_shown(game, p))
    check(not menu_shown(game, tapped), "a click pressed and released at once starts play too")
    playing = game.settled("playing", (110, 95, 132, 118))
    game.key("Escape")
    game.wait_for("asked-again", lambda p: differing(game, playing, p, 60, 85, 260, 110) > 2000)
    game.key("y")
    menu = game.wait_for("menu-again", lambda p: menu_shown(game, p))

    game.key("q")  # the credits roll
    game.wait_for("credits", lambda p: differing(game, menu, p, 0, 0, 320, 200) > 20000)
    game.key("Return")  # and a key ends them
    code, out = game.finish()
    check(code == 0, f"Q, then a key in the credits, ends the game with exit code 0 (got {code})")
    lines = [line for line in out.splitlines() if line.strip()]
    check(bool(lines) and lines[-1].startswith("Vellmor v"), "the closing banner is the last console line")

    # What the player did in the window, recorded, plays back headless to the same end.
    replay = subprocess.run([VELLMOR, "--headless", "--replay", "play.rec"], cwd=WORK, capture_output=True, text=True,
                            timeout=120, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    ending = [line for line in replay.stdout.splitlines() if line.startswith("replay:")]
    check(replay.returncode == 0 and ending and ending[0].endswith("as recorded") and "NOT" not in ending[0],
          f"the window's recording replays headless to the same end ({ending[0] if ending else replay.stderr.strip()})")


def resizing_keeps_the_picture_whole():
    game = Game("--scale", "2", "--seed", "3", name="resize")
    game.past_the_logo()
    xdo("windowsize", game.window, 900, 480)
    picture = game.wait_for("wide", lambda p: p.width == 900 and menu_shown(game, p))
    check(picture.width == 900, f"the window took its new size ({picture.width} wide)")
    left, top, w, h = game.view(picture.width, picture.height)
    bars = [picture.at(x, y) for x in (0, left - 1, left + w, picture.width - 1) for y in (0, picture.height // 2)]
    check(all(c == (0, 0, 0) for c in bars), "black bars left and right of a 4:3 picture")
    check(menu_shown(game, picture), "the whole menu shows in the widened window")
    game.process.kill()
    game.finish()


def full_screen_shows_the_whole_picture():
    for way in ("--fullscreen", "Alt+Enter"):
        game = Game("--scale", "2", "--seed", "3", *(["--fullscreen"] if way == "--fullscreen" else []),
                    name="full" if way == "--fullscreen" else "altenter")
        game.past_the_logo()
        if way == "Alt+Enter":
            game.key("alt+Return")
        picture = game.wait_for("screen", lambda p: p.width == 1280 and menu_shown(game, p))
        x, y, width, height = game.geometry()
        check((x, y) == (0, 0) and (width, height) == (1280, 1024),
              f"{way}: the window covers the screen ({width} x {height} at {x}, {y})")
        check(menu_shown(game, picture), f"{way}: the whole menu shows, laid out for the window it is in")
        if way == "Alt+Enter":
            game.key("alt+Return")
            back = game.wait_for("window", lambda p: p.width == 640 and menu_shown(game, p))
            check(back.width == 640 and back.height == 480 and menu_shown(game, back),
                  "Alt+Enter again: back to the 640 x 480 window, the whole menu in it")
        game.process.kill()
        game.finish()


def the_desktop_knows_the_window():
    """Its class matches the desktop file (so a taskbar links it to the launcher), and it shows the dragon icon."""
    game = Game("--scale", "2", "--seed", "3", name="identity")
    game.past_the_logo()
    props = subprocess.run(["xprop", "-id", game.window, "WM_CLASS"], capture_output=True, text=True,
                           timeout=30).stdout
    wm_class = props.splitlines()[0] if props else ""
    check(wm_class == 'WM_CLASS(STRING) = "org.vellmor.Vellmor", "org.vellmor.Vellmor"',
          f"the window's class is the desktop file's name ({wm_class})")
    # _NET_WM_ICON: width, height, then a pixel (ARGB) each; the dragon's are opaque somewhere.
    icon = subprocess.run(["xprop", "-id", game.window, "-f", "_NET_WM_ICON", "32c", "=$0+\n", "_NET_WM_ICON"],
                          capture_output=True, text=True, timeout=30).stdout  # the numbers, not xprop's drawing
    numbers = [int(n) for n in re.findall(r"\b\d+\b", icon)]
    opaque = sum(1 for n in numbers[2:] if n >> 24 == 255)
    check(numbers[:2] == [64, 64] and len(numbers) >= 2 + 64 * 64 and opaque > 200,
          f"the window shows the dragon icon ({numbers[:2]}, {opaque} opaque pixels)")
    game.process.kill()
    game.finish()


def letters_by_label():
    """On French and Dvorak keyboards the letters typed are the ones printed on
    the keys: S starts a game, S and Y save it, Esc and Y leave it, Q quits.
    (The game is ended by the test: after a layout switch, Xlib has once
    failed the game's exit with an error about a window already gone.)"""
    for layout in (["fr"], ["us", "dvorak"]):
        name = "-".join(layout)
        for attempt in range(5):  # the server may be busy compiling the last keymap
            if subprocess.run(["setxkbmap", *layout], timeout=30).returncode == 0:
                break
            time.sleep(1)
        try:
            save = os.path.join(WORK, "VELLMOR.SAV")
            if os.path.exists(save):
                os.remove(save)
            game = Game("--scale", "2", "--seed", "3", name="keys-" + name)
            menu = game.past_the_logo()
            game.key("s")
            playing = game.wait_for(name + "-play", lambda p: not menu_shown(game, p))
            check(not menu_shown(game, playing), f"{name}: S starts a game")
            game.key("s")
            game.wait_for(name + "-save", lambda p: differing(game, playing, p, 60, 85, 260, 110) > 2000)
            game.key("y")
            deadline = time.time() + 15
            while not os.path.exists(save) and time.time() < deadline:
                time.sleep(0.2)
            check(os.path.exists(save), f"{name}: S then Y saves the game")
            shown = game.settled(name + "-saved", (60, 85, 260, 110))
            game.key("Escape")
            game.wait_for(name + "-asked", lambda p: differing(game, shown, p, 60, 85, 260, 110) > 2000)
            game.key("y")
            menu = game.wait_for(name + "-menu", lambda p: menu_shown(game, p))
            check(menu_shown(game, menu), f"{name}: Esc then Y returns to the menu")
            game.key("q")
            credits = game.wait_for(name + "-credits", lambda p: differing(game, menu, p, 0, 0, 320, 200) > 20000)
            check(differing(game, menu, credits, 0, 0, 320, 200) > 20000, f"{name}: Q leaves the menu for the credits")
            game.process.kill()
            game.finish()
        finally:
            subprocess.run(["setxkbmap", "us"], check=False, timeout=30)


def settings_are_changed_and_kept():
    """The settings screen from the menu by O: the picture's fit and the East
    key moved to D; the window dragged to a new size; all of it there again
    in the next run, started bare as a desktop launcher starts it."""
    conf = os.path.join(WORK, "config", "vellmor", "vellmor.conf")
    shutil.rmtree(os.path.join(WORK, "config"), ignore_errors=True)
    game = Game("--seed", "3", name="settings")
    _, _, width, height = game.geometry()
    check((width, height) == (960, 720), f"a first run opens a 960 x 720 window ({width} x {height})")
    menu = game.past_the_logo()
    game.key("o")
    shown = game.wait_for("settings", lambda p: differing(game, menu, p, 60, 40, 260, 160) > 10000)
    check(differing(game, menu, shown, 60, 40, 260, 160) > 10000, "O opens the settings over the menu")
    game.key("p")
    game.key("k")
    keys = game.wait_for("keys", lambda p: differing(game, shown, p, 10, 20, 300, 190) > 10000)
    # Each dialog forgets keys typed before it waits, so each step waits to be seen.
    game.click(85, 52)  # East
    game.wait_for("asks", lambda p: differing(game, keys, p, 11, 9, 309, 19) > 100)  # "Press the new key..."
    game.key("d")
    deadline = time.time() + 15
    while time.time() < deadline and "key-east = D" not in (open(conf).read() if os.path.exists(conf) else ""):
        time.sleep(0.2)
    text = open(conf).read() if os.path.exists(conf) else ""
    check("key-east = D\n" in text and "picture = whole-steps\n" in text,
          "the new fit and the new key are in the settings file at once")
    bound = game.settled("bound", (10, 5, 310, 195))
    game.key("Escape")
    game.wait_for("back", lambda p: differing(game, bound, p, 10, 5, 310, 195) > 10000)
    game.key("Return")
    check(menu_shown(game, game.wait_for("closed", lambda p: menu_shown(game, p))), "Esc, then Enter: the menu again")
    game.whole_steps = True
    xdo("windowsize", game.window, 800, 600)
    dragged = game.wait_for("dragged", lambda p: p.width == 800 and menu_shown(game, p))
    check(menu_shown(game, dragged) and dragged.at(40, 300) == (0, 0, 0) and dragged.at(760, 300) == (0, 0, 0),
          "in whole steps the menu shows 640 x 480 in the middle of an 800 x 600 window")
    game.key("s")
    game.wait_for("play", lambda p: not menu_shown(game, p))
    standing = game.settled("standing", (110, 95, 132, 118))
    game.key("d", hold=1.5)
    walked = game.shot("walked")
    check(differing(game, standing, walked, 110, 95, 132, 118) > 60, "D, the new East key, walks the hero east")
    game.key("Escape")
    game.wait_for("asked", lambda p: differing(game, walked, p, 60, 85, 260, 110) > 2000)
    game.key("y")
    menu = game.wait_for("menu", lambda p: menu_shown(game, p))
    game.key("q")
    game.wait_for("credits", lambda p: differing(game, menu, p, 0, 0, 320, 200) > 20000)
    game.key("Return")
    code, _ = game.finish()
    text = open(conf).read() if os.path.exists(conf) else ""
    check("window = 800x600\n" in text, "the window's size is kept")

    again = Game(name="settings-again")
    _, _, width, height = again.geometry()
    check((width, height) == (800, 600), f"the next run opens the window as it was left ({width} x {height})")
    again.process.kill()
    again.finish()


def no_display():
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    env["SDL_AUDIODRIVER"] = "dummy"
    env["ASAN_OPTIONS"] = "detect_leaks=0"
    done = subprocess.run([VELLMOR], cwd=WORK, env=env, capture_output=True, text=True, timeout=30)
    check(done.returncode == 1, f"no display at all: exit code 1 (got {done.returncode})")
    check("Graphics Error #-2: Graphics hardware not detected\nYou must have a VGA to run this program\n"
          in done.stdout, "no display at all: the two graphics error lines")


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    for name in ("VELLMOR.IDF", "VELLMOR.IMG", "VELLMOR.TXT"):
        shutil.copy(os.path.join(DATA, name), WORK)
    for test in (play_and_leave, resizing_keeps_the_picture_whole, full_screen_shows_the_whole_picture,
                 the_desktop_knows_the_window, letters_by_label, settings_are_changed_and_kept, no_display):
        try:
            test()
        except Exception as error:  # a tool that failed, a window that never came
            check(False, f"{test.__name__}: {error!r}")
    print(f"window tests: {len(failures)} failed" if failures else "window tests: all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
