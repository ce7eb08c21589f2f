"""Plays Quillet through the accessibility bus as a screen reader would.

Started inside a private D-Bus session on an X server of its own (scripts/screen-reader-test):
starts the application, finds it over AT-SPI, reads the display, presses keys by their press
actions and reads the result, then opens the inspector from the context menu and reads its
registers as a table. Every wait is bounded; the application is ended in any case.
"""

import os
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

START_SECONDS = 60
CHANGE_SECONDS = 10
END_SECONDS = 20
# "running" blinks several times in this while a program runs.
BLINK_SECONDS = 2
# More than the context menu has.
MENU_ENTRIES = 40


class Failure(Exception):
    pass


def wait_for(what, seconds, probe):
    """Asks probe until it answers something true; fails naming what was awaited."""
    deadline = time.monotonic() + seconds
    last = None
    while time.monotonic() < deadline:
        try:
            last = probe()
        except GLib.GError as error:
            last = error
        else:
            if last:
                return last
        # Lets event listeners hear what the application sent meanwhile.
        while GLib.MainContext.default().iteration(False):
            pass
        time.sleep(0.05)
    raise Failure(f"{what}: not within {seconds} s (last seen: {last!r})")


def running(application):
    if application.poll() is not None:
        raise Failure(f"the application ended with {application.returncode} while starting")
    return True


def application_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        candidate = desktop.getChildAtIndex(index)
        if candidate is not None and candidate.get_process_id() == pid:
            return candidate
    return None


