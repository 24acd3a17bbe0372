#!/usr/bin/env bash
# The engine protocol with 2 to 8 search threads: searches to a depth, for a
# time and infinite ones end with a legal move, and "stop" ends an infinite
# search with its helpers (a helper that went on would hold the answer back
# until the timeout here, and the next search would not start).
set -u
build="$1"
command -v python3 >/dev/null || { echo "SKIPPED: python3 not found"; exit 77; }
exec python3 - "$build/zolt" "$(dirname "$0")" <<'PY'
import sys, time

sys.path.insert(0, sys.argv[2])
import uci_engine
from uci_engine import send, expect, fail, legal_after

p = uci_engine.start(sys.argv[1])

positions = [
    "startpos moves e2e4 c7c5 g1f3 d7d6",
    "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    # the game has repeated the initial position
    "startpos moves g1f3 g8f6 f3g1 f6g8",
    "fen 8/8/8/4k3/8/8/3PK3/8 w - - 0 1",
]

send("uci")
lines = expect("uciok", 10)
if "option name Threads type spin default 1 min 1 max 64" not in lines:
    fail("no Threads option: %r" % [l for l in lines if "Threads" in l])
send("setoption name OwnBook value false")
send("setoption name Hash value 8")
send("setoption name Threads value 0")
if not any("Threads" in l for l in expect("info string", 10)):
    fail("Threads 0 is not refused")

latencies = []
for threads in range(2, 9):
    send("setoption name Threads value %d" % threads)
    for i, position in enumerate(positions):
        send("position " + position)
        send(["go depth 5", "go movetime 300", "go infinite", "go nodes 200000"][i])
        if i == 2:
            expect("info depth 4", 30)
            t = time.time()
            send("stop")
        lines = expect("bestmove", 30)
        if i == 2:
            latencies.append((time.time() - t) * 1000)
        move = lines[-1].split()[1]
        if move == "0000" or not legal_after(position, move):
            fail("threads %d, position %r: bestmove %s" % (threads, position, move))
latencies.sort()
print("stop answered in %.1f ms (median over 2..8 threads; worst %.1f ms)" %
      (latencies[len(latencies) // 2], latencies[-1]))
send("quit")
if p.wait(30) != 0:
    fail("exit code %d" % p.returncode)
print("2..8 threads: legal moves, stopped on stop")
PY
