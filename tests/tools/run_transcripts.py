#!/usr/bin/env python3
"""Runs protocol transcripts against a built engine.

    run_transcripts.py [--wrapper CMD] [--time-scale F] BINARY TRANSCRIPT...

Each transcript runs in a fresh empty temporary directory; the format is
described in tests/transcripts/README.md.  Exit status 0 when all pass.
"""
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time


class Transcript:
    def __init__(self, path, name):
        self.path = path
        self.name = name
        self.args = []
        self.ini = None          # list of lines, or None for no settings file
        self.ini_directory = False
        self.exit_status = 0
        self.timeout = 60.0
        self.within = None       # (least, most) seconds from the end of input to the exit
        self.never = []          # patterns that no output line may match
        self.once = []           # patterns that exactly one output line must match
        self.steps = []          # ("input", text) / ("signal", name) / ("pause", seconds) / ("await", (seconds, text))
        self.expected = []       # expected output lines

    def parse_line(self, line, number):
        if line == "" or line.startswith("#"):
            return
        if line.startswith(">"):
            self.steps.append(("input", line[2:] if line.startswith("> ") else line[1:]))
        elif line.startswith("<"):
            self.expected.append(line[2:] if line.startswith("< ") else line[1:])
        elif line.startswith("args:"):
            self.args += shlex.split(line[5:])
        elif line.startswith("ini:"):
            text = line[4:]
            text = input_bytes((text[1:] if text.startswith(" ") else text) + "\\c")
            self.ini = (self.ini or []) + [text]
        elif line.strip() == "ini-directory":
            self.ini_directory = True
        elif line.startswith("exit:"):
            self.exit_status = int(line[5:])
        elif line.startswith("timeout:"):
            self.timeout = float(line[8:])
        elif line.startswith("within:"):
            bounds = [float(word) for word in line[7:].split()]
            self.within = (bounds[0], bounds[1]) if len(bounds) == 2 else (0.0, bounds[0])
        elif line.startswith("never:"):
            text = line[6:]
            self.never.append(text[1:] if text.startswith(" ") else text)
        elif line.startswith("once:"):
            text = line[5:]
            self.once.append(text[1:] if text.startswith(" ") else text)
        elif line.startswith("signal:"):
            self.steps.append(("signal", line[7:].strip()))
        elif line.startswith("pause:"):
            self.steps.append(("pause", float(line[6:])))
        elif line.startswith("await:"):
            seconds, _, text = line[6:].strip().partition(" ")
            self.steps.append(("await", (float(seconds), text)))
        elif line.strip() in ("label: slow", "label: native", "label: serial"):
            pass
        else:
            raise ValueError("%s:%d: unknown line: %r" % (self.path, number, line))


def read_transcripts(path):
    """The runs of one file: a line "--- NAME" starts another run."""
    base = os.path.basename(path)
    runs = [Transcript(path, base)]
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            line = raw.rstrip("\n").rstrip("\r")
            if line.startswith("---"):
                if runs[-1].steps or runs[-1].expected:
                    runs.append(Transcript(path, ""))
                runs[-1].name = "%s [%s]" % (base, line[3:].strip() or "line %d" % number)
                continue
            runs[-1].parse_line(line, number)
    return runs


def expected_pattern(lines):
    """One regex over the whole output: {*} is any text inside a line,
    a line of just {...} is any number of whole lines."""
    parts = []
    for index, line in enumerate(lines):
        last = index == len(lines) - 1
        if line == "{...}":
            parts.append(r"(?:[^\n]*\n)*?" if not last else r"(?:.|\n)*")
            continue
        pieces = [re.escape(p) for p in line.split("{*}")]
        parts.append(r"[^\n]*".join(pieces) + ("" if last else r"\n"))
    return re.compile("".join(parts))


def input_bytes(text):
    """An input line as bytes: backslash escapes (\\t, \\x00, \\\\), {N*c} repeats the
    character c N times, {N*(TEXT)} the text, and a final \\c (no newline)
    leaves the line open."""
    keep_open = text.endswith("\\c")
    if keep_open:
        text = text[:-2]
    text = re.sub(r"\{(\d+)\*\((.+?)\)\}", lambda m: m.group(2) * int(m.group(1)), text)
    text = re.sub(r"\{(\d+)\*(\\x[0-9a-fA-F]{2}|\\.|.)\}", lambda m: m.group(2) * int(m.group(1)), text)
    data = text.encode("latin-1").decode("unicode_escape").encode("latin-1")
    return data if keep_open else data + b"\n"


def line_matcher(text):
    """A pattern for one whole output line; {*} is any text inside it."""
    return re.compile(r"[^\n]*".join(re.escape(p) for p in text.split("{*}")))


def await_line(text, seconds, chunks, arrivals, sent, process):
    """Waits, with the engine's input left open, until an output line
    matches text.  The time counts from when the last input was sent, or
    from the engine's first output when that came later (a slow start-up
    under a wrapper).  Returns the failure, or None."""
    pattern = line_matcher(text)
    while True:
        output = normalise(b"".join(chunks))
        if any(pattern.fullmatch(line) for line in output.split("\n")[:-1]):
            return None
        started = max(sent, arrivals[0][0]) if arrivals else time.monotonic()
        if time.monotonic() - started > seconds:
            return "no line %r within %.1f s with the input open" % (text, seconds)
        if process.poll() is not None:
            return "the engine ended while awaiting %r" % text
        time.sleep(0.02)


def normalise(output):
    text = output.decode("latin-1").replace("\r\n", "\n")
    return text


