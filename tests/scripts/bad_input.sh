#!/usr/bin/env bash
# The program fed bad input as a person or another program would give it:
# binary garbage, NUL bytes, a 100 KB line, an unterminated last line, numbers
# out of range, broken FEN, EPD, PGN and book files, in the console and in the
# engine protocol. Each run must end by itself within seconds, with a message
# for what it refused, and write nothing outside its working directory.
set -u
build="$1"
command -v python3 >/dev/null || { echo "SKIPPED: python3 not found"; exit 77; }
exec python3 - "$(cd "$build" && pwd)/zolt" <<'PY'
import os, random, shutil, subprocess, sys, tempfile, time

zolt = sys.argv[1]
parent = tempfile.mkdtemp(prefix="zolt_bad_input_")
work = os.path.join(parent, "work")
os.mkdir(work)
failures = []

def fail(message):
    failures.append(message)
    print("FAIL:", message)

def run(mode, data, limit=30):
    """Runs the program on data in the working directory; its output."""
    start = time.time()
    try:
        p = subprocess.run([zolt, mode], input=data, cwd=work, capture_output=True,
                           timeout=limit)
    except subprocess.TimeoutExpired:
        fail("%s did not end within %d s" % (mode, limit))
        return ""
    if p.returncode != 0:
        fail("%s ended with status %d" % (mode, p.returncode))
    text = (p.stdout + p.stderr).decode("latin-1")
    if "runtime error" in text or "AddressSanitizer" in text:
        fail("%s: sanitizer report:\n%s" % (mode, text[-3000:]))
    return text

def expect(text, needle, what):
    if needle not in text:
        fail("%s: no %r in the output:\n%s" % (what, needle, text[-2000:]))

def write(name, content):
    with open(os.path.join(work, name), "wb") as f:
        f.write(content if isinstance(content, bytes) else content.encode())

random.seed(7)
def garbage_lines(count):
    """Lines of random bytes, none empty (an empty line asks for a move)."""
    lines = []
    for _ in range(count):
        n = random.randint(1, 300)
        lines.append(bytes(random.choice(range(1, 256)) for _ in range(n))
                     .replace(b"\n", b"x").replace(b"\r", b"x").lstrip() or b"x")
    return b"\n".join(lines) + b"\n"

# --- the console ---------------------------------------------------------
start = b"set t 1\nset d 2\n"
out = run("-console", start + garbage_lines(200) + b"\x00\n" + b"e2\x00e4\n" +
          b"#" + b"x" * 100000 + b"e2e4\n" + b"pos\nquit\n")
expect(out, "warning: line with a NUL byte, ignored", "NUL bytes")
expect(out, "warning: line too long", "a 100 KB line")
if "zolt plays" in out:
    fail("garbage made the computer move:\n" + out[-2000:])

# an unterminated last line is carried out
out = run("-console", b"fen 8/8/8/8/8/8/k7/7K w - - 0 1\neval")
expect(out, "eval = ", "an unterminated last line")

# lines ended by CR LF: an empty one asks for a move, as an empty line does
out = run("-console", b"set d 1\r\nset t 1\r\n\r\nmoves\r\nquit\r\n")
expect(out, "zolt plays ", "an empty line ended by CR LF")

# numbers out of range: a message each, nothing searched or allocated
numbers = [
    (b"set d -5", "set d needs a number from 1 to"),
    (b"set d 99999999999", "set d needs a number from 1 to"),
    (b"set t -5", "set t needs a number from 0 to"),
    (b"set t_init -1", "set t_init needs a number from 0 to"),
    (b"set t_inc 1e9", "set t_inc needs a number from 0 to"),
    (b"set debug 10 on", "set debug needs a number from 0 to 9"),
    (b"set seed 99999999999", "set seed needs a number"),
    (b"set size trans_hash 99999999M", "set size needs an amount of memory"),
    (b"set size pawn_hash -3K", "set size needs an amount of memory"),
    (b"set size trans_hash 16Q", "set size needs an amount of memory"),
    (b"bm suite.epd -3 5", "bm needs the first record and the number of records"),
    (b"bm suite.epd 0 -5", "bm needs the first record and the number of records"),
    (b"bm suite.epd 0 1 -5", "bm needs at least 1 second a record"),
    (b"perft 50", "perft needs a depth from 0 to 12"),
    (b"perft -1", "perft needs a depth from 0 to 12"),
    (b"perft 2x", "perft needs a depth from 0 to 12"),
    (b"bench 0", "bench needs a depth from 1 to 20"),
    (b"annotate out.pgn 99999999999", "annotate needs a number of seconds from 1 to 1000000"),
    (b"annotate out.pgn -1", "annotate needs a number of seconds from 1 to 1000000"),
    (b"bench 500", "bench needs a depth from 1 to 20"),
]
write("suite.epd", "4k3/8/8/8/8/8/8/R3K3 w - - bm Ra8#;\n")
out = run("-console", start + b"\n".join(c for c, _ in numbers) + b"\nquit\n")
for command, message in numbers:
    expect(out, message, command.decode())
