#!/usr/bin/python3
"""What a game's open dialogs say, asked of the game itself.

  game_dialog.py WINDOW

WINDOW is one of the game's X windows. Prints the text of every label in
every dialog (or alert) the game's process shows, one a line; nothing when
it shows none. GNOME Sudoku's dialogs have no window title to tell them by,
so their words are read from the game's accessibility tree (AT-SPI), on the
desktop's accessibility bus (the AT_SPI_BUS property of the root window)
that game_session.sh starts and the games join.
"""
import os
import subprocess
import sys

import gi


def accessibility_bus():
    """The bus named on the root window, checked to be there: libatspi
    aborts the process on one it cannot reach."""
    named = subprocess.run(["xprop", "-root", "AT_SPI_BUS"], capture_output=True, text=True).stdout
    address = named.partition("=")[2].strip().strip('"')
    path = address.partition("unix:path=")[2].split(",")[0]
    if not path or not os.path.exists(path):
        sys.exit(f"game_dialog.py: no accessibility bus on the root window's AT_SPI_BUS ({named.strip()})")
    return address


os.environ["AT_SPI_BUS_ADDRESS"] = accessibility_bus()
# With no session bus named, libdbus would start one that outlives this.
os.environ.setdefault("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/no-session-bus")
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

DIALOGS = (Atspi.Role.DIALOG, Atspi.Role.ALERT)


def labels(accessible):
    found = []
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is None:
            continue
        if child.get_role() == Atspi.Role.LABEL and child.get_name():
            found.append(child.get_name())
        found.extend(labels(child))
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    pid = subprocess.run(["xdotool", "getwindowpid", sys.argv[1]], capture_output=True, text=True).stdout.strip()
    if not pid:
        sys.exit(f"game_dialog.py: window {sys.argv[1]} names no process (_NET_WM_PID)")
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is None or app.get_process_id() != int(pid):
                continue
            for j in range(app.get_child_count()):
                window = app.get_child_at_index(j)
                if window is not None and window.get_role() in DIALOGS:
                    for text in labels(window):
                        print(text)
        except GLib.Error:
            continue  # an application that has just gone


if __name__ == "__main__":
    main()