# Multiplies the longest move time that "within:" allows, for wrappers that
# start and run the engine slowly (wine on a busy machine).
time_scale = 1.0


def move_time(raw, arrivals, input_ended):
    """Seconds from the end of the input, or from the engine's first output
    when it started later (a slow wrapper), to the end of its last move line
    (or of its output when it printed none)."""
    started = max(input_ended, arrivals[0][0]) if arrivals else input_ended
    at = raw.rfind(b"\nmove ")
    end = raw.find(b"\n", at + 1) if at >= 0 else -1
    if end < 0:
        return (arrivals[-1][0] if arrivals else input_ended) - started
    for moment, length in arrivals:
        if length > end:
            return moment - started
    return arrivals[-1][0] - started


def run(transcript, command):
    workdir = tempfile.mkdtemp(prefix="tarquen-transcript-")
    try:
        if transcript.ini_directory:
            os.mkdir(os.path.join(workdir, "tarquen.ini"))
        elif transcript.ini is not None:
            with open(os.path.join(workdir, "tarquen.ini"), "wb") as handle:
                handle.write(b"".join(line + b"\n" for line in transcript.ini))
        # No settings file of the user's own: the engine's configuration
        # folder is the empty working folder.
        environment = dict(os.environ, XDG_CONFIG_HOME=workdir)
        process = subprocess.Popen(command + transcript.args, cwd=workdir, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=environment)
        chunks = []
        arrivals = []  # (time, output length so far) of every piece read

        def read_output():
            while True:
                piece = process.stdout.read1(65536)
                if not piece:
                    return
                chunks.append(piece)
                arrivals.append((time.monotonic(), sum(len(c) for c in chunks)))

        reader = threading.Thread(target=read_output)
        reader.start()
        awaited = None  # the failure of an "await:"
        sent = time.monotonic()
        # When the last input began to go out: an answer to it cannot come
        # earlier, however late this thread gets to take the time after it.
        last_input = None
        try:
            for kind, value in transcript.steps:
                last_input = None
                if kind == "input":
                    last_input = time.monotonic()
                    process.stdin.write(input_bytes(value))
                    process.stdin.flush()
                    sent = time.monotonic()
                elif kind == "await":
                    awaited = await_line(value[1], value[0], chunks, arrivals, sent, process)
                    if awaited is not None:
                        break
                elif kind == "pause":
                    time.sleep(value)
                elif kind == "signal":
                    time.sleep(0.3)
                    process.send_signal(getattr(signal, "SIG" + value))
                    time.sleep(0.3)
            closing = time.monotonic()
            process.stdin.close()
        except BrokenPipeError:
            closing = time.monotonic()
        input_ended = last_input if last_input is not None else closing
        try:
            status = process.wait(timeout=transcript.timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            reader.join()
            return False, "timed out after %.0f s" % transcript.timeout, normalise(b"".join(chunks))
        reader.join()
        raw = b"".join(chunks)
        output = normalise(raw)
        if awaited is not None:
            return False, awaited, output
        if transcript.within is not None:
            taken = move_time(raw, arrivals, input_ended)
            least, most = transcript.within[0], transcript.within[1] * time_scale
            if not least <= taken <= most:
                return False, "moved %.2f s after its input, allowed %.2f to %.2f s" % (taken, least, most), output
        for text in transcript.never:
            line_pattern = line_matcher(text)
            for line in output.split("\n"):
                if line_pattern.fullmatch(line):
                    return False, "output has a line it must not have: %r" % line, output
        for text in transcript.once:
            line_pattern = line_matcher(text)
            matching = sum(1 for line in output.split("\n") if line_pattern.fullmatch(line))
            if matching != 1:
                return False, "%d output lines match %r, expected exactly one" % (matching, text), output
        if status != transcript.exit_status:
            return False, "exit status %d, expected %d" % (status, transcript.exit_status), output
        if not expected_pattern(transcript.expected).fullmatch(output):
            return False, "output differs", output
        return True, "", output
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def first_difference(expected, output):
    """The first expected line that the output cannot follow."""
    for count in range(1, len(expected) + 1):
        head = expected_pattern(expected[:count] + ["{...}"])
        if not head.fullmatch(output):
            return "expected line %d not matched: %r" % (count, expected[count - 1])
    return "extra output after the last expected line"


def main(argv):
    wrapper = []
    global time_scale
    while len(argv) > 2 and argv[1] in ("--wrapper", "--time-scale"):
        if argv[1] == "--wrapper":
            wrapper = shlex.split(argv[2])
        else:
            time_scale = float(argv[2])
        argv = argv[:1] + argv[3:]
    if len(argv) < 3:
        print(__doc__)
        return 2
    binary = os.path.abspath(argv[1]) if os.path.exists(argv[1]) else argv[1]
    command = wrapper + [binary]
    failures = 0
    for path in argv[2:]:
        for transcript in read_transcripts(path):
            passed, reason, output = run(transcript, command)
            # A wrapper (wine) on a loaded machine now and then ends at once
            # without starting the engine at all: no output, not even its
            # own error.  Such a run says nothing of the engine, so it is run
            # again, twice at most; an engine that prints nothing still fails.
            retries = 0
            while wrapper and not passed and output == "" and retries < 2:
                retries += 1
                print("RETRY %s: the wrapper ended with no output (%s)" % (transcript.name, reason))
                passed, reason, output = run(transcript, command)
            if passed:
                print("PASS %s" % transcript.name)
                continue
            failures += 1
            print("FAIL %s: %s" % (transcript.name, reason))
            print("  " + first_difference(transcript.expected, output))
            print("---- actual output ----")
            print(output)
            print("-----------------------")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
