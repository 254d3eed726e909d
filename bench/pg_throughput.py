#!/usr/bin/env python3
"""Throughput of the lexorin extension in PostgreSQL, beside lx and PostGIS's address standardizer.

  python3 bench/pg_throughput.py --inputs DIR [--build build] [--rows 1000000]
                                 [--postgis-rows N] [--no-postgis]

DIR holds street.jsonl and names.jsonl (and score.py, for the accuracy figures); their "input"
members, repeated to --rows lines, fill one table of street lines and one of name lines in a
server of its own (started and stopped here, as the extension's tests do). Then, per kind:

- lexorin in SQL, `SELECT count(*) FROM t CROSS JOIN LATERAL f(t.line) r`, serial and with
  2 parallel workers (the leader not taking part, so that the 2 processes are the 2 workers);
  each plan is checked with EXPLAIN (the function really runs once per row, and the parallel
  plan really has 2 workers);
- lx over the same lines as a file, with --threads 1 and --threads 2;
- for street lines, PostGIS's standardize_address (Debian's postgresql-15-postgis-3, installed
  here when missing, as root or with sudo) in its one-argument form on the whole line with a
  last line appended (the form of its best accuracy) and in its two-argument form (street line,
  last line); it is declared parallel unsafe, so it runs serially.

Each figure is lines per second of the best of --repeat runs; for one backend and for lx on
one thread also per CPU second, which other work on the machine disturbs less. The accuracy of the SQL function
and of both PostGIS forms on street.jsonl is scored by score.py's own street check, with the
options score.py gives lx for streets. Not a test: it prints figures and ratios against the
targets and exits 0.
"""
import argparse
import importlib.util
import io
import json
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "postgres"))
import pgcluster  # noqa: E402

# score.py's options for street lines, as SQL arguments.
STREET_SCORE_OPTIONS = ('"no_std_street" => true, "no_house_suffix_to_unit" => true, '
                        '"check_hyphen" => true, "trim" => true')
# A last line for the street lines that have none of their own.
DEFAULT_LAST_LINE = "SPRINGFIELD, IL 62704"


