#!/usr/bin/env python3
"""Speed of the release build, from interleaved runs pinned to one processor.

Prints the minimum, median and maximum of:
  - the search bench's nodes per second against an earlier commit, built the
    same way (its own CMake release build) into build-speed/<commit>/;
  - perft time against Stockfish (start position depth 6, Kiwipete depth 5),
    with the node totals compared;
  - search nodes per second against Fairy-Max on the positions of
    tools/speed_vs_fairymax.py.

usage: tools/speed.py [--build DIR] [--against COMMIT] [--runs N] [--core N]
                      [--depth N] [--stockfish PATH] [--fairymax PATH]
       tools/speed.py --windows DIR [--against COMMIT] [--runs N] [--core N]
The default for --against is the last release tag, or 0d37dbf without one.
With --windows, only the search bench is compared: DIR's tarquen-bench.exe
against the earlier commit's, cross-compiled the same way into
build-speed/<commit>/build-windows/, both run under wine.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import speed_vs_fairymax  # noqa: E402

BASELINE = "0d37dbf"
SIGNATURE = 6140166
KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
PERFTS = [("start", 6, None), ("kiwipete", 5, KIWIPETE)]
MIN_CENTISECONDS = 10


def git(*args):
    return subprocess.run(["git", "-C", ROOT] + list(args), capture_output=True, text=True)


def default_against():
    tag = git("describe", "--tags", "--abbrev=0", "HEAD")
    return tag.stdout.strip() if tag.returncode == 0 and tag.stdout.strip() else BASELINE


def build_commit(commit, windows=False):
    """The earlier commit's bench tool, from its own sources and build files."""
    resolved = git("rev-parse", "--short", commit + "^{commit}")
    if resolved.returncode != 0:
        sys.exit("unknown commit %s" % commit)
    sha = resolved.stdout.strip()
    folder = os.path.join(ROOT, "build-speed", sha)
    build = os.path.join(folder, "build-windows" if windows else "build")
    bench = os.path.join(build, "tarquen-bench.exe" if windows else "tarquen-bench")
    if os.access(bench, os.R_OK):
        return sha, bench
    source = os.path.join(folder, "source")
    if not os.path.isfile(os.path.join(source, "CMakeLists.txt")):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(source)
        archive = subprocess.Popen(["git", "-C", ROOT, "archive", sha], stdout=subprocess.PIPE)
        subprocess.run(["tar", "-x", "-C", source], stdin=archive.stdout, check=True)
        archive.wait()
    print("building %s into %s" % (sha, os.path.relpath(build, ROOT)), flush=True)
    configure = ["cmake", "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DTARQUEN_TESTS=OFF"]
    if windows:
        toolchain = os.path.join(source, "cmake", "mingw-w64-x86_64.cmake")
        if not os.path.isfile(toolchain):
            sys.exit("%s has no Windows build (no %s)" % (sha, os.path.relpath(toolchain, source)))
        configure.append("-DCMAKE_TOOLCHAIN_FILE=" + toolchain)
    with open(build + ".log", "w") as log:
        for command in (configure,
                        ["cmake", "--build", build, "-j", str(os.cpu_count() or 2), "--target", "tarquen-bench"]):
            if subprocess.run(command, stdout=log, stderr=subprocess.STDOUT).returncode != 0:
                sys.exit("building %s failed: see %s" % (sha, log.name))
    return sha, bench


def pinned(core, command):
    return (["taskset", "-c", str(core)] if shutil.which("taskset") else []) + command


def bench_search(bench, core):
    """Nodes and nodes per second of one run of the search bench (a Windows one under wine)."""
    command = (["wine"] if bench.endswith(".exe") else []) + [bench, "search"]
    out = subprocess.run(pinned(core, command), capture_output=True, text=True, check=True).stdout
    fields = out.strip().splitlines()[-1].split()
    return int(fields[1]), int(fields[5])


def timed(command, stdin_text=None):
    start = time.perf_counter()
    result = subprocess.run(command, input=stdin_text, capture_output=True, text=True)
    return time.perf_counter() - start, result.stdout


def perft_tarquen(bench, core, depth, fen):
    seconds, out = timed(pinned(core, [bench, "perft", str(depth)] + (fen.split() if fen else [])))
    return seconds, int(out.strip().splitlines()[-1].split()[1])


def perft_stockfish(stockfish, core, depth, fen):
    """Seconds without Stockfish's start-up (measured in the same run), and its node total."""
    startup, _ = timed(pinned(core, [stockfish]), "quit\n")
    position = "position startpos" if fen is None else "position fen " + fen
    seconds, out = timed(pinned(core, [stockfish]), "%s\ngo perft %d\nquit\n" % (position, depth))
    nodes = 0
    for line in out.splitlines():
        if line.startswith("Nodes searched:"):
            nodes = int(line.split(":")[1])
    return max(seconds - startup, 1e-6), nodes


