"""explain=True: a name result's trace is the trace of lx name --explain, wherever Python
parses names; the kinds without a trace refuse it, as lx does."""
import json
import pickle
import re
import subprocess
import sys

import lexorin
import lexorin.pandas
import pandas as pd
import pytest

from conftest import LX, assert_like_lx, lx_jsonl

# Lines whose words take every road through the parser.
LINES = [
    "Dr. John Q. Smith Jr.",                   # title, dotted initial, generation
    "His Excellency Juan Perez",               # a title of several words
    "Jane Doe, PhD, CPA",                      # post-nominals after a comma
    "Mary Ann van der Berg",                   # a chain of particles
    "Juan de la Cruz y Garcia XIV",            # particles, a Roman numeral
    "John and Mary Smith",                     # two names on a line
    "Mr John Smith & Mrs Jane Doe",
    "SMITH, JOHN",                             # reversed by a comma
    "Acme Widgets Inc",                        # a firm
    "",                                        # nothing to trace
    "John ★ Smith",                            # a symbol-only word
    "😀",
    "José O'Neil",                             # keys with accents and apostrophes folded
]

# lx's flags and the same as Parser options.
OPTIONS = [
    ([], {}),
    (["--preset", "mailing-list"], {"preset": "mailing-list"}),
    (["--strict", "--firms"], {"rules": "strict", "firms": True}),
]


@pytest.mark.parametrize("flags,options", OPTIONS, ids=["defaults", "mailing-list", "strict"])
def test_every_way_python_parses_names_gives_lxs_trace(flags, options):
    expected = lx_jsonl("name", ["--explain", "--input", "lines", *flags],
                        stdin="\n".join(LINES).encode())
    assert len(expected) == len(LINES)
    traces = [e["trace"] for e in expected]
    assert traces[LINES.index("")] == []
    assert any(word["contexts"] for trace in traces for word in trace)

    parser = lexorin.Parser(**options)
    singles = [parser.name(line, explain=True) for line in LINES]
    assert [r.trace for r in singles] == traces
    assert [r.trace for r in parser.names(LINES, explain=True)] == traces
    assert [parser.parse("name", line, explain=True).trace for line in LINES] == traces
    assert [r.trace for r in parser.parse_many("name", LINES, explain=True)] == traces
    frame = lexorin.pandas.parse(pd.Series(LINES), "name", parser=parser, explain=True)
    assert list(frame["trace"]) == traces

    # The trace is all explain changes; as_dict() holds it as lx's record does.
    plain = parser.names(LINES)
    assert plain == singles
    for result, explained, lx_record in zip(plain, singles, expected):
        assert result.trace is None and "trace" not in result.as_dict()
        assert_like_lx(lx_record, explained)
        assert pickle.loads(pickle.dumps(explained)).trace == explained.trace


def test_python_m_lexorin_writes_lxs_trace(tmp_path):
    (tmp_path / "in.txt").write_text("\n".join(LINES) + "\n", encoding="utf-8")
    args = ["name", "--explain", "--format", "jsonl", "--quiet", "--dict",
            lexorin.DEFAULT_DICTIONARY, "in.txt"]
    lx = subprocess.run([LX, *args], cwd=tmp_path, capture_output=True, check=True)
    py = subprocess.run([sys.executable, "-m", "lexorin", *args], cwd=tmp_path,
                        capture_output=True, check=True)
    assert py.stdout == lx.stdout
    assert [json.loads(line)["trace"] for line in py.stdout.splitlines()][0][0]["word"] == "DR"


def test_a_not_text_cell_has_an_empty_trace():
    results = lexorin.Parser().names(["John Smith", None, 7], explain=True)
    assert [r.trace for r in results][1:] == [[], []]
    assert results[1].flags == ("not_text",)


@pytest.mark.parametrize("kind", [k for k in lexorin.KINDS if k != "name"])
def test_the_kinds_without_a_trace_refuse_explain(kind, tmp_path):
    why = f"{kind} has no trace (the kinds with one: name)"
    for command, program in (([LX], "lx"), ([sys.executable, "-m", "lexorin"], "lexorin")):
        done = subprocess.run(command + [kind, "--explain", "--format", "jsonl"], input=b"X\n",
                              capture_output=True)
        assert (done.returncode, done.stdout) == (2, b"")
        assert done.stderr.decode() == f"{program}: --explain: {why}\n"
        helped = subprocess.run(command + [kind, "--help"], capture_output=True, check=True)
        assert b"--explain" not in helped.stdout
    parser = lexorin.Parser()
    refusals = [lambda: parser.parse(kind, "X", explain=True),
                lambda: parser.parse_many(kind, ["X"], explain=True),
                lambda: lexorin.pandas.parse(pd.Series(["X"]), kind, explain=True),
                lambda: lexorin.pandas.empty(kind, explain=True)]
    for refuse in refusals:
        with pytest.raises(ValueError, match=f"^{re.escape('explain=True: ' + why)}$"):
            refuse()
    # Their single calls have no such keyword.
    with pytest.raises(TypeError):
        getattr(parser, lexorin.KINDS[kind])(["X"], explain=True)


@pytest.mark.parametrize("args", [[], ["--format", "csv"], ["--format", "tsv"],
                                  ["--format", "table"], ["-o", "out.csv"]],
                         ids=["default", "csv", "tsv", "table", "csv-by-name"])
def test_explain_asks_for_json_lines(args, tmp_path):
    for command, program in (([LX], "lx"), ([sys.executable, "-m", "lexorin"], "lexorin")):
        done = subprocess.run(command + ["name", "--explain", *args], input=b"John Smith\n",
                              cwd=tmp_path, capture_output=True)
        assert (done.returncode, done.stdout) == (2, b"")
        assert done.stderr.decode().startswith(f"{program}: --explain writes a \"trace\" member "
                                               "of JSON lines")
        assert not (tmp_path / "out.csv").exists()
    done = subprocess.run([LX, "name", "--explain", "-q", "-o", "out.jsonl"], input=b"Jo Li\n",
                          cwd=tmp_path, capture_output=True, check=True)
    assert "trace" in json.loads((tmp_path / "out.jsonl").read_text())