def read_inputs(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def repeated(lines, count):
    return [lines[i % len(lines)] for i in range(count)]


def copy_lines(cur, table, rows):
    """rows: tuples of text columns after the id."""
    buf = io.StringIO()
    for i, row in enumerate(rows):
        fields = [str(i)] + [v.replace("\\", "\\\\").replace("\t", " ").replace("\n", " ")
                             .replace("\r", " ") for v in row]
        buf.write("\t".join(fields) + "\n")
    buf.seek(0)
    cur.copy_expert(f"COPY {table} FROM STDIN", buf)


def backend_cpu(pid):
    """CPU seconds the backend has used (None where /proc cannot tell)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, ValueError, IndexError):
        return None


def timed(cur, sql, repeat, pid=None):
    """The best wall time of repeat runs, and the backend's CPU time in that run."""
    best, best_cpu = None, None
    for _ in range(repeat):
        cpu = backend_cpu(pid) if pid else None
        start = time.perf_counter()
        cur.execute(sql)
        cur.fetchall()
        elapsed = time.perf_counter() - start
        used = backend_cpu(pid) - cpu if cpu is not None else None
        if best is None or elapsed < best:
            best, best_cpu = elapsed, used
    return best, best_cpu


def plan_of(cur, sql):
    cur.execute("EXPLAIN (VERBOSE, COSTS OFF) " + sql)
    return "\n".join(r[0] for r in cur.fetchall())


def set_workers(cur, workers):
    cur.execute(f"SET max_parallel_workers_per_gather = {workers}")
    cur.execute("SET parallel_leader_participation = off" if workers else
                "RESET parallel_leader_participation")
    cur.execute("SET parallel_setup_cost = 0")
    cur.execute("SET parallel_tuple_cost = 0")
    cur.execute("SET min_parallel_table_scan_size = 0")


def lx_rate(lx, kind, lines, threads, repeat):
    """Lines per second of the best of repeat runs, and per CPU second in that run."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8", delete=False) as f:
        f.write("\n".join(lines) + "\n")
        path = f.name
    try:
        best, best_cpu = None, None
        for _ in range(repeat):
            before = os.times()
            start = time.perf_counter()
            subprocess.run([lx, kind, "--quiet", "--input", "lines", "--format", "jsonl",
                            "--threads", str(threads), "-o", os.devnull, path], check=True)
            elapsed = time.perf_counter() - start
            after = os.times()
            cpu = (after.children_user + after.children_system -
                   before.children_user - before.children_system)
            if best is None or elapsed < best:
                best, best_cpu = elapsed, cpu
        return len(lines) / best, len(lines) / best_cpu if best_cpu else None
    finally:
        os.unlink(path)


def ensure_postgis(cluster_bindir):
    share = subprocess.run(["pg_config", "--sharedir"], capture_output=True, text=True).stdout
    control = Path(share.strip()) / "extension" / "address_standardizer.control"
    if control.exists():
        return True
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    print("installing postgresql-15-postgis-3 (for PostGIS's address standardizer)", flush=True)
    r = subprocess.run(sudo + ["apt-get", "install", "-y", "--no-install-recommends",
                               "-o", "DPkg::Lock::Timeout=600", "postgresql-15-postgis-3"],
                       env=env)
    return r.returncode == 0 and control.exists()


def load_score(inputs):
    path = Path(inputs) / "score.py"
    if not path.exists():
        return None
    spec = importlib.util.spec_from_file_location("lexorin_score", path)
    module = importlib.util.module_from_spec(spec)
    saved = sys.argv
    try:
        sys.argv = [str(path)]
        spec.loader.exec_module(module)
    finally:
        sys.argv = saved
    return module


def exact_all(score, cases, outputs):
    """score.py's exact-all for street lines: every field of its street check right."""
    exact = 0
    for case, out in zip(cases, outputs):
        res = score.CHECK["street"](case, out)
        exact += all(ok for f, (ok, _, _) in res.items() if f not in score.NOT_IN_EXACT)
    return exact / len(cases)


def ordinal(word):
    """A numbered street as the labels write it (PostGIS writes 18TH ST as 18 ST)."""
    if not word.isdigit():
        return word
    n = int(word)
    ending = "TH" if 11 <= n % 100 <= 13 else {1: "ST", 2: "ND", 3: "RD"}.get(n % 10, "TH")
    return word + ending


def number_only(value):
    """PostGIS keeps the designator with the number (SUITE 200, POST OFFICE BOX 460,
    RURAL ROUTE 2); the labels, like lx's fields, hold the number alone."""
    words = (value or "").split()
    while len(words) > 1 and (words[0].isalpha() or words[0] == "#"):
        words.pop(0)
    return " ".join(words)


def postgis_as_lx(row):
    """A standardize_address result with lx's member names, for score.py's street check."""
    house_num, predir, pretype, name, suftype, sufdir, ruralroute, box, unit = row
    street = " ".join(v for v in (pretype, name) if v)
    if not pretype:  # a numbered street alone: 18 for 18TH
        street = ordinal(street.strip())
    return {"house_number": house_num or "", "pre_dir": predir or "", "street_name": street,
            "street_suffix": suftype or "", "post_dir": sufdir or "",
            "unit_value": number_only(unit), "box": number_only(box),
            "route": number_only(ruralroute), "house_prefix": "", "fraction": "",
            "house_suffix": ""}


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--inputs", required=True, help="folder of street.jsonl and names.jsonl")
    ap.add_argument("--build", default=str(ROOT / "build"))
    ap.add_argument("--rows", type=int, default=1_000_000)
    ap.add_argument("--postgis-rows", type=int, default=None,
                    help="rows for PostGIS's slow form (default: --rows)")
    ap.add_argument("--no-postgis", action="store_true")
    ap.add_argument("--repeat", type=int, default=2)
    a = ap.parse_args()
    build = Path(a.build)
    lx = str(build / "bin" / "lx")
    subprocess.run(["cmake", "--install", str(build), "--component", "postgres"], check=True,
                   stdout=subprocess.DEVNULL)

    street_cases = [c for c in read_inputs(Path(a.inputs) / "street.jsonl")
                    if "\n" not in c["input"] and "\r" not in c["input"]]
    name_cases = read_inputs(Path(a.inputs) / "names.jsonl")
    street_lines = repeated([c["input"] for c in street_cases], a.rows)
    name_lines = repeated([c["input"] for c in name_cases if "\n" not in c["input"]], a.rows)

    def last_line(case):
        full = case.get("full") or ""
        rest = full[len(case["input"]):].lstrip(" ,") if full.startswith(case["input"]) else ""
        return rest or DEFAULT_LAST_LINE

    street_last = repeated([last_line(c) for c in street_cases], a.rows)
    postgis = not a.no_postgis and ensure_postgis(None)

    cluster = pgcluster.Cluster({"max_worker_processes": 8, "max_parallel_workers": 8,
                                 "shared_buffers": "256MB", "jit": "off"})
    results = {}
    try:
        cluster.start()
        conn = cluster.connect()
        cur = conn.cursor()
        cur.execute("CREATE EXTENSION lexorin")
        cur.execute("SELECT pg_backend_pid()")
        pid = cur.fetchone()[0]
        cur.execute("CREATE TABLE streets (id integer, line text, last_line text)")
        copy_lines(cur, "streets", zip(street_lines, street_last))
        cur.execute("CREATE TABLE names (id integer, line text)")
        copy_lines(cur, "names", ((line,) for line in name_lines))
        cur.execute("VACUUM ANALYZE streets")
        cur.execute("VACUUM ANALYZE names")

        queries = {
            "address": "SELECT count(*) FROM streets t "
                       "CROSS JOIN LATERAL lexorin.parse_address(t.line) r",
            "name": "SELECT count(*) FROM names t CROSS JOIN LATERAL lexorin.parse_name(t.line) r",
        }
        for kind, sql in queries.items():
            lines = street_lines if kind == "address" else name_lines
            for workers in (0, 2):
                set_workers(cur, workers)
                plan = plan_of(cur, sql)
                assert "Function Scan on lexorin.parse_" in plan, plan
                if workers:
                    assert "Workers Planned: 2" in plan, plan
                cur.execute("SELECT lexorin.proper_case('warm')")  # the library loaded
                seconds, cpu = timed(cur, sql, a.repeat, None if workers else pid)
                results[f"sql {kind} workers={workers}"] = len(lines) / seconds
                if cpu:
                    results[f"sql {kind} cpu"] = len(lines) / cpu
                print(f"sql {kind:8} {'serial' if not workers else '2 workers':10} "
                      f"{len(lines) / seconds:12,.0f} lines/s" +
                      (f"  ({len(lines) / cpu:,.0f} per CPU second)" if cpu else ""),
                      flush=True)
            for threads in (1, 2):
                rate, cpu_rate = lx_rate(lx, kind, lines, threads, a.repeat)
                results[f"lx {kind} threads={threads}"] = rate
                if threads == 1 and cpu_rate:
                    results[f"lx {kind} cpu"] = cpu_rate
                print(f"lx  {kind:8} {threads} thread{'s' if threads > 1 else ' '}  "
                      f"{rate:12,.0f} lines/s" +
                      (f"  ({cpu_rate:,.0f} per CPU second)" if threads == 1 and cpu_rate
                       else ""), flush=True)
        set_workers(cur, 0)

        accuracy = {}
        score = load_score(a.inputs)
        if score:
            cur.execute("CREATE TABLE street_cases (id integer, line text, last_line text)")
            copy_lines(cur, "street_cases",
                       ((c["input"], last_line(c)) for c in street_cases))
            cur.execute(f"SELECT to_jsonb(r) FROM street_cases t CROSS JOIN LATERAL "
                        f"lexorin.parse_address(t.line, {STREET_SCORE_OPTIONS}) r ORDER BY t.id")
            accuracy["lexorin (SQL)"] = exact_all(score, street_cases,
                                                  [r[0] for r in cur.fetchall()])

        if postgis:
            cur.execute("CREATE EXTENSION address_standardizer")
            cur.execute("CREATE EXTENSION address_standardizer_data_us")
            std = "standardize_address('us_lex', 'us_gaz', 'us_rules', {})"
            fields = "s.house_num, s.predir, s.pretype, s.name, s.suftype, s.sufdir, " \
                     "s.ruralroute, s.box, s.unit"
            forms = {"postgis one line + last line":
                     std.format("t.line || ', ' || t.last_line"),
                     "postgis two arguments": std.format("t.line, t.last_line")}
            limit = a.postgis_rows or a.rows
            for form, call in forms.items():
                sql = (f"SELECT count(*) FROM (SELECT * FROM streets WHERE id < {limit}) t "
                       f"CROSS JOIN LATERAL {call} s")
                plan = plan_of(cur, sql)
                assert "standardize_address" in plan, plan
                try:
                    seconds, cpu = timed(cur, sql, 1, pid)
                    results[form] = min(limit, a.rows) / seconds
                    if cpu:
                        results[form + " cpu"] = min(limit, a.rows) / cpu
                    print(f"{form:30} {results[form]:12,.0f} lines/s" +
                          (f"  ({results[form + ' cpu']:,.0f} per CPU second)" if cpu else ""),
                          flush=True)
                except Exception as e:  # noqa: BLE001 - a figure missing, not a failed run
                    conn.rollback()
                    print(f"{form}: failed: {e}", flush=True)
                if score:
                    try:
                        cur.execute(f"SELECT {fields} FROM street_cases t "
                                    f"CROSS JOIN LATERAL {call} s ORDER BY t.id")
                        accuracy[form] = exact_all(score, street_cases,
                                                   [postgis_as_lx(r) for r in cur.fetchall()])
                    except Exception as e:  # noqa: BLE001
                        print(f"{form}: accuracy not measured: {e}", flush=True)

        if score:
            out = subprocess.run([sys.executable, str(Path(a.inputs) / "score.py"), "street",
                                  "--lx", lx, "--json"], capture_output=True, text=True)
            if out.returncode == 0:
                accuracy["lx"] = json.loads(out.stdout)["fields"]["exact-all"]["accuracy"]
    finally:
        cluster.stop()

    print("\nexact-all on street.jsonl (score.py's street check):")
    for k, v in accuracy.items():
        print(f"  {k:32} {v:.3f}")
    r = results
    print("\ntargets:")
    for kind in ("address", "name"):
        one, two = r[f"sql {kind} workers=0"], r[f"sql {kind} workers=2"]
        print(f"  {kind}: one backend / lx 1 thread = {one / r[f'lx {kind} threads=1']:.2f} "
              f"(>= 0.50)" + (f", per CPU second {r[f'sql {kind} cpu'] / r[f'lx {kind} cpu']:.2f}"
                              if f"sql {kind} cpu" in r and f"lx {kind} cpu" in r else "") +
              f"; 2 workers / one backend = {two / one:.2f} (>= 1.6)")
    if "postgis one line + last line" in r:
        one = r["sql address workers=0"]
        print(f"  address: one backend / PostGIS best-accuracy form = "
              f"{one / r['postgis one line + last line']:.1f} (>= 10)")
    if "postgis two arguments" in r:
        print(f"  address: one backend / PostGIS two-argument form = "
              f"{r['sql address workers=0'] / r['postgis two arguments']:.1f} (> 1)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