def spread(values, form="%.3f"):
    return "min " + form % min(values) + "  median " + form % statistics.median(values) + "  max " + form % max(values)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--against", default=None)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--core", type=int, default=(os.cpu_count() or 1) - 1)
    parser.add_argument("--depth", type=int, default=7, help="search depth against Fairy-Max")
    parser.add_argument("--stockfish", default=shutil.which("stockfish") or "/usr/games/stockfish")
    parser.add_argument("--fairymax", default=shutil.which("fairymax") or "/usr/games/fairymax")
    parser.add_argument("--windows", default=None, metavar="DIR",
                        help="compare the Windows bench of DIR under wine instead")
    args = parser.parse_args()

    windows = args.windows is not None
    if windows:
        bench = os.path.join(os.path.abspath(args.windows), "tarquen-bench.exe")
        if not os.path.isfile(bench):
            sys.exit("no %s: run make windows first" % bench)
        if not shutil.which("wine"):
            sys.exit("wine not found")
    else:
        bench = os.path.join(os.path.abspath(args.build), "tarquen-bench")
        if not os.access(bench, os.X_OK):
            sys.exit("no %s: run make first" % bench)
    engine = os.path.join(os.path.abspath(args.build), "tarquen")
    against = args.against or default_against()
    sha, earlier = build_commit(against, windows)
    head = git("rev-parse", "--short", "HEAD").stdout.strip()
    dirty = git("status", "--porcelain", "--untracked-files=no").stdout.strip() != ""
    current = head + (" with changes" if dirty else "")
    print("%d interleaved runs on processor %d; this build: %s, earlier: %s (%s)%s"
          % (args.runs, args.core, current, sha, against, "; Windows builds under wine" if windows else ""),
          flush=True)

    # Search bench against the earlier commit; the order alternates.
    nps = {"now": [], "earlier": []}
    ratios = []
    for run in range(args.runs):
        pair = {}
        for key in (("now", "earlier") if run % 2 == 0 else ("earlier", "now")):
            nodes, rate = bench_search(bench if key == "now" else earlier, args.core)
            if nodes != SIGNATURE:
                print("WARNING: %s bench signature %d, not %d" % (key, nodes, SIGNATURE))
            pair[key] = rate
            nps[key].append(rate)
        ratios.append(pair["now"] / pair["earlier"])
    print("\nsearch bench, nodes per second")
    print("  this build      " + spread(nps["now"], "%.0f"))
    print("  %-15s " % sha + spread(nps["earlier"], "%.0f"))
    print("  ratio           " + spread(ratios))
    if windows:
        return

    # Perft against Stockfish.
    if os.access(args.stockfish, os.X_OK):
        print("\nperft time against Stockfish (tarquen / stockfish, lower is faster)")
        for name, depth, fen in PERFTS:
            ours, theirs, ratio = [], [], []
            for run in range(args.runs):
                a, nodes_a = perft_tarquen(bench, args.core, depth, fen)
                b, nodes_b = perft_stockfish(args.stockfish, args.core, depth, fen)
                if nodes_a != nodes_b:
                    print("WARNING: %s depth %d: tarquen %d nodes, stockfish %d" % (name, depth, nodes_a, nodes_b))
                ours.append(a * 1000)
                theirs.append(b * 1000)
                ratio.append(a / b)
            print("  %-9s depth %d  tarquen ms %s | stockfish ms %s | ratio %s"
                  % (name, depth, spread(ours, "%.0f"), spread(theirs, "%.0f"), spread(ratio)), flush=True)
    else:
        print("\nperft against Stockfish skipped: %s not found" % args.stockfish)

    # Search speed against Fairy-Max, position by position.
    if os.access(args.fairymax, os.X_OK):
        print("\nsearch nodes per second against Fairy-Max, depth %d, the endings deeper (tarquen / fairymax)"
              % args.depth)
        import tempfile
        per_position = {name: [] for name, _ in speed_vs_fairymax.POSITIONS}
        with tempfile.TemporaryDirectory() as workdir:
            for run in range(args.runs):
                for name, placement in speed_vs_fairymax.POSITIONS:
                    rates = []
                    for program in (engine, args.fairymax):
                        command = pinned(args.core, [program])
                        depth = speed_vs_fairymax.position_depth(name, args.depth)
                        _, centiseconds, nodes = speed_vs_fairymax.search(command, placement, depth, workdir)
                        # The engines report centiseconds: a search shorter than
                        # MIN_CENTISECONDS has no rate worth comparing.
                        rates.append(nodes / centiseconds if centiseconds >= MIN_CENTISECONDS else None)
                    if None not in rates:
                        per_position[name].append(rates[0] / rates[1])
        medians = []
        for name, values in per_position.items():
            if values:
                print("  %-15s d%-3d %s" % (name, speed_vs_fairymax.position_depth(name, args.depth),
                                              spread(values, "%.2f")))
                medians.append(statistics.median(values))
            else:
                print("  %-15s too short to time at this depth (under %d cs)" % (name, MIN_CENTISECONDS))
        if medians:
            print("  lowest median   %.2f" % min(medians))
    else:
        print("\nFairy-Max comparison skipped: %s not found" % args.fairymax)


if __name__ == "__main__":
    main()
