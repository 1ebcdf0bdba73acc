#!/usr/bin/env python3
"""The three games' own ways of holding a board, written and read.

A board is 81 digits, row by row, 0 for an empty cell.

  game_files.py solve BOARD                 the solution, by backtracking
  game_files.py gnome-save BOARD            a GNOME Sudoku save file, BOARD's digits given
  game_files.py gnome-board FILE            the board in a GNOME Sudoku save file
  game_files.py ksudoku-save BOARD          a KSudoku saved game, BOARD's digits given
  game_files.py ksudoku-board FILE          the board in a KSudoku saved game, its moves played
  game_files.py solo-id BOARD               a Solo game ID
  game_files.py solo-board TEXT             the board in Solo's copied text
  game_files.py clipboard                   the X clipboard's text
"""
import ctypes
import ctypes.util
import json
import sys
import time
import xml.etree.ElementTree as ElementTree


def check_board(board):
    if len(board) != 81 or not board.isdigit():
        sys.exit(f"not a board of 81 digits: {board!r}")
    return board


def solve(board):
    cells = [int(c) for c in board]

    def allowed(i, d):
        r, c = divmod(i, 9)
        br, bc = r - r % 3, c - c % 3
        for k in range(9):
            if cells[r * 9 + k] == d or cells[k * 9 + c] == d:
                return False
            if cells[(br + k // 3) * 9 + bc + k % 3] == d:
                return False
        return True

    def fill():
        best, options = None, None
        for i in range(81):
            if cells[i] == 0:
                here = [d for d in range(1, 10) if allowed(i, d)]
                if best is None or len(here) < len(options):
                    best, options = i, here
                    if len(here) <= 1:
                        break
        if best is None:
            return True
        for d in options:
            cells[best] = d
            if fill():
                return True
        cells[best] = 0
        return False

    if not fill():
        sys.exit(f"no solution: {board}")
    return "".join(map(str, cells))


def gnome_save(board):
    cells = [{"position": [i // 9, i % 9], "value": int(d), "fixed": True, "earmarks": []}
             for i, d in enumerate(board) if d != "0"]
    return json.dumps({"difficulty_category": "Easy Difficulty", "time_elapsed": 0.0, "cells": cells}, indent=2)


def gnome_board(path):
    with open(path, encoding="utf-8") as f:
        saved = json.load(f)
    cells = ["0"] * 81
    for cell in saved["cells"]:
        r, c = cell["position"]
        if cell["value"]:
            cells[r * 9 + c] = str(cell["value"])
    return "".join(cells)


# KSudoku lists its cells column by column, a digit d as the letter 'a' + d
# and an empty cell as '_'.
def ksudoku_symbols(board):
    return "".join("_" if board[r * 9 + c] == "0" else chr(ord("a") + int(board[r * 9 + c]))
                   for c in range(9) for r in range(9))


def ksudoku_save(board):
    return ("<!DOCTYPE ksudoku>\n<ksudoku>\n <game had-help=\"0\" msecs-elapsed=\"0\">\n  <puzzle>\n"
            "   <graph order=\"9\" type=\"sudoku\" specific-type=\"Plain\"/>\n"
            f"   <values>{ksudoku_symbols(board)}</values>\n"
            f"   <solution>{ksudoku_symbols(solve(board))}</solution>\n"
            "  </puzzle>\n  <history/>\n </game>\n</ksudoku>\n")


def ksudoku_board(path):
    game = ElementTree.parse(path).getroot().find("game")
    values = game.find("puzzle/values").text.strip()
    if len(values) != 81:
        sys.exit(f"{path}: {len(values)} cells, not 81")
    cells = ["0"] * 81
    for i, symbol in enumerate(values):
        if symbol != "_":
            cells[(i % 9) * 9 + i // 9] = str(ord(symbol) - ord("a"))
    # The moves, in order; a cell given pencil marks holds no digit.
    for event in game.iter("simple-event"):
        i = int(event.get("index"), 0)
        value = event.get("value")
        cells[(i % 9) * 9 + i // 9] = str(int(value, 0)) if value is not None else "0"
    return "".join(cells)


# Solo's game ID: a digit for a given, a letter for a run of empty cells
# (a = 1 ... z = 26), '_' between two givens side by side.
def solo_id(board):
    out, run = [], 0
    for d in board + "x":
        if d == "0":
            run += 1
            continue
        if run:
            while run > 0:
                step = min(run, 26)
                out.append(chr(ord("a") - 1 + step))
                run -= step
        elif out and d != "x":
            out.append("_")
        if d != "x":
            out.append(d)
    return "3x3:" + "".join(out)


def solo_board(text):
    cells = [c for c in text if c.isdigit() or c == "."]
    if len(cells) != 81:
        sys.exit(f"Solo's text holds {len(cells)} cells, not 81: {text!r}")
    return "".join("0" if c == "." else c for c in cells)


class SelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


def clipboard():
    """The CLIPBOARD selection as text, asked of its owner with Xlib."""
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    ulong, ptr = ctypes.c_ulong, ctypes.c_void_p
    x.XOpenDisplay.restype = ptr
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ulong
    x.XDefaultRootWindow.argtypes = [ptr]
    x.XCreateSimpleWindow.restype = ulong
    x.XCreateSimpleWindow.argtypes = [ptr, ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ulong] * 2
    x.XInternAtom.restype = ulong
    x.XInternAtom.argtypes = [ptr, ctypes.c_char_p, ctypes.c_int]
    x.XConvertSelection.argtypes = [ptr] + [ulong] * 5
    x.XPending.argtypes = [ptr]
    x.XNextEvent.argtypes = [ptr, ptr]
    x.XGetWindowProperty.argtypes = [ptr, ulong, ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int, ulong,
                                     ctypes.POINTER(ulong), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ulong),
                                     ctypes.POINTER(ulong), ctypes.POINTER(ptr)]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    window = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
    prop = x.XInternAtom(display, b"GAME_CLIPBOARD", 0)
    xa_string, selection_notify = 31, 31
    x.XConvertSelection(display, x.XInternAtom(display, b"CLIPBOARD", 0), xa_string, prop, window, 0)
    event = (ctypes.c_char * 192)()
    for _ in range(100):
        while x.XPending(display):
            x.XNextEvent(display, event)
            e = SelectionEvent.from_buffer(event)
            if e.type != selection_notify:
                continue
            if e.property == 0:
                sys.exit("the clipboard is empty")
            kind, fmt, n, after, data = ulong(), ctypes.c_int(), ulong(), ulong(), ptr()
            x.XGetWindowProperty(display, window, prop, 0, 1 << 20, 1, 0, ctypes.byref(kind), ctypes.byref(fmt),
                                 ctypes.byref(n), ctypes.byref(after), ctypes.byref(data))
            return ctypes.string_at(data, n.value).decode("latin-1") if data else ""
        time.sleep(0.05)
    sys.exit("no answer from the clipboard's owner in 5 s")


def main():
    if sys.argv[1:] == ["clipboard"]:
        print(clipboard(), end="")
        return
    command, argument = sys.argv[1], sys.argv[2]
    if command == "solve":
        print(solve(check_board(argument)))
    elif command == "gnome-save":
        print(gnome_save(check_board(argument)))
    elif command == "gnome-board":
        print(gnome_board(argument))
    elif command == "ksudoku-save":
        print(ksudoku_save(check_board(argument)), end="")
    elif command == "ksudoku-board":
        print(ksudoku_board(argument))
    elif command == "solo-id":
        print(solo_id(check_board(argument)))
    elif command == "solo-board":
        print(solo_board(argument))
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main()
