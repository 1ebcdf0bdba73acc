#!/usr/bin/python3
"""Where a game draws its board, found from the game itself.

  board_place.py GAME WINDOW

GAME is gnome-sudoku, ksudoku or solo, WINDOW its X window. Prints one line:
the cell pitch in hundredths of a pixel, then the centres of the nine columns
(X, left to right) and of the nine rows (Y, top to bottom), in pixels from the
window's client area's corner.

Each game is asked the way that holds at any window size and with any fonts:
  GNOME Sudoku   every cell is a widget of its own: the 81 cells' extents, from
                 its accessibility tree (AT-SPI)
  KSudoku        its board is drawn centred in its view, in tiles of an even
                 size, a tenth of the view's shorter side rounded down to even
                 (measured at eight window sizes): the view's extents from
                 the accessibility tree, and that rule
  Solo           its grid lines are black on a light ground: the ten lines
                 each way found in the screen inside its drawing area, whose
                 extents come from the accessibility tree
A game that is not there yet (not registered, not drawn) is asked again for
up to ten seconds.

The tree is the desktop's accessibility bus (the AT_SPI_BUS property of the
root window), where the game's toolkit registers it once it has started.
This is Debian's python3: the bindings (python3-gi, gir1.2-atspi-2.0) are its
packages.
"""
import math
import os
import subprocess
import sys
import time

import gi


def accessibility_bus():
    """The bus named on the root window, checked to be there: libatspi
    aborts the process on one it cannot reach."""
    named = subprocess.run(["xprop", "-root", "AT_SPI_BUS"], capture_output=True, text=True).stdout
    address = named.partition("=")[2].strip().strip('"')
    path = address.partition("unix:path=")[2].split(",")[0]
    if not path or not os.path.exists(path):
        sys.exit(f"board_place.py: no accessibility bus on the root window's AT_SPI_BUS ({named.strip()})")
    return address


os.environ["AT_SPI_BUS_ADDRESS"] = accessibility_bus()
# No session bus is needed; with none named, libdbus would start one from
# the X server (autolaunch) that outlives this script.
os.environ.setdefault("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/no-session-bus")
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

WAIT_SECONDS = 10


def fail(message):
    sys.exit(f"board_place.py: {message}")


class NotYet(Exception):
    """The board is not to be found yet; the message says what was found."""