def descendants(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield child
            yield from descendants(child)


def only(objects, what):
    found = list(objects)
    if len(found) != 1:
        raise Failure(f"{what}: {len(found)} found")
    return found[0]


def press(button):
    actions = button.queryAction()
    names = [actions.getName(index) for index in range(actions.nActions)]
    if "Press" not in names:
        raise Failure(f"key {button.name!r} offers no press action, only {names}")
    if not actions.doAction(names.index("Press")):
        raise Failure(f"key {button.name!r} refused its press action")


def check(application):
    frame = only((child for child in descendants(application)
                  if child.getRole() == pyatspi.ROLE_FRAME), "calculator window")
    if frame.name != "Quillet" or frame.description != "HP-10C":
        raise Failure(f"window reads {frame.name!r}, described {frame.description!r}")

    everything = list(descendants(frame))
    display = only((child for child in everything if child.getRole() == pyatspi.ROLE_LABEL),
                   "display")
    text = display.queryText()
    # Where the focus is, a screen reader speaks what changes.
    wait_for("display focused", CHANGE_SECONDS,
             lambda: display.getState().contains(pyatspi.STATE_FOCUSED))
    wait_for("display showing Pr Error", CHANGE_SECONDS,
             lambda: display.name.strip() == "Pr Error")
    if text.getText(0, -1) != display.name:
        raise Failure(f"display text {text.getText(0, -1)!r} differs from its name "
                      f"{display.name!r}")

    buttons = [child for child in everything if child.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    window_buttons = sorted(button.name for button in buttons
                            if button.name in ("Close", "Minimise"))
    if window_buttons != ["Close", "Minimise"]:
        raise Failure(f"window buttons named {window_buttons}")

    heard = []
    pyatspi.Registry.registerEventListener(
        lambda event: heard.append(event.any_data) if event.source == display else None,
        "object:text-changed:insert")

    def key(name):
        return only((button for button in buttons if button.name == name), f"key {name}")

    if key("plus").description != "+, f: →DEG, Keyboard: +":
        raise Failure(f"key plus described {key('plus').description!r}")
    for name in ("clear x", "2", "ENTER", "3", "plus"):
        press(key(name))
    wait_for("display showing the sum", CHANGE_SECONDS, lambda: display.name == " 5.0000")
    wait_for("the sum announced", CHANGE_SECONDS, lambda: " 5.0000" in heard)
    print(f"display read {display.name!r}; announced {heard}")

    # An endless program that leaves X as it is: "running" blinks, and is announced once, not at every blink.
    for name in ("program run", "ENTER", "go to", "0", "1", "program run"):
        press(key(name))
    del heard[:]
    press(key("run stop"))
    blinking_until = time.monotonic() + BLINK_SECONDS
    wait_for("the program running", CHANGE_SECONDS, lambda: display.name.strip() == "running")
    wait_for("some blinks", BLINK_SECONDS + 1, lambda: time.monotonic() > blinking_until)
    press(key("run stop"))
    wait_for("the program stopped", CHANGE_SECONDS, lambda: display.name == " 5.0000")
    if [text.strip() for text in heard].count("running") != 1 or "" in heard:
        raise Failure(f"while the program ran, announced {heard}")
    print(f"while a program ran, announced {heard}")
    check_inspector(application)


def check_inspector(application):
    """Opens the inspector from the context menu and reads the stack as a table."""
    # A popup menu is not in the application's tree; a screen reader hears its entries as
    # they take the focus.
    focused = []
    pyatspi.Registry.registerEventListener(
        lambda event: focused.append(event.source.name) if event.detail1 else None,
        "object:state-changed:focused")
    # F10 opens the calculator window's context menu. Without a window manager the keyboard
    # goes to the window under the pointer.
    frame = only((child for child in descendants(application)
                  if child.getRole() == pyatspi.ROLE_FRAME), "calculator window")
    area = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(area.x + area.width // 2), str(area.y + 20), "key", "F10")
    wait_for("the context menu", CHANGE_SECONDS, lambda: focused)
    for _ in range(MENU_ENTRIES):
        if focused[-1] == "Inspector…":
            break
        del focused[:]
        xdotool("key", "Up")
        wait_for("the next menu entry", CHANGE_SECONDS, lambda: focused)
    else:
        raise Failure("no menu entry \"Inspector…\" took the focus")
    xdotool("key", "Return")
    window = wait_for("the inspector window", CHANGE_SECONDS, lambda: next(
        (child for child in descendants(application)
         if child.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME)
         and child.name == "HP-10C inspector"), None))
    table = wait_for("a table in the inspector", CHANGE_SECONDS, lambda: next(
        (child for child in descendants(window)
         if child.getRole() == pyatspi.ROLE_TABLE and child.getState().contains(
             pyatspi.STATE_SHOWING)), None))
    cells = table.queryTable()
    headers = [cells.getColumnDescription(column) for column in range(2)]
    if headers != ["Name", "Value"]:
        raise Failure(f"the table's columns read {headers}")

    def row_named(name):
        for row in range(cells.nRows):
            cell = cells.getAccessibleAt(row, 0)
            if cell is not None and cell.name == name:
                return row
        return None

    x = wait_for("the row of X", CHANGE_SECONDS, lambda: row_named("X"))
    value = cells.getAccessibleAt(x, 1)
    if value.getRole() != pyatspi.ROLE_TABLE_CELL or not value.name.startswith("5.000000000"):
        raise Failure(f"X reads {value.name!r} as a {value.getRoleName()}")
    print(f"inspector: columns {headers}, X reads {value.name!r}")


def xdotool(*arguments):
    """Plays keys and moves the pointer as the user would."""
    done = subprocess.run(["xdotool", *arguments], capture_output=True, text=True,
                          timeout=CHANGE_SECONDS, check=False)
    if done.returncode != 0:
        raise Failure(f"xdotool {' '.join(arguments)}: {done.stderr.strip()}")


def stop(process):
    """Asks the process to end, and makes it end if it does not within END_SECONDS."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
    try:
        process.wait(END_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def exit_status(application):
    """0 when the ended application ended well, else 1, saying how it ended."""
    if application.returncode != 0:
        print(f"application ended with {application.returncode}", file=sys.stderr)
        return 1
    return 0


def main():
    executable = sys.argv[1]
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                       LANGUAGE="en")
    application = subprocess.Popen([executable], env=environment)
    try:
        accessible = wait_for("application on the accessibility bus", START_SECONDS,
                              lambda: running(application) and application_of(application.pid))
        check(accessible)
    except Failure as failure:
        print(f"screen reader test failed: {failure}", file=sys.stderr)
        return 1
    finally:
        stop(application)
    return exit_status(application)


if __name__ == "__main__":
    sys.exit(main())