if "nodes per second" in out:
    fail("a refused number started a search:\n" + out[-2000:])

# FEN fields of every wrong shape: the position is kept each time
fens = [
    b"fen", b"fen 8/8/8 w", b"fen " + b"p" * 200 + b" w",
    b"fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
    b"fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkqX - 0 1",
    b"fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1",
    b"fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -5 1",
    b"fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 -1",
    b"fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 99999999999",
    b"fen 9/8/8/8/8/8/8/8 w", b"fen kK6/8/8/8/8/8/8/8 w", b"fen k7/8/8/8/8/8/8/Q6K w",
    b"fen P7/8/8/8/8/8/8/k6K w", b"fen 8/8/8/8/8/8/8/8/8 w", b"fen \xff\xfe/8 w",
]
out = run("-console", b"fen 8/8/8/8/8/8/k7/7K w - - 0 1\n" + b"\n".join(fens) + b"\neval\nquit\n")
if out.count("the position is kept") != len(fens):
    fail("%d of %d bad FEN lines reported:\n%s" % (out.count("the position is kept"), len(fens),
                                                   out[-3000:]))
expect(out, "eval = ", "eval after the bad FEN lines")

# broken files: PGN, EPD, books, a FEN file, a directory for a file
write("trunc_tag.pgn", '[Event "a"]\n[White "x\n')
write("trunc_comment.pgn", '[Event "a"]\n\n1. e4 e5 { a comment that never')
write("trunc_variation.pgn", '[Event "a"]\n\n1. e4 e5 (1... c5 2. Nf3')
write("many.pgn", '[Event "g"]\n\n1. e4 e5 2. Nf3 Nc6 *\n\n' * 10000)
write("comment.pgn", '[Event "a"]\n\n1. e4 {' + "x" * (1 << 20) + "} e5 2. Nf3 *\n")
write("broken.epd", 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm ;id "x";\n'
      "8/8/8/8/8/8/8/8 w - - bm e4;\n"
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - bm Zz9; am ; id\n"
      'k7/8/K7/8/8/8/8/7R w - - bm "Rh8#\n' + "x" * 2000 + "\n;;;;\n")
write("g.pgn", "1. e4 e5 2. Nf3 *\n")
write("short.htb", b"\x07\x00\x00\x00\x0c\x00\x00\x00" + b"\x01" * 20)
write("empty.htb", b"")
write("short.bin", b"\x01" * 21)
write("garbage.fen", bytes(range(1, 256)) * 4)
for d in ("dir.htb", "dir.bin", "dir.pgn", "dir.fen"):
    os.mkdir(os.path.join(work, d))
session = start + b"\n".join([
    b"game trunc_tag.pgn", b"game trunc_comment.pgn", b"game trunc_variation.pgn",
    b"game many.pgn", b"game comment.pgn", b"game missing.pgn", b"game dir.pgn",
    b"bm broken.epd 0 5 1", b"bm missing.epd 0 5 1",
    b"load missing", b"load dir", b"load short", b"load empty",
    b"import missing.bin", b"import dir.bin", b"import short.bin",
    b"make g.pgn", b"export dir.bin", b"export no/such/folder.bin",
    b"f missing", b"f dir", b"f garbage", b"fen 8/8/8/8/8/8/k7/7K w - - 0 1", b"eval", b"quit"]) + b"\n"
out = run("-console", session, limit=60)
for message in ["File not found! (missing.pgn)", "File not found! (dir.pgn)",
                "cannot open missing.epd",
                "file missing.htb could not be opened", "file dir.htb is not a table file",
                "file short.htb is not a table file", "file empty.htb is not a table file",
                "file missing.bin could not be opened", "file dir.bin could not be written",
                "file no/such/folder.bin could not be written",
                "cannot open missing.fen", "garbage.fen: ", "eval = "]:
    expect(out, message, "broken files")