def client_area(window):
    """The window's client area on the screen: x, y, width, height (xwininfo:
    under openbox xdotool's geometry is off by the title bar)."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, check=True).stdout
    fields = {}
    for line in info.splitlines():
        key, _, value = line.strip().partition(":")
        fields[key] = value.strip()
    return tuple(int(fields[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def window_pid(window):
    out = subprocess.run(["xdotool", "getwindowpid", window], capture_output=True, text=True).stdout.strip()
    if not out:
        fail(f"window {window} names no process (_NET_WM_PID)")
    return int(out)


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            continue  # an application that has just gone
    return None


def extents(accessible, scale=1):
    e = accessible.get_extents(Atspi.CoordType.SCREEN)
    return e.x * scale, e.y * scale, e.width * scale, e.height * scale


def descendants(accessible, role):
    """Every descendant of that role that is showing, depth first."""
    found = []
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is None:
            continue
        if child.get_role() == role and child.get_state_set().contains(Atspi.StateType.SHOWING):
            found.append(child)
        found.extend(descendants(child, role))
    return found


def toolkit_scale(app, window):
    """How many screen pixels the toolkit's pixel is (GDK_SCALE): its
    extents are in its own pixels, the X window's size in the screen's (its
    frame may hold openbox's border too: a pixel or two)."""
    frames = descendants(app, Atspi.Role.FRAME)
    width = extents(frames[0])[2] if frames else 0
    if width <= 0:
        raise NotYet("no window in its accessibility tree")
    return max(1, round(client_area(window)[2] / width))


def gnome_sudoku(app, window):
    scale = toolkit_scale(app, window)
    cells = [extents(a, scale) for a in descendants(app, Atspi.Role.DRAWING_AREA)]
    cells = [c for c in cells if c[2] > 0 and c[3] > 0]
    if len(cells) != 81:
        raise NotYet(f"{len(cells)} cells showing in its accessibility tree, not 81")
    cx, cy, _, _ = client_area(window)
    # The centres, doubled to stay whole.
    xs = sorted(2 * (x - cx) + w for x, _, w, _ in cells)
    ys = sorted(2 * (y - cy) + h for _, y, _, h in cells)
    columns, rows = [], []
    for sorted_centres, out, what in ((xs, columns, "column"), (ys, rows, "row")):
        for k in range(9):
            nine = sorted_centres[9 * k:9 * k + 9]
            if nine[-1] - nine[0] > 2:  # a cell out of line by more than a pixel
                fail(f"GNOME Sudoku's cells do not stand in nine of a {what}: {nine}")
            out.append(sum(nine) / 18)
    pitch = (columns[-1] - columns[0] + rows[-1] - rows[0]) / 16
    return pitch, columns, rows


def largest_leaf(app, role, what, scale):
    leaves = [a for a in descendants(app, role) if a.get_child_count() == 0]
    sized = [(e[2] * e[3], e) for e in (extents(a, scale) for a in leaves) if e[2] > 0 and e[3] > 0]
    if not sized:
        raise NotYet(f"no {what} in its accessibility tree")
    return max(sized)[1]


def ksudoku(app, window):
    # The view is the largest plain widget with nothing accessible inside it
    # (the digit bar beside it is 60 pixels wide).
    x, y, w, h = largest_leaf(app, Atspi.Role.FILLER, "view", toolkit_scale(app, window))
    cx, cy, _, _ = client_area(window)
    pitch = min(w, h) // 20 * 2
    left = x - cx + w // 2 - 9 * pitch // 2
    top = y - cy + h // 2 - 9 * pitch // 2
    return (pitch, [left + pitch * c + pitch / 2 for c in range(9)],
            [top + pitch * r + pitch / 2 for r in range(9)])


def screen_rgb(x, y, w, h):
    out = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    if len(out) != 3 * w * h:
        fail(f"a screen copy of {w}x{h}+{x}+{y} gave {len(out)} bytes")
    return out


def black_lines(counts):
    """The centres of the runs of places (columns or rows) that are nearly
    all black along the board: the grid lines, a few pixels wide."""
    longest = max(counts)
    lines, start = [], None
    for i, n in enumerate(counts + [0]):
        if n >= 0.9 * longest and longest > 0:
            start = i if start is None else start
        elif start is not None:
            lines.append((start + i - 1) / 2)
            start = None
    return lines


def solo(app, window):
    x, y, w, h = largest_leaf(app, Atspi.Role.DRAWING_AREA, "drawing area", toolkit_scale(app, window))
    pixels = screen_rgb(x, y, w, h)
    dark = bytes(1 if max(pixels[i:i + 3]) < 80 else 0 for i in range(0, len(pixels), 3))
    columns = [sum(dark[i::w]) for i in range(w)]
    rows = [sum(dark[j * w:(j + 1) * w]) for j in range(h)]
    cx, cy, _, _ = client_area(window)
    found = []
    for counts, offset, what in ((columns, x - cx, "vertical"), (rows, y - cy, "horizontal")):
        lines = black_lines(counts)
        gaps = [b - a for a, b in zip(lines, lines[1:])]
        if len(lines) != 10 or max(gaps) - min(gaps) > 2:
            raise NotYet(f"{what} black lines in its {w}x{h} drawing area at {lines}, not ten evenly apart")
        found.append([offset + (a + b) / 2 for a, b in zip(lines, lines[1:])])
    columns, rows = found
    return (columns[-1] - columns[0] + rows[-1] - rows[0]) / 16, columns, rows


GAMES = {"gnome-sudoku": gnome_sudoku, "ksudoku": ksudoku, "solo": solo}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in GAMES:
        sys.exit(__doc__)
    game, window = sys.argv[1], sys.argv[2]
    pid = window_pid(window)
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        try:
            # The game registers with the bus a moment after its window maps.
            app = application(pid)
            if app is None:
                raise NotYet(f"process {pid} is not on the accessibility bus")
            pitch, columns, rows = GAMES[game](app, window)
            break
        except NotYet as missing:
            if time.monotonic() > deadline:
                fail(f"{game}'s board not found in {WAIT_SECONDS} s: {missing}")
            time.sleep(0.1)
    # Halves go down and right alike, where round() would go to even.
    print(round(100 * pitch), *(math.floor(v + 0.5) for v in columns + rows))


if __name__ == "__main__":
    main()
