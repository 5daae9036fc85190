#!/usr/bin/env python3
"""The interrupt against tarquen.exe under wine.

    wine_interrupt.py WINE EXE

Wine takes longer than a second to start a program, so the signal is only
sent once the banner has arrived (the handler is installed before it is
printed).  Two interrupts while the engine waits for input must change
nothing: it still answers "ping" and ends on "quit" with status 0.
"""
import os
import signal
import subprocess
import sys
import tempfile
import time


def main(wine, exe):
    workdir = tempfile.mkdtemp(prefix="tarquen-wine-")
    process = subprocess.Popen([wine, exe], cwd=workdir, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    seen = b""
    deadline = time.time() + 120
    while b"Type 'quit' to terminate" not in seen:
        chunk = os.read(process.stdout.fileno(), 4096)
        if not chunk or time.time() > deadline:
            print("no banner from tarquen.exe:\n" + seen.decode("latin-1"))
            process.kill()
            return 1
        seen += chunk
    for _ in range(2):
        process.send_signal(signal.SIGINT)
        time.sleep(0.5)
    try:
        rest, _ = process.communicate(b"xboard\nping 5\nquit\n", timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        print("tarquen.exe hangs after the interrupt")
        return 1
    output = (seen + rest).decode("latin-1").replace("\r\n", "\n")
    ok = process.returncode == 0 and "\npong 5\n" in output and "tarquen terminating!" in output
    print("exit status %d" % process.returncode)
    if not ok:
        print("tarquen.exe did not survive the interrupt:\n" + output)
        return 1
    print("the interrupt changed nothing")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
