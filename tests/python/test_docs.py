"""The examples of docs/PYTHON.md run as written.

Python blocks run as scripts (a block that opens with "# file: NAME" is saved under that
name); the commands of shell blocks that run the environment's Python run too, except
those that need a cluster of several machines. All of it in a scratch folder that sees the
repository's data/ folder, as the examples expect.
"""
import os
import re
import shlex
import subprocess
import sys

import pytest

from conftest import ROOT

DOC = (ROOT / "docs" / "PYTHON.md").read_text(encoding="utf-8")
BLOCKS = re.findall(r"```(python|sh)\n(.*?)```", DOC, re.S)
PYTHON = [code for lang, code in BLOCKS if lang == "python"]
COMMANDS = [line for lang, code in BLOCKS if lang == "sh" for line in code.splitlines()
            if line.startswith(".venv/bin/python ") and "tcp://" not in line
            and " -m dask " not in line]


@pytest.fixture
def scratch(tmp_path):
    (tmp_path / "data").symlink_to(ROOT / "data")
    for code in PYTHON:
        name = re.match(r"# file: (\S+)", code)
        if name:
            (tmp_path / name.group(1)).write_text(code)
    return tmp_path


def run(args, cwd):
    done = subprocess.run(args, cwd=cwd, capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stderr
    return done.stdout


def test_the_document_has_examples():
    assert len(PYTHON) >= 4 and len(COMMANDS) >= 3


@pytest.mark.parametrize("code", [c for c in PYTHON if not c.startswith("# file:")],
                         ids=lambda code: code.split("\n")[0])
def test_python_example_runs(code, scratch):
    (scratch / "example.py").write_text(code)
    assert run([sys.executable, "example.py"], scratch)


@pytest.mark.parametrize("command", COMMANDS, ids=lambda command: command.split()[1])
def test_command_runs(command, scratch):
    args = shlex.split(command)
    assert run([sys.executable] + args[1:], scratch)
