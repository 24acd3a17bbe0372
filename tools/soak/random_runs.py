#!/usr/bin/env python3
"""Random runs of the sanitizer build: console sessions of random command
lines and headless GUI sessions of random event scripts, each in a folder of
its own with the set-up's data, a random (often hostile) settings file and a
few hostile input files, under a timeout. Counts runs, crashes, sanitizer
reports, hangs (no end within the timeout), runs that ended only through
the guard against a program stuck after its script, and headless runs whose
saved game (zolt.pos) or settings do not read back in a second start.

  python3 tools/soak/random_runs.py console|headless RUNS [--jobs N]
      [--seed S] [--first N] [--timeout SECONDS] [--zolt build-asan/zolt] [--keep DIR]

A run that failed keeps its folder (input, settings, output) under --keep.
"""
import argparse, os, random, shutil, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SQUARES = [f + r for f in "abcdefgh" for r in "12345678"]
USER = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] if os.geteuid() == 0 else []
NAMES = ["games.pgn", "out.pgn", "x.htb", "book.bin", "a.tga", "t.epd", "pos.fen",
         "%s%n%x.pgn", "long" + "x" * 240 + ".pgn", "sp ace.pgn", "d\u00e9j\u00e0.pgn",
         "missing/dir/f.pgn", "books\\book.htb", "nofile", ".", "/"]
