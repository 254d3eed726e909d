"""python -m lexorin KIND: lx's columns and values, over the same code."""
import csv
import io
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


def test_lines_in_json_lines_out_and_errors():
    done = subprocess.run([sys.executable, "-m", "lexorin", "case", "--format", "jsonl",
                           "--fields", "cased"], input=b"JOHN SMITH\n", capture_output=True)
    assert done.stdout.decode() == '{"input": "JOHN SMITH", "cased": "John Smith"}\n'
    done = subprocess.run([sys.executable, "-m", "lexorin", "name", "--dict", "/nonexistent.dct"],
                          input=b"", capture_output=True)
    assert done.returncode != 0
    assert b'Cannot open file "/nonexistent.dct"' in done.stderr
