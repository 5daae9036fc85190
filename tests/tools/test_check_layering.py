#!/usr/bin/env python3
"""The layering check passes a clean tree and fails, naming the line, on an
upward include, on a circle of units inside one layer and on an include
between the two protocols of the front end."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layering.py")

CLEAN = {
    "platform/platform.h": "",
    "board/types.h": "",
    "board/position.h": '#include "board/types.h"\n',
    "board/position.cpp": '#include "board/position.h"\n#include "platform/platform.h"\n',
    "frontend/xboard/command_loop.cpp": '#include "board/position.h"\n',
    "frontend/notation.h": "",
    "frontend/uci/uci.h": '#include "frontend/notation.h"\n',
    "frontend/session.cpp": '#include "frontend/uci/uci.h"\n#include "frontend/xboard/command_loop.h"\n',
}
CASES = [
    ("clean", {}, 0, []),
    ("upward", {"board/position.cpp": '#include "board/position.h"\n#include "frontend/notation.h"\n'}, 1,
     ['board/position.cpp:2: #include "frontend/notation.h"', "1 upward includes, 0 circles"]),
    ("circle", {"board/attacks.h": '#include "board/types.h"\n', "board/attacks.cpp": '#include "board/position.h"\n',
                "board/position.h": '#include "board/attacks.h"\n'}, 1,
     ["circle of 2 units: board/attacks board/position", 'board/attacks.cpp:1: #include "board/position.h"',
      'board/position.h:1: #include "board/attacks.h"', "0 upward includes, 1 circles"]),
    ("across", {"frontend/xboard/command_loop.cpp": '#include "frontend/uci/uci.h"\n'}, 1,
     ['frontend/xboard/command_loop.cpp:1: #include "frontend/uci/uci.h"  (across:',
      "0 upward includes, 0 circles, 1 includes across sides"]),
    ("unlisted", {"frontend/xboard/reader.h": "", "frontend/reader.h": ""}, 1,
     ["frontend/reader.h: unit frontend/reader has no layer in the table"]),
]


def Run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as out:
                out.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


failures = 0
for name, change, status, expected in CASES:
    files = dict(CLEAN)
    files.update(change)
    got, output = Run(files)
    missing = [line for line in expected if line not in output]
    if got != status or missing:
        failures += 1
        print("%s: status %d (expected %d), missing %s\n%s" % (name, got, status, missing, output))
print("%d of %d cases fail" % (failures, len(CASES)))
sys.exit(1 if failures else 0)