# unreadable files (the superuser reads them all, so only for others)
if os.geteuid() != 0:
    write("locked.htb", b"\x07\x00\x00\x00\x0c\x00\x00\x00" + b"\x00" * 84)
    write("locked.pgn", "1. e4 *\n")
    os.chmod(os.path.join(work, "locked.htb"), 0)
    os.chmod(os.path.join(work, "locked.pgn"), 0)
    out = run("-console", b"load locked\ngame locked.pgn\nimport locked.htb\nquit\n")
    for message in ["file locked.htb could not be opened", "File not found! (locked.pgn)"]:
        expect(out, message, "unreadable files")

# --- the engine protocol -------------------------------------------------
def bestmoves(text):
    return [l for l in text.splitlines() if l.startswith("bestmove")]

session = (b"uci\n" + garbage_lines(100) +
           b"position startpos moves e2e4\x00 e7e5\n" +
           b"position startpos moves " + b"e2e4 " * 20000 + b"\n" +
           b"position fen " + b"x" * 100000 + b"\n" +
           b"position\nposition fen\nposition startpos garbage\nsetoption\nsetoption name\n" +
           b"setoption name Hash value 99999999999999\nsetoption name Hash value -7\n" +
           b"setoption name TablebaseDir value " + b"y" * 500 + b"\n" +
           b"position startpos moves e2e4 e7e5\n" +
           b"go wtime -500 btime 99999999999999999999 winc -3 binc x movestogo -1\n" +
           b"go movetime 99999999999999999 depth 2\n" +
           b"go mate 9223372036854775807 nodes 5000\n" +
           b"go depth -5 nodes -7 movetime 100\n" +
           b"go searchmoves zz99 a1a1 depth 2\n" +
           b"isready")                              # no line end
out = run("-uci", session)
expect(out, "info string a line with a NUL byte is ignored", "a NUL byte")
expect(out, "info string illegal move e2e4; position refused", "a 100 KB move list")
expect(out, "info string the board field is too long; position refused", "a 100 KB FEN")
expect(out, "readyok", "an unterminated last line")
moves = bestmoves(out)
if len(moves) != 5:
    fail("%d answers to 5 searches:\n%s" % (len(moves), "\n".join(moves)))
for m in moves:
    if m.split()[1] not in ("g1f3", "b1c3", "d2d4", "f1c4", "f1b5", "d2d3", "b1a3", "a2a3",
                            "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d1e2", "d1f3", "d1g4",
                            "d1h5", "e1e2", "f1a6", "f1d3", "f1e2", "f2f3", "f2f4", "g1e2",
                            "g1h3", "g2g3", "g2g4", "h2h3", "h2h4"):
        fail("not a move of the position: " + m)

# a line of more than a megabyte is dropped as it arrives; the lines after
# it are read
out = run("-uci", b"position startpos moves " + b"e2e4" * 600000 + b"\nisready\n" +
          b"x" * 3000000)
expect(out, "info string a line longer than 1048576 bytes is ignored", "a 2.4 MB line")
expect(out, "readyok", "the line after a 2.4 MB one")

# searches sent before the end of the input are all answered, and one that
# waits for "stop" ends when the input does
out = run("-uci", b"position startpos\ngo depth 3\ngo depth 2\ngo infinite\n", limit=20)
if len(bestmoves(out)) != 3:
    fail("searches before the end of input: %r" % bestmoves(out))

# --- the tablebase generator's arguments ----------------------------------
generator = os.path.join(os.path.dirname(zolt), "tools", "make_tablebases")
if os.access(generator, os.X_OK):
    for args in [[], ["-x", "tb"], ["-check"], ["-check", "abc", "tb"], ["-check", "-5", "tb"],
                 ["-check", "0", "tb"], ["-check", "5x", "tb"], ["tb", "KXK"],
                 ["-check", "5", "t" * 100]]:
        try:
            p = subprocess.run([generator] + args, cwd=work, capture_output=True, timeout=20)
        except subprocess.TimeoutExpired:
            fail("make_tablebases %r did not end" % args)
            continue
        if p.returncode != 2 or not p.stderr:
            fail("make_tablebases %r: status %d, %r" % (args, p.returncode, p.stderr))
        if os.path.exists(os.path.join(work, "tb")):
            fail("make_tablebases %r made the folder" % args)

# --- nothing outside the working directory --------------------------------
if os.listdir(parent) != ["work"]:
    fail("files written outside the working directory: %r" % os.listdir(parent))
shutil.rmtree(parent)
sys.exit(1 if failures else 0)
PY
