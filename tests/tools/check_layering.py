#!/usr/bin/env python3
"""Checks the #include lines of the engine against its layers.

A unit is a .h/.cpp pair (board/move_gen.h and board/move_gen.cpp).  Each
unit belongs to the first entry of LAYERS that names it; a unit may include
units of its own layer and of the layers below it, never one above, and no
units may include each other in a circle.  Units of two sides of one layer
(the xboard side and the UCI side of the front end) never include each other.  Every offending line is printed;
the exit status is 1 when there is one.

usage: check_layering.py [SOURCE_DIR]
"""
import fnmatch
import os
import re
import sys

# The layers, from the bottom up.  An entry names units or folders of units
# ("board/*"); the few units listed before their folder sit below it on
# purpose.
LAYERS = [
    ("platform", ["platform/*"]),
    ("shared types", ["board/types"]),
    ("config", ["config/*"]),
    ("piece values", ["eval/piece_values"]),  # make/unmake keep the sums with them
    ("board", ["board/*"]),
    ("table", ["search/transposition"]),  # the evaluation probes it
    ("eval", ["eval/*"]),
    ("search", ["search/*"]),
    # The front end: what both protocols use, the two protocols side by side,
    # and the entry above them that starts the one the first command chooses.
    ("front end", ["frontend/frontend_state", "frontend/notation", "frontend/game_end", "frontend/engine_options",
                   "frontend/startup", "frontend/play_choice"]),
    ("protocols", ["frontend/xboard/*", "frontend/uci/*"]),
    ("entry", ["frontend/session", "frontend/main"]),
    ("tools", ["tools/*"]),
]

# Sides of one layer that know nothing of each other.
SIDES = [("frontend/xboard/*", "frontend/uci/*")]

FOLDERS = ["platform", "config", "board", "eval", "search", "frontend", "tools"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def LayerOf(unit):
    for rank, (name, patterns) in enumerate(LAYERS):
        if any(fnmatch.fnmatchcase(unit, p) for p in patterns):
            return rank
    return None


def SideOf(unit):
    for pair, sides in enumerate(SIDES):
        for side, pattern in enumerate(sides):
            if fnmatch.fnmatchcase(unit, pattern):
                return pair, side
    return None


def Main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    edges = {}  # unit -> {included unit: first line that includes it}
    problems = []
    across = 0
    sources = []
    for folder in FOLDERS:
        for directory, subfolders, names in os.walk(os.path.join(root, folder)):
            subfolders.sort()
            relative = os.path.relpath(directory, root).replace(os.sep, "/")
            sources += [relative + "/" + name for name in sorted(names)]
    for path in sources:
        base, extension = os.path.splitext(path)
        if extension not in (".h", ".cpp"):
            continue
        unit = base
        edges.setdefault(unit, {})
        if LayerOf(unit) is None:
            problems.append("%s: unit %s has no layer in the table" % (path, unit))
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = os.path.splitext(match.group(1))[0]
                if target == unit or target.split("/")[0] not in FOLDERS:
                    continue
                where = "%s:%d: %s" % (path, number, line.strip())
                edges[unit].setdefault(target, where)
                low, high = LayerOf(unit), LayerOf(target)
                if low is not None and high is not None and high > low:
                    problems.append("%s  (upward: %s includes %s of layer %s)"
                                    % (where, LAYERS[low][0], target, LAYERS[high][0]))
                mine, theirs = SideOf(unit), SideOf(target)
                if mine and theirs and mine[0] == theirs[0] and mine[1] != theirs[1]:
                    across += 1
                    problems.append("%s  (across: %s includes %s of the other side)" % (where, unit, target))
    upward = len(problems) - across

    # Circles: every include line of a unit that lies on a circle of units.
    index, low, stack, onStack, circles = {}, {}, [], set(), []

    def Visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        onStack.add(unit)
        for target in edges.get(unit, {}):
            if target not in edges:
                continue
            if target not in index:
                Visit(target)
                low[unit] = min(low[unit], low[target])
            elif target in onStack:
                low[unit] = min(low[unit], index[target])
        if low[unit] == index[unit]:
            group = []
            while True:
                member = stack.pop()
                onStack.discard(member)
                group.append(member)
                if member == unit:
                    break
            if len(group) > 1:
                circles.append(sorted(group))

    sys.setrecursionlimit(10000)
    for unit in sorted(edges):
        if unit not in index:
            Visit(unit)
    for group in circles:
        problems.append("circle of %d units: %s" % (len(group), " ".join(group)))
        for unit in group:
            for target, where in sorted(edges[unit].items()):
                if target in group:
                    problems.append("  " + where)

    for line in problems:
        print(line)
    print("layering: %d units, %d upward includes, %d circles, %d includes across sides"
          % (len(edges), upward, len(circles), across))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(Main())