FENS = ["rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
        "8/8/8/8/8/8/8/K6k w - - 0 1", "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
        "8/8/8/4k3/8/8/8/4KQ2 w - - 0 1", "8/1P6/8/8/8/8/6p1/K6k w - - 99 80",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"]
SIZES = ["0", "1", "12", "13", "39", "100", "130", "500", "14000", "3G", "16Q", "-5", "1K",
         "7K", "64K", "300K", "1M", "16M", "2047M", "99999999999", "abc", ""]


def hostile_text(r, n):
    alphabet = "abcdefgh12345678 []{}()\"%.\n\r\t\x00\xff;*-+/=#KQRBNPkqrbnp0OxX"
    return "".join(r.choice(alphabet) for _ in range(n))


def set_line(r):
    name = r.choice(["size trans_hash", "size pawn_hash", "size book_hash", "size", "t_init",
                     "t_inc", "t", "t_move", "d", "debug", "language", "seed", "tablebase_dir",
                     "auto", "trans", "pawn_hash", "null", "extensions", "recap", "double",
                     "ponder", "brain", "clock", "bell", "book", "tablebase", "smart", "colors",
                     "color", "virtual", "nonsense", "accent_from", "large", "drag"])
    if name.startswith("size"):
        value = r.choice(SIZES)
    elif name in ("t_init", "t_inc", "t", "t_move"):
        value = r.choice(["0", "1", "2", "-1", "x", "1000001", "1"])
    elif name == "d":
        value = r.choice(["1", "3", "5", "0", "1001", "-3"])
    elif name == "tablebase_dir":
        value = r.choice(["tb", "c:\\tb", "nowhere", "/", "", "tb/KQK.tbw"])
    elif name == "language":
        value = r.choice(["english", "dutch", "klingon", ""])
    else:
        value = r.choice(["on", "off", "1", "0", "yes", "", "maybe", str(r.randint(-9, 300))])
    return f"set {name} {value}".rstrip()


def settings_file(r):
    lines = []
    for _ in range(r.randint(0, 12)):
        k = r.random()
        if k < 0.6:
            lines.append(set_line(r))
        elif k < 0.7:
            lines.append(r.choice(["quit", "annotate zolt.pos 1", "stdin x.htb 1", "new", "q",
                                   "savegame zolt.set", "bench", "perft 9", "e4", ""]))
        elif k < 0.8:
            lines.append("# " + hostile_text(r, 20))
        elif k < 0.9:
            lines.append("set " + "x" * r.choice([100, 300, 5000]))
        else:
            lines.append(hostile_text(r, r.randint(1, 60)))
    end = r.choice(["\n", "\r\n", ""])
    return end.join(lines) + r.choice(["", end])


def console_line(r):
    k = r.random()
    if k < 0.25:
        s = r.choice(SQUARES) + r.choice(SQUARES)
        return r.choice([s, r.choice(["e4", "d4", "Nf3", "e5", "O-O", "exd5", "a8=Q", "Kxe2"])])
    if k < 0.45:
        return set_line(r)
    if k < 0.5:
        return r.choice(["fen " + r.choice(FENS), "fen " + hostile_text(r, 30), "f pos",
                         "f " + r.choice(NAMES)])
    if k < 0.55:  # the computer moves
        return r.choice(["", "p", "play"])
    words = ["pos", "moves", "back", "b", "new", "report", "eval", "bell", "bookmoves",
             "perft " + str(r.randint(0, 3)), "divide " + str(r.randint(0, 3)),
             "game " + r.choice(NAMES), "savegame " + r.choice(NAMES), "load " + r.choice(NAMES),
             "make games.pgn", "export " + r.choice(NAMES), "import book.bin",
             "savebook " + r.choice(NAMES), "ecoload", "pgn2tga games.pgn " + r.choice(NAMES),
             "tgaprint " + r.choice(NAMES), "annotate " + r.choice(NAMES) + " 1",
             "bm t.epd 1 2 1", "rebel lines.rbm", "opt", "slave", "correct", "play",
             hostile_text(r, r.randint(1, 40)), "x" * r.choice([510, 511, 512, 2000])]
    return r.choice(words)


def event_line(r):
    k = r.random()
    if k < 0.3:
        return f"click {r.randint(0, 639)} {r.randint(0, 479)} {r.choice(['', 'right'])}".rstrip()
    if k < 0.45:  # a menu title, then one of its items
        x = r.choice([25, 72, 125, 188, 265, 330, 377])
        return f"click {x} 6\nwait {r.randint(10, 300)}\nclick {x + r.randint(-20, 60)} {25 + 16 * r.randint(0, 17)}"
    if k < 0.5:
        return r.choice(["move 72 5\nmove 72 6\nclick 80 185",          # Computer - Computer
                         "click 72 6\nwait 50\nclick 80 57",            # set-up dialog
                         "click 25 6\nwait 50\nclick 40 25",            # file selector
                         "click 125 6\nwait 50\nclick 130 121",         # Level infinite
                         "click 72 6\nwait 50\nclick 80 41"])           # Fischerandom
    if k < 0.7:
        key = r.choice(["f1", "f2", "f3", "f5", "f10", "up", "down", "left", "right", "home",
                        "end", "pgup", "pgdn", "insert", "delete", "backspace", "tab", "enter",
                        "escape", "space", "a", "e", "n", "1", "ctrl+n", "ctrl+e", "alt+f",
                        "alt+g", "alt+left", "alt+right", "ctrl+up", "shift+tab", "315", "0"])
        return "key " + key
    if k < 0.75:
        return "text " + r.choice(["e2e4", "games.pgn", "x" * 300, "%s%n", "..\\..", "zolt.pos"])
    if k < 0.8:
        return f"drag {r.randint(95, 415)} {r.randint(25, 345)} {r.randint(0, 639)} {r.randint(0, 479)}"
    if k < 0.83:
        return f"move {r.randint(0, 639)} {r.randint(0, 479)}\ndown\nup right"
    if k < 0.96:
        return f"wait {r.choice([r.randint(1, 500), r.randint(500, 5000), r.randint(5000, 60000)])}"
    if k < 0.98:
        return "shot s.png"
    return r.choice(["key ctrl+q", "quit"])


def make_run(r, mode, folder):
    for d in ("tb", "data"):
        os.symlink(os.path.join(ROOT, d), os.path.join(folder, d))
    os.mkdir(os.path.join(folder, "books"))
    shutil.copy(os.path.join(ROOT, "books", "book.htb"), os.path.join(folder, "books"))
    games = sorted(os.listdir(os.path.join(ROOT, "tests", "data", "records")))
    pgns = [g for g in games if g.endswith(".pgn")]
    shutil.copy(os.path.join(ROOT, "tests", "data", "records", r.choice(pgns)),
                os.path.join(folder, "games.pgn"))
    for name in ("book.bin", "a.tga", "t.epd", "pos.fen", "lines.rbm", "x.htb", "zolt.pos"):
        if r.random() < 0.5:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(bytes(r.randrange(256) for _ in range(r.choice([0, 7, 16, 100, 3000]))))
    has_settings = False
    if mode == "headless" or r.random() < 0.5:
        if r.random() < 0.85:
            has_settings = True
            with open(os.path.join(folder, "zolt.set"), "w", newline="") as f:
                f.write(settings_file(r) if r.random() < 0.7 else "set language english\n")
    if mode == "console":
        lines = ["set clock off", "set t 1", "set d 6"]
        lines += [console_line(r) for _ in range(r.randint(3, 40))]
        if r.random() < 0.8:
            lines.append("quit")
        text = "\n".join(lines) + "\n"
        with open(os.path.join(folder, "input.txt"), "w", newline="") as f:
            f.write(text)
        return ["-console"], "input.txt"
    # past the first-run language window and the welcome window
    lines = [] if has_settings else ["wait 200", "click 385 223"]
    lines += ["wait 200", "key a"]
    if r.random() < 0.2:  # a game the computer plays against itself for a while
        lines += ["move 72 5", "move 72 6", "click 80 185"] + ["wait 60000"] * r.randint(1, 3)
    lines += [event_line(r) for _ in range(r.randint(3, 100))]
    if r.random() < 0.5:
        lines.append("wait " + str(r.randint(1, 3000)))
    with open(os.path.join(folder, "run.events"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return ["-headless", "-events", "run.events", "-screenshot", "last.png"], None


def one_run(args, n):
    r = random.Random(args.seed * 1000003 + n)
    folder = tempfile.mkdtemp(prefix=f"zolt-{args.mode}-{n}-")
    argv, stdin_name = make_run(r, args.mode, folder)
    settings_path = os.path.join(folder, "zolt.set")
    settings = open(settings_path, "rb").read() if os.path.exists(settings_path) else None
    env = dict(os.environ)
    for v in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(v, None)
    env["SDL_AUDIODRIVER"] = "dummy"
    env["ASAN_OPTIONS"] = f"log_path={folder}/asan:detect_leaks=0"
    env["UBSAN_OPTIONS"] = f"log_path={folder}/ubsan:print_stacktrace=1"
    # the program runs as an unprivileged user, so that a file selector that
    # wanders off the run's folder cannot write anywhere that matters
    os.chmod(folder, 0o777)
    for dirpath, dirs, files in os.walk(folder):
        for x in dirs + files:
            path = os.path.join(dirpath, x)
            if not os.path.islink(path):
                os.chmod(path, 0o777)
    stdin = open(os.path.join(folder, stdin_name), "rb") if stdin_name else subprocess.DEVNULL
    outcome = "ok"
    try:
        p = subprocess.run(USER + [args.zolt] + argv, cwd=folder, stdin=stdin, env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=args.timeout)
        out = p.stdout.decode("latin-1")
        if p.returncode < 0 or p.returncode >= 128:
            outcome = "crash"
        elif "have run out" in out:
            outcome = "guard"
    except subprocess.TimeoutExpired as e:
        out = (e.stdout or b"").decode("latin-1")
        outcome = "hang"
    reports = [f for f in os.listdir(folder) if f.startswith(("asan.", "ubsan."))]
    if reports and outcome == "ok":
        outcome = "sanitizer"
    if outcome == "ok" and args.mode == "headless":
        # what the run saved reads back: the game in zolt.pos, and the
        # settings file when the program wrote it
        with open(os.path.join(folder, "again.events"), "w") as f:
            f.write("wait 10\n")
        os.chmod(os.path.join(folder, "again.events"), 0o777)
        again = subprocess.run(USER + [args.zolt, "-headless", "-events", "again.events"], cwd=folder,
                               stdin=subprocess.DEVNULL, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, timeout=args.timeout).stdout.decode("latin-1")
        written = open(os.path.join(folder, "zolt.set"), "rb").read() if os.path.exists(
            os.path.join(folder, "zolt.set")) else b""
        if "zolt.pos holds no game" in again or (written != settings and "not a setting" in again):
            outcome = "unreadable"
            out += "\n--- second run ---\n" + again
    with open(os.path.join(folder, "output.txt"), "w") as f:
        f.write(out)
    if outcome == "ok":
        shutil.rmtree(folder, ignore_errors=True)
    else:
        dest = os.path.join(args.keep, os.path.basename(folder))
        shutil.move(folder, dest)
        print(f"run {n}: {outcome} ({len(reports)} sanitizer reports) kept in {dest}", flush=True)
    return outcome, len(reports)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("mode", choices=["console", "headless"])
    ap.add_argument("runs", type=int)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--first", type=int, default=0, help="number of the first run (to share a batch)")
    ap.add_argument("--timeout", type=float, default=300)
    ap.add_argument("--zolt", default=os.path.join(ROOT, "build-asan", "zolt"))
    ap.add_argument("--keep", default="/tmp/zolt-random-runs")
    args = ap.parse_args()
    os.makedirs(args.keep, exist_ok=True)
    counts = {"ok": 0, "crash": 0, "sanitizer": 0, "hang": 0, "guard": 0, "unreadable": 0}
    reports = 0
    with ThreadPoolExecutor(args.jobs) as pool:
        for outcome, n in pool.map(lambda n: one_run(args, n), range(args.first, args.first + args.runs)):
            counts[outcome] += 1
            reports += n
    print(f"{args.mode}: {args.runs} runs, {counts['crash']} crashes, {reports} sanitizer reports "
          f"(in {counts['sanitizer']} runs without a crash), "
          f"{counts['hang']} hangs, {counts['guard']} ended by the stuck-program guard, "
          f"{counts['unreadable']} saved a game or settings that do not read back")
    return 0 if counts["ok"] == args.runs else 1


if __name__ == "__main__":
    sys.exit(main())
