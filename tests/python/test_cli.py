"""python -m lexorin KIND runs what lx runs: the same records, errors and exit statuses,
over the same inputs (a table of awkward ones)."""
import gzip
import json
import re
import subprocess
import sys

import lexorin
import pytest

from conftest import LX

NAMES = b"id,name\n1,Mr John Q Smith Jr\n2,\"SMITH, MARY\"\n"

# id, kind, input files (name: bytes), arguments
CASES = [
    ("bom", "name", {"in.csv": b"\xef\xbb\xbf" + NAMES}, ["in.csv"]),
    ("gzip", "name", {"in.csv.gz": gzip.compress(NAMES)}, ["in.csv.gz"]),
    ("lines-jsonl", "address", {"in.txt": b"123 N Main St Apt 4\n\nPO BOX 45\n"},
     ["--format", "jsonl", "in.txt"]),
    ("unclosed-quote", "name", {"in.csv": b"name\n\"Mr John\nMary Smith\n"}, ["in.csv"]),
    ("unclosed-quote-skipped", "name", {"in.csv": b"name\nAnn Lee\n\"Mr John\nMary Smith\n"},
     ["--on-error", "skip", "in.csv"]),
    ("short-row", "name", {"in.csv": NAMES + b"3\n4,Dr Who\n"}, ["in.csv"]),
    ("short-row-skipped", "name", {"in.csv": NAMES + b"3\n4,Dr Who\n"},
     ["--on-error", "skip", "--rejects", "rejects.csv", "in.csv"]),
    ("wrong-column", "name", {"in.csv": NAMES}, ["--column", "nope", "in.csv"]),
    ("no-column-named-so", "city", {"in.csv": b"id,line\n1,NEW YORK NY 10118\n"}, ["in.csv"]),
    ("column-by-number", "city", {"in.csv": b"id,line\n1,NEW YORK NY 10118\n"},
     ["--column", "2", "in.csv"]),
    ("full-name-header", "name", {"in.csv": b"id,Full Name\n1,Mr John Smith\n"}, ["in.csv"]),
    ("missing-file", "name", {}, ["nowhere.csv"]),
    ("directory", "name", {"folder/x": b""}, ["folder"]),
    ("tsv-quotes-and-tabs", "name",
     {"in.tsv": b"id\tname\n1\tMr \"Jim\" Smith\n2\tMARY, \"ANN\" LEE\n"}, ["in.tsv"]),
    ("out-jsonl-by-name", "case", {"in.txt": b"JOHN SMITH\n"}, ["-o", "out.jsonl", "in.txt"]),
    ("drop-input-jsonl", "case", {"in.txt": b"JOHN SMITH\n"},
     ["--drop-input", "--format", "jsonl", "in.txt"]),
    ("option-out-of-range", "name", {"in.txt": b"JOHN SMITH\n"}, ["--order", "up", "in.txt"]),
    ("empty-suffix", "name", {"in.txt": b"Mr John Smith\n"},
     ["--salutation-suffix", "", "--format", "jsonl", "in.txt"]),
    ("preset", "name", {"in.txt": b"SMITH, JOHN AND MARY\nACME WIDGETS INC\n"},
     ["--preset", "mailing-list", "--format", "jsonl", "in.txt"]),
    ("long-line", "name", {"in.txt": b"MR JOHN " + b"X" * 300 + b" SMITH\n"},
     ["--format", "jsonl", "in.txt"]),
    ("line-break-in-field", "name", {"in.csv": b"name\n\"Mr John\nSmith\"\n"},
     ["--format", "jsonl", "in.csv"]),
    ("explain", "name", {"in.csv": NAMES}, ["--explain", "-o", "out.jsonl", "in.csv"]),
    ("explain-csv", "name", {"in.csv": NAMES}, ["--explain", "in.csv"]),
    ("explain-address", "address", {"in.txt": b"123 N Main St\n"},
     ["--explain", "--format", "jsonl", "in.txt"]),
]


def run(command, kind, args, folder):
    done = subprocess.run(command + [kind, "--dict", lexorin.DEFAULT_DICTIONARY, *args],
                          cwd=folder, capture_output=True)
    err = done.stderr.decode("utf-8", "replace")
    # The program's name and the run's timing are the only differences allowed.
    err = re.sub(r"^lexorin", "lx", err, flags=re.M)
    err = re.sub(r" in [\d.]+ s \(\d+ records/s\)", "", err)
    written = {p.name: p.read_bytes() for p in folder.iterdir() if p.suffix in (".jsonl", ".csv")
               and p.name.startswith(("out", "rejects"))}
    for name in written:
        (folder / name).unlink()
    return done.returncode, done.stdout, err, written


@pytest.mark.parametrize("case,kind,files,args", CASES, ids=[c[0] for c in CASES])
def test_python_runs_what_lx_runs(case, kind, files, args, tmp_path):
    for name, data in files.items():
        (tmp_path / name).parent.mkdir(parents=True, exist_ok=True)
        (tmp_path / name).write_bytes(data)
    lx = run([LX], kind, args, tmp_path)
    py = run([sys.executable, "-m", "lexorin"], kind, args, tmp_path)
    assert py == lx
    assert "Traceback" not in py[2]


def test_what_each_case_shows(tmp_path):
    """The behaviours the table compares, seen once through lx."""
    def lx(kind, args, files):
        for name, data in files.items():
            (tmp_path / name).write_bytes(data)
        done = subprocess.run([LX, kind, "-q", *args], cwd=tmp_path, capture_output=True)
        return done.returncode, done.stdout.decode(), done.stderr.decode()
    status, out, _ = lx("name", ["in.csv"], {"in.csv": b"\xef\xbb\xbf" + NAMES})
    assert status == 0 and out.startswith("id,name,prefix")
    status, _, err = lx("name", ["in.csv"], {"in.csv": b"name\n\"Mr John\nMary Smith\n"})
    assert status == 1 and "in.csv:2:" in err
    status, _, err = lx("name", ["folder"], {})
    assert status == 1 and 'cannot open file "folder"' in err
    status, out, _ = lx("name", ["in.csv"], {"in.csv": b"id,Full Name\n1,Mr John Smith\n"})
    assert status == 0 and "SMITH" in out
    status, out, _ = lx("name", ["--format", "tsv", "in.txt"], {"in.txt": b'Mr "Jim" Smith\n'})
    assert status == 0 and '"' not in out.splitlines()[1].split("\t")[0][:2]
    status, out, _ = lx("name", ["--format", "jsonl", "in.txt"],
                        {"in.txt": b"MR JOHN " + b"X" * 300 + b" SMITH\n"})
    assert "truncated:input" in json.loads(out)["flags"]
    status, out, _ = lx("name", ["--format", "jsonl", "--salutation-suffix", "", "in.txt"],
                        {"in.txt": b"Mr John Smith\n"})
    assert json.loads(out)["names"][0]["salutation"] == "DEAR MR SMITH"


def test_an_unknown_command_is_named():
    for command in ([LX], [sys.executable, "-m", "lexorin"]):
        done = subprocess.run(command + ["nam"], capture_output=True)
        assert done.returncode == 2
        assert b"unknown command 'nam'" in done.stderr
