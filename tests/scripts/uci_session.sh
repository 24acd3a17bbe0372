#!/usr/bin/env bash
# A scripted engine-protocol session: handshake, positions with moves, timed
# and infinite searches, stop, ponder and ponderhit, bad input, quit.
set -u
build="$1"
command -v python3 >/dev/null || { echo "SKIPPED: python3 not found"; exit 77; }
exec python3 - "$build/zolt" "$(dirname "$0")" <<'PY'
import re, subprocess, sys, time

sys.path.insert(0, sys.argv[2])
import uci_engine
from uci_engine import send, expect, fail

zolt = sys.argv[1]
p = uci_engine.start(zolt)


def legal_after(moves, move):
    """Whether the engine takes the move after the moves from the start."""
    position = "startpos moves " + " ".join(moves) if moves else "startpos"
    return uci_engine.legal_after(position, move, 5)

# handshake
send("uci")
lines = expect("uciok", 5)
# the name with the program's version
if not re.fullmatch(r"id name Zolt [0-9]+\.[0-9]+\.[0-9]+", lines[0]):
    fail("first line %r" % lines[0])
for option in ("Hash", "Ponder", "OwnBook", "BookFile", "TablebaseDir"):
    if not any(l.startswith("option name " + option + " ") for l in lines):
        fail("option " + option + " missing")
# the protocol mode plays with the selective search
if "option name Selective type check default true" not in lines:
    fail("option Selective missing or not on by default")
send("setoption name Hash value 8")
send("isready")
expect("readyok", 5)
send("ucinewgame")

# a timed move at 10 s + 0.1 s
moves = ["e2e4", "e7e5"]
send("position startpos moves " + " ".join(moves))
start = time.time()
send("go wtime 10000 btime 10000 winc 100 binc 100")
lines = expect("bestmove", 5)
spent = time.time() - start
if spent > 1.0:
    fail("used %.2f s of a 10 s clock" % spent)
if not any(l.startswith("info depth ") and " score " in l and " pv " in l for l in lines):
    fail("no info line with depth, score and pv: %r" % lines)
best = lines[-1].split()[1]
if not legal_after(moves, best):
    fail("illegal best move " + best)

# bad input: reported, answered with the null move until a good position,
# engine still there
send("position startpos moves e2e4 e7e5 e1e8")
send("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNZ w KQkq - 0 1")
send("isready")
lines = expect("readyok", 5)
if sum(1 for l in lines if l.startswith("info string")) != 2:
    fail("bad positions not reported: %r" % lines)
send("go depth 2")
lines = expect("bestmove", 10)
if lines[-1] != "bestmove 0000":
    fail("answer to a refused position: %r" % lines)
send("position startpos moves " + " ".join(moves))
send("go depth 2")
lines = expect("bestmove", 10)
if not legal_after(moves, lines[-1].split()[1]):
    fail("answer after a good position does not fit it")

# stop answers quickly
latencies = []
for _ in range(3):
    send("position startpos")
    send("go infinite")
    time.sleep(0.4)
    t = time.time()
    send("stop")
    expect("bestmove", 5)
    latencies.append((time.time() - t) * 1000)
latencies.sort()
print("stop answered in %.1f ms (median of 3; worst %.1f ms)" % (latencies[1], latencies[-1]))
if latencies[1] > 50:
    fail("stop took %.0f ms" % latencies[1])

# isready during a search is answered at once
send("go infinite")
time.sleep(0.2)
t = time.time()
send("isready")
expect("readyok", 5)
if time.time() - t > 0.25:
    fail("isready during a search took too long")
send("stop")
expect("bestmove", 5)

# ponder, then ponderhit: the answer comes within the move's time
send("position startpos moves e2e4 e7e5 g1f3")
send("go ponder wtime 10000 btime 10000 winc 100 binc 100")
time.sleep(0.5)
if "bestmove" in uci_engine.buffer:
    fail("bestmove while pondering")
t = time.time()
send("ponderhit")
lines = expect("bestmove", 5)
if time.time() - t > 1.0:
    fail("ponderhit answered after %.2f s" % (time.time() - t))
if not legal_after(["e2e4", "e7e5", "g1f3"], lines[-1].split()[1]):
    fail("illegal move after ponderhit")

# ponder, then stop (the opponent played another move)
send("position startpos moves d2d4 d7d5 c2c4")
send("go ponder wtime 10000 btime 10000")
time.sleep(0.2)
send("stop")
expect("bestmove", 5)

send("quit")
try:
    status = p.wait(timeout=5)
except subprocess.TimeoutExpired:
    fail("quit did not end the engine")
if status != 0:
    fail("exit status %d" % status)
print("uci session: ok")
PY
