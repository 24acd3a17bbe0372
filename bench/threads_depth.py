#!/usr/bin/env python3
"""Time to a fixed depth with several search threads.

For every position of a list (move lists from the start position, as the
match referee's positions file holds them, '#' before a label) and every
thread count, starts a fresh engine (an empty table), sends
`setoption name Threads`, `position startpos moves ...` and `go depth D`, and
measures the time from `go` to `bestmove`. Prints one row per position and
the sum, with the speed-up over the first thread count.

    bench/threads_depth.py build/zolt positions.txt --depth 9 --threads 1 2 4 8
"""
import argparse
import subprocess
import sys
import time


def read_positions(path):
    positions = []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            moves, _, label = line.partition("#")
            moves = moves.split()
            if moves and moves[0] == "startpos":
                moves = moves[1:]
            positions.append((label.strip() or " ".join(moves[:4]), moves))
    return positions


def time_to_depth(engine, moves, depth, threads, hash_mb):
    p = subprocess.Popen([engine, "-uci"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def send(s):
        p.stdin.write(s + "\n")
        p.stdin.flush()

    def wait_for(word):
        last = ""
        for line in p.stdout:
            if line.startswith("info depth"):
                last = line
            if line.startswith(word):
                return line, last
        sys.exit("engine ended before " + word)

    send("uci")
    wait_for("uciok")
    send("setoption name Hash value %d" % hash_mb)
    send("setoption name OwnBook value false")
    send("setoption name Threads value %d" % threads)
    send("isready")
    wait_for("readyok")
    send("position startpos" + (" moves " + " ".join(moves) if moves else ""))
    send("isready")
    wait_for("readyok")
    start = time.monotonic()
    send("go depth %d" % depth)
    best, last = wait_for("bestmove")
    elapsed = time.monotonic() - start
    send("quit")
    p.wait()
    nodes = 0
    words = last.split()
    if "nodes" in words:
        nodes = int(words[words.index("nodes") + 1])
    return elapsed, best.split()[1], nodes


def main():
    a = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("engine")
    a.add_argument("positions")
    a.add_argument("--depth", type=int, default=9)
    a.add_argument("--threads", type=int, nargs="+", default=[1, 2, 4, 8])
    a.add_argument("--hash", type=int, default=64)
    args = a.parse_args()
    positions = read_positions(args.positions)
    totals = [0.0] * len(args.threads)
    print("depth %d, hash %d MB; seconds (move, nodes) per thread count" % (args.depth, args.hash))
    print("%-36s" % "position" + "".join("%24s" % ("threads %d" % t) for t in args.threads))
    for label, moves in positions:
        row = "%-36s" % label[:36]
        for i, t in enumerate(args.threads):
            elapsed, move, nodes = time_to_depth(args.engine, moves, args.depth, t, args.hash)
            totals[i] += elapsed
            row += "%24s" % ("%.2f (%s, %dk)" % (elapsed, move, nodes // 1000))
        print(row, flush=True)
    print("%-36s" % "sum" + "".join("%24.2f" % x for x in totals))
    print("%-36s" % "speed-up" + "".join("%24.2f" % (totals[0] / x) for x in totals))


if __name__ == "__main__":
    main()
