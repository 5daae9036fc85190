#!/usr/bin/env python3
"""Passes standard input on to standard output LAG_MS milliseconds after it
arrived (a fixed delay, not one that adds up), so that an engine's clock
pays that much for every move as under a slow GUI.  What arrives in one
piece leaves in one piece: the engine writes its move with the board and
the score lines at once, and a GUI must not see the move before the rest.

    lag_pipe.py LAG_MS
"""
import os
import queue
import sys
import threading
import time


def main():
    lag = float(sys.argv[1]) / 1000.0
    pieces = queue.Queue()

    def read():
        while True:
            data = os.read(0, 65536)
            pieces.put((time.monotonic(), data))
            if not data:
                break

    threading.Thread(target=read, daemon=True).start()
    while True:
        arrived, data = pieces.get()
        if not data:
            break
        wait = arrived + lag - time.monotonic()
        if wait > 0:
            time.sleep(wait)
        try:
            while data:
                data = data[os.write(1, data):]
        except BrokenPipeError:
            break


if __name__ == "__main__":
    main()
