"""Plays Quillet with Debian's own screen reader and checks what it says.

Started inside a private D-Bus session on an X server of its own (scripts/orca-test): starts
Orca with its speech going nowhere and its debug log on a terminal of ours, so that the log comes
line by line; starts the application on its first start, types keys into it and waits for what
Orca speaks, then opens the inspector from the context menu and has Orca read X from its
table. Every wait is bounded; Orca and the application are ended in any case.
"""

import json
import os
import pty
import re
import subprocess
import sys
import threading
import time

from client import Failure, exit_status, stop, wait_for

START_SECONDS = 60
SPEECH_SECONDS = 10
# Between typed keys, so that each is a press of its own for the calculator.
KEY_DELAY_MS = "300"
# More than the context menu has entries, and than the inspector has controls before its table.
MENU_ENTRIES = 40
# Orca's debug line of an utterance, the voice it names after the text.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)? ?\{'")


class OrcaLog:
    """Collects Orca's debug log as it comes, and what Orca spoke."""

    def __init__(self, terminal):
        self.lines = []
        self.spoken = []
        self._terminal = terminal
        self._rest = b""
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            try:
                chunk = os.read(self._terminal, 65536)
            except OSError:
                return
            if not chunk:
                return
            *complete, self._rest = (self._rest + chunk).split(b"\n")
            for line in complete:
                self._take(line.decode("utf-8", "replace").rstrip("\r"))

    def _take(self, line):
        self.lines.append(line)
        utterance = UTTERANCE.search(line)
        if utterance:
            self.spoken.append(utterance.group(1))

    def said_since(self, mark, probe):
        """The first utterance from the mark on for which probe holds."""
        return next((text for text in self.spoken[mark:] if probe(text)), None)


def start_orca(home):
    """Orca with speech on but no synthesizer, no braille and no sounds."""
    prefs = os.path.join(home, "orca")
    os.makedirs(prefs, exist_ok=True)
    with open(os.path.join(prefs, "user-settings.conf"), "w", encoding="utf-8") as file:
        json.dump({"general": {"speechServerFactory": "", "enableBraille": False,
                               "enableSound": False},
                   "pronunciations": {}, "keybindings": {},
                   "profiles": {"default": {"profile": ["Default", "default"],
                                            "pronunciations": {}, "keybindings": {}}}}, file)
    # Python writes a file on a terminal line by line, so nothing waits in a buffer.
    controller, terminal = pty.openpty()
    orca = subprocess.Popen(["orca", "-u", prefs, "--debug-file=/dev/stdout"],
                            stdin=subprocess.DEVNULL, stdout=terminal, stderr=terminal)
    os.close(terminal)
    return orca, OrcaLog(controller)


def type_keys(*keys):
    subprocess.run(["xdotool", "key", "--delay", KEY_DELAY_MS, *keys], check=True)


def expect_speech(log, what, mark, probe):
    return wait_for(what, SPEECH_SECONDS, lambda: log.said_since(mark, probe))


def check(log):
    expect_speech(log, "the first-start hint spoken", 0,
                  lambda text: text.startswith("A right-click opens the menu."))

    mark = len(log.spoken)
    type_keys("BackSpace", "2", "Return", "3", "plus")
    expect_speech(log, "the sum spoken", mark, lambda text: text.startswith(" 5.0000"))

    mark = len(log.spoken)
    type_keys("shift+F10")
    expect_speech(log, "the menu's first entry read", mark, lambda text: "HP-10C" in text)
    type_keys("Escape")

    mark = len(log.spoken)
    type_keys("Tab")
    expect_speech(log, "a key read by its name", mark,
                  lambda text: text.startswith("square root of x push button"))

    open_inspector(log)
    # The registers' table, a cell at a time with its column: X holds the sum in full.
    mark = len(log.spoken)
    for _ in range(MENU_ENTRIES):
        if log.said_since(mark, lambda text: "5.000000000 E0" in text):
            break
        step = len(log.spoken)
        type_keys("Tab" if not log.said_since(mark, lambda text: "table" in text) else "Down")
        wait_for("Orca following the focus", SPEECH_SECONDS, lambda: len(log.spoken) > step)
    expect_speech(log, "the inspector's X read from its table", mark,
                  lambda text: "5.000000000 E0" in text)


def open_inspector(log):
    """Walks the context menu by keyboard to the inspector's entry, as Orca reads each one."""
    type_keys("shift+F10")
    for _ in range(MENU_ENTRIES):
        step = len(log.spoken)
        type_keys("Down")
        entry = wait_for("a menu entry read", SPEECH_SECONDS,
                         lambda: log.said_since(step, lambda text: True))
        if entry.startswith("Inspector"):
            break
    else:
        raise Failure("no Inspector entry in the context menu")
    mark = len(log.spoken)
    type_keys("Return")
    expect_speech(log, "the inspector window presented", mark,
                  lambda text: "inspector dialog" in text)


def main():
    executable = sys.argv[1]
    orca, log = start_orca(os.environ["HOME"])
    application = None
    try:
        wait_for("Orca started", START_SECONDS,
                 lambda: orca.poll() is None and
                 any("Startup complete notification made" in line for line in log.lines))
        # No switch forces Qt onto the bus: it joins because a screen reader runs.
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb", LANGUAGE="en")
        environment.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        application = subprocess.Popen([executable], env=environment)
        wait_for("Orca presenting Quillet", START_SECONDS,
                 lambda: log.said_since(0, lambda text: text.startswith("Quillet")))
        check(log)
        print("Orca said: " + " | ".join(log.spoken))
    except Failure as failure:
        print(f"Orca test failed: {failure}", file=sys.stderr)
        print("Orca said: " + " | ".join(log.spoken), file=sys.stderr)
        return 1
    finally:
        if application is not None:
            stop(application)
        stop(orca)
    return exit_status(application)


if __name__ == "__main__":
    sys.exit(main())
