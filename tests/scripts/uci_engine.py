"""The engine protocol from the side of a test script: the program started
with -uci, lines sent to it, and its answers read up to a line with a given
start, with a time limit. The script tests of the protocol share it."""
import os
import select
import subprocess
import sys
import time

process = None
buffer = ""   # what was read from the engine and not yet taken


def start(zolt, env=None):
    """Starts the engine; returns its process."""
    global process, buffer
    process = subprocess.Popen([zolt, "-uci"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True, bufsize=1, env=env)
    buffer = ""
    return process


def send(line):
    process.stdin.write(line + "\n")
    process.stdin.flush()


def fail(message):
    print("FAIL:", message)
    process.kill()
    sys.exit(1)


def expect(prefix, timeout=120):
    """The lines up to the first that starts with prefix; fails after timeout seconds."""
    global buffer
    seen = []
    end = time.time() + timeout
    fd = process.stdout.fileno()
    while True:
        while "\n" in buffer:
            line, buffer = buffer.split("\n", 1)
            seen.append(line)
            if line.startswith(prefix):
                return seen
        left = end - time.time()
        if left <= 0:
            fail("no '%s' within %.1f s; got %r" % (prefix, timeout, seen[-5:]))
        r, _, _ = select.select([fd], [], [], left)
        if r:
            chunk = os.read(fd, 65536)
            if not chunk:
                fail("engine ended; got %r" % seen[-5:])
            buffer += chunk.decode()


def legal_after(position, move, timeout=10):
    """Whether the engine takes the move after the position ("startpos moves
    ..." or "fen ..."): it checks the move itself, and an illegal one gets an
    info string."""
    send("position " + position + (" moves " if " moves " not in position else " ") + move)
    send("isready")
    return not any(l.startswith("info string") for l in expect("readyok", timeout))
