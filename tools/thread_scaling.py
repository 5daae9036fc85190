#!/usr/bin/env python3
"""Time to a fixed depth and nodes per second of the engine at several thread
counts, over UCI, interleaved: every round runs each position at each count
once, so that a change in the machine's load falls on all counts alike.

usage: thread_scaling.py ENGINE [--rounds N] [--threads 1,2,4,8] [--hash MB]
                                [--depth-add D] [--processes]
Prints, per position and count, the best and median time to depth and nodes
per second, and their ratios to the first count, and the machine's load
average before and after the runs.

With --processes each count runs that many one-thread processes at once, each
pinned to its own processor of those this tool may use, instead of one
process with that many threads: their nodes per second added up, over one
process's alone, is what the machine itself allows the threads (shared
caches, memory, the clock of a processor that runs alone).  The time is the
slowest process's; each searches the same tree."""
import argparse, concurrent.futures, os, re, statistics, subprocess, sys, time

# Position, depth: each takes a few seconds with one thread.
POSITIONS = [
    ("startpos", 8),
    ("fen r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 9),
    ("fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 8),
    ("fen rnbq1rk1/ppp1bppp/4pn2/3p4/2PP4/5NP1/PP2PPBP/RNBQ1RK1 b - - 5 6", 9),
    ("fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 9),
    ("fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 13),
]

def start(engine, threads, hash_mb, processor=None):
    pin = None if processor is None else (lambda: os.sched_setaffinity(0, {processor}))
    p = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1,
                         preexec_fn=pin)
    p.stdin.write(f"uci\nsetoption name Hash value {hash_mb}\nsetoption name Threads value {threads}\nisready\n")
    p.stdin.flush()
    for line in p.stdout:
        if line.strip() == "readyok":
            break
    return p

def run(engine, threads, hash_mb, position, depth):
    return finish(engine, threads, start(engine, threads, hash_mb), time.monotonic(), position, depth, True)

def run_processes(engine, count, hash_mb, position, depth):
    processors = sorted(os.sched_getaffinity(0))
    if count > len(processors):
        sys.exit(f"{count} processes need as many processors, {len(processors)} allowed")
    ps = [start(engine, 1, hash_mb, processors[k]) for k in range(count)]
    begin = time.monotonic()
    for p in ps:
        p.stdin.write(f"position {position}\ngo depth {depth}\n")
        p.stdin.flush()
    # Each read in a thread of its own, so that every process's time ends when its move comes.
    with concurrent.futures.ThreadPoolExecutor(count) as pool:
        results = list(pool.map(lambda p: finish(engine, 1, p, begin, position, depth, False), ps))
    return max(r[0] for r in results), sum(r[1] for r in results)

def finish(engine, threads, p, start, position, depth, send):
    if send:
        p.stdin.write(f"position {position}\ngo depth {depth}\n")
        p.stdin.flush()
    nodes = 0
    answered = False
    for line in p.stdout:
        m = re.search(r" nodes (\d+)", line)
        if m:
            nodes = int(m.group(1))
        if line.startswith("bestmove"):
            answered = True
            break
    elapsed = time.monotonic() - start
    if not answered:
        sys.exit(f"{engine} with {threads} threads ended without a move ({position}, depth {depth}): status {p.wait()}")
    p.stdin.write("quit\n")
    p.stdin.flush()
    p.wait()
    return elapsed, nodes / elapsed if elapsed > 0 else 0.0

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("engine")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--threads", default="1,2,4,8")
    ap.add_argument("--hash", type=int, default=64)
    ap.add_argument("--depth-add", type=int, default=0)
    ap.add_argument("--processes", action="store_true")
    a = ap.parse_args()
    counts = [int(t) for t in a.threads.split(",")]
    load_before = os.getloadavg()
    results = {}  # (position index, threads) -> [(time, nps)]
    for r in range(a.rounds):
        for i, (pos, depth) in enumerate(POSITIONS):
            for t in counts:
                measure = run_processes if a.processes else run
                results.setdefault((i, t), []).append(measure(a.engine, t, a.hash, pos, depth + a.depth_add))
        print(f"round {r + 1} done", file=sys.stderr, flush=True)
    load_after = os.getloadavg()
    print("load average (1, 5, 15 min) before: %.2f %.2f %.2f, after: %.2f %.2f %.2f" % (load_before + load_after))
    print(f"{'position':<24}{'thr':>4}{'best s':>8}{'med s':>8}{'Mnps':>7}{'ttd best':>9}{'ttd med':>8}{'nps med':>8}")
    geo = {t: [[], []] for t in counts}
    for i, (pos, depth) in enumerate(POSITIONS):
        base = results[(i, counts[0])]
        bt0 = min(x[0] for x in base); mt0 = statistics.median(x[0] for x in base)
        mn0 = statistics.median(x[1] for x in base)
        for t in counts:
            rs = results[(i, t)]
            bt = min(x[0] for x in rs); mt = statistics.median(x[0] for x in rs)
            mn = statistics.median(x[1] for x in rs)
            geo[t][0].append(mt0 / mt); geo[t][1].append(mn / mn0)
            print(f"{(pos.split()[1] if pos.startswith('fen') else pos)[:20] + ' d' + str(depth + a.depth_add):<24}{t:>4}{bt:>8.2f}{mt:>8.2f}{mn / 1e6:>7.2f}{bt0 / bt:>9.2f}{mt0 / mt:>8.2f}{mn / mn0:>8.2f}")
    what = "one-thread processes at once" if a.processes else "threads"
    print(f"geometric mean over the positions (median time to depth, median nps), {a.rounds} rounds:")
    for t in counts:
        g = lambda v: statistics.geometric_mean(v)
        print(f"  {t} {what}: time to depth x{g(geo[t][0]):.2f}, nps x{g(geo[t][1]):.2f}")


if __name__ == "__main__":
    main()
