#!/usr/bin/env bash
# Searches with several threads in the thread-sanitizer build: the shared
# table, the helpers' start and stop and the node counts must give no report.
# The sanitizer build is its own folder (cmake -B build-tsan -DZOLT_TSAN=ON);
# without it the test says SKIPPED. ZOLT_TSAN_BUILD names another folder.
set -u
source_dir="$2"
tsan_build="${ZOLT_TSAN_BUILD:-$source_dir/build-tsan}"
zolt="$tsan_build/zolt"
if [ ! -x "$zolt" ]; then
    echo "SKIPPED: no thread-sanitizer build at $tsan_build"
    exit 77
fi
command -v python3 >/dev/null || { echo "SKIPPED: python3 not found"; exit 77; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
export TSAN_OPTIONS="halt_on_error=0 exitcode=66 log_path=$log"
python3 - "$zolt" "$(dirname "$0")" <<'PY'
import sys

sys.path.insert(0, sys.argv[2])
import uci_engine
from uci_engine import send, expect, fail

p = uci_engine.start(sys.argv[1])

send("uci")
expect("uciok")
send("setoption name Hash value 4")
send("setoption name OwnBook value false")
for threads, position, go in [
        (4, "startpos moves e2e4 e7e5 g1f3", "go depth 6"),
        (3, "startpos moves g1f3 g8f6 f3g1 f6g8 g1f3", "go depth 6"),
        (8, "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", "go movetime 1500"),
        (2, "fen 8/8/8/4k3/8/8/3PK3/8 w - - 0 1", "go depth 8")]:
    send("setoption name Threads value %d" % threads)
    send("position " + position)
    send(go)
    expect("bestmove")
# an infinite search stopped while the helpers are deep in their trees
send("setoption name Threads value 4")
send("position startpos moves d2d4 d7d5 c2c4")
send("go infinite")
expect("info depth 5")
send("stop")
expect("bestmove")
send("setoption name Threads value 1")
send("go depth 3")
expect("bestmove")
send("quit")
if p.wait(60) != 0:
    fail("exit code %d" % p.returncode)
PY
status=$?
if ls "$log".* >/dev/null 2>&1; then
    echo "FAIL: thread sanitizer reports:"
    cat "$log".* | head -60
    rm -f "$log".*
    exit 1
fi
[ $status -eq 0 ] || exit $status
echo "no thread sanitizer report"
