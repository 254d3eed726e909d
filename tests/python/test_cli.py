"""python -m lexorin KIND: lx's columns and values, over the same code."""
import csv
import io
import json
import subprocess
import sys

import pytest

from conftest import LX, SAMPLES


def table(args):
    out = subprocess.run(args, capture_output=True, check=True).stdout.decode()
    return list(csv.DictReader(io.StringIO(out)))


@pytest.mark.parametrize("kind,flags,sample", [
    ("name", ["--order", "detect", "--firms", "--compound-names", "--all-names"], "names.csv"),
    ("address", ["--trim", "--strict"], "addresses.csv"),
    ("cancity", ["--column", "line"], "canada.csv"),
])
def test_command_writes_what_lx_writes(kind, flags, sample):
    path = str(SAMPLES / sample)
    expected = table([LX, kind, "--quiet", *flags, path])
    got = table([sys.executable, "-m", "lexorin", kind, *flags, path])
    assert [{k: row[k] for k in expected[0]} for row in got] == expected
    assert list(got[0])[-1] == "flags"


@pytest.mark.parametrize("kind,args,stdin", [
    ("case", [], b"JOHN SMITH\nMARY O'NEIL\n"),
    ("name", ["--order", "detect", str(SAMPLES / "names.csv")], None),
])
def test_json_lines_are_lxs(kind, args, stdin):
    def run(command):
        out = subprocess.run(command + ["--format", "jsonl", *args], input=stdin,
                             capture_output=True, check=True).stdout
        return [json.loads(line) for line in out.decode().splitlines()]
    assert run([sys.executable, "-m", "lexorin", kind]) == run([LX, kind, "--quiet"])


def test_a_missing_dictionary_stops_the_command():
    done = subprocess.run([sys.executable, "-m", "lexorin", "name", "--dict", "/nonexistent.dct"],
                          input=b"", capture_output=True)
    assert done.returncode != 0
    assert b'Cannot open file "/nonexistent.dct"' in done.stderr
