#!/usr/bin/env python3
"""Runs the table of bad inputs against a built engine.

    run_bad_input.py ENGINE CASES [NAME...]

Every case of CASES runs in a fresh empty directory.  The runner sends
"xboard" first, then the case's input, then "ping 4711", and closes the
input.  A case passes when its expected lines appear in order, none of its
forbidden texts appears, and the engine proves it still works: it answers
"pong 4711" after everything else, ends by the end of input with both
allocation counters at 0, exits with status 0 and writes nothing on its
error stream (where the sanitizers report).

Case format (one directive per line; # starts a comment):
    case: NAME          starts a case
    > TEXT              an input line (escapes as in the protocol transcripts:
                        \\t, \\x00, {300*a}, a final \\c leaves the line open)
    ini: TEXT           a line of tarquen.ini (same escapes, without \\c)
    ini-directory       tarquen.ini is a directory
    expect: TEXT        a whole output line, after the previous one; {*}
                        inside it matches any text within the line; escapes
                        as for input lines; trailing blanks count
    never: TEXT         no output line may match TEXT (with {*} as above)
    timeout: SECONDS    default 60
    no-ping             the case ends the command loop itself, so the final
                        "ping 4711" is not answered (the other proofs stay)
"""
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
loader = importlib.util.spec_from_file_location(
    "run_transcripts", os.path.join(HERE, "..", "tools", "run_transcripts.py"))
transcripts = importlib.util.module_from_spec(loader)
loader.loader.exec_module(transcripts)
input_bytes = transcripts.input_bytes

PROOF = b"ping 4711\n"


class Case:
    def __init__(self, name, line_number):
        self.name = name
        self.line_number = line_number
        self.inputs = []
        self.ini = None
        self.ini_directory = False
        self.expected = []
        self.forbidden = []
        self.timeout = 60.0
        self.ping = True


def parse(path):
    cases = []
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            line = raw.rstrip("\n")
            if line.startswith("case:"):
                cases.append(Case(line[5:].strip(), number))
                continue
            if line.strip() == "" or line.startswith("#"):
                continue
            if not cases:
                raise ValueError("%s:%d: directive before the first case" % (path, number))
            case = cases[-1]
            if line.startswith(">"):
                case.inputs.append(input_bytes(line[2:] if line.startswith("> ") else line[1:]))
            elif line.startswith("ini:"):
                text = line[4:]
                text = text[1:] if text.startswith(" ") else text
                case.ini = (case.ini or b"") + input_bytes(text)
            elif line.strip() == "no-ping":
                case.ping = False
            elif line.strip() == "ini-directory":
                case.ini_directory = True
            elif line.startswith("expect:"):
                case.expected.append(output_text(line[7:]))
            elif line.startswith("never:"):
                case.forbidden.append(output_text(line[6:]))
            elif line.startswith("timeout:"):
                case.timeout = float(line[8:])
            else:
                raise ValueError("%s:%d: unknown line: %r" % (path, number, line))
    return cases


def output_text(text):
    """An expected or forbidden line: one leading blank is dropped, the same
    escapes as input lines are understood, trailing blanks count."""
    text = text[1:] if text.startswith(" ") else text
    return input_bytes(text + "\\c").decode("latin-1")


def line_pattern(text):
    return re.compile("".join(r"[^\n]*" if p == "{*}" else re.escape(p)
                              for p in re.split(r"(\{\*\})", text)))


def check(case, output, errors, status):
    """The list of problems; empty when the case passes."""
    problems = []
    lines = output.split("\n")
    position = 0
    for expected in case.expected + (["pong 4711"] if case.ping else []):
        pattern = line_pattern(expected)
        while position < len(lines) and not pattern.fullmatch(lines[position]):
            position += 1
        if position == len(lines):
            problems.append("expected line not found (in order): %r" % expected)
            break
        position += 1
    for forbidden in case.forbidden:
        pattern = line_pattern(forbidden)
        if any(pattern.fullmatch(line) for line in lines):
            problems.append("forbidden line present: %r" % forbidden)
    tail = [line for line in lines if line != ""][-2:]
    if tail != ["Allocated move lists: 0", "Allocated path moves: 0"]:
        problems.append("does not end with both allocation counters at 0: %r" % tail)
    if status != 0:
        problems.append("exit status %d" % status)
    if errors.strip():
        problems.append("error stream: %s" % errors.strip()[:2000])
    return problems


def run(engine, case):
    workdir = tempfile.mkdtemp(prefix="tarquen-bad-input-")
    try:
        path = os.path.join(workdir, "tarquen.ini")
        if case.ini_directory:
            os.mkdir(path)
        elif case.ini is not None:
            with open(path, "wb") as handle:
                handle.write(case.ini)
        data = b"xboard\n" + b"".join(case.inputs) + PROOF
        try:
            result = subprocess.run([engine], cwd=workdir, input=data, capture_output=True,
                                    timeout=case.timeout)
        except subprocess.TimeoutExpired as expired:
            output = (expired.stdout or b"").decode("latin-1")
            return ["hangs: no end within %.0f s" % case.timeout], output
        output = result.stdout.decode("latin-1").replace("\r\n", "\n")
        return check(case, output, result.stderr.decode("latin-1"), result.returncode), output
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    engine = os.path.abspath(argv[1])
    cases = parse(argv[2])
    wanted = set(argv[3:])
    failures = 0
    for case in cases:
        if wanted and case.name not in wanted:
            continue
        problems, output = run(engine, case)
        if not problems:
            print("PASS %s" % case.name)
            continue
        failures += 1
        print("FAIL %s (line %d)" % (case.name, case.line_number))
        for problem in problems:
            print("  " + problem)
        print("---- output (last 60 lines) ----")
        print("\n".join(output.split("\n")[-60:]))
        print("--------------------------------")
    print("%d case(s) failed" % failures if failures else "all cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
