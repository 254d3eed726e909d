"""Shared helpers of the Python tests: where lx and the samples are, and lx's results.

The tests import the lexorin package from PYTHONPATH (the build tree's python/ folder
when CTest runs them) and run the lx named by the LX variable, so that both come from
the same build.
"""
import csv
import json
import os
import subprocess
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
SAMPLES = ROOT / "data" / "samples"
LX = os.environ.get("LX") or str(ROOT / "build" / "bin" / "lx")


def lx_jsonl(kind, args, stdin=None):
    """lx's JSON-lines output for kind with args (files or, with stdin, lines)."""
    if not os.path.exists(LX):
        pytest.skip(f"no lx at {LX}")
    done = subprocess.run([LX, kind, "--quiet", "--format", "jsonl", *args], input=stdin,
                          capture_output=True, check=True)
    return [json.loads(line) for line in done.stdout.decode("utf-8").splitlines()]


def sample_column(sample, column):
    with open(SAMPLES / sample, newline="", encoding="utf-8") as f:
        return [row[column] for row in csv.DictReader(f)]


def assert_like_lx(lx_record, result):
    """Every field lx writes has the same value in the Python result."""
    mine = result.as_dict()
    for key, value in lx_record.items():
        if key == "input":
            continue
        assert key in mine, f"lx writes {key!r}; the Python result has no such field"
        got = mine[key]
        if key == "flags" and isinstance(value, str):
            got = ",".join(got)
        elif isinstance(got, tuple):
            got = list(got)
        assert got == value, f"{key} of {lx_record['input']!r}"
