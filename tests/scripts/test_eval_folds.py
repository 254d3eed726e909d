"""The fold split: fixed by the input alone, five folds, and the origins file
read as rule, kind and input."""

import importlib.util
import os

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, os.pardir, os.pardir, "scripts", "eval-folds.py")


@pytest.fixture()
def folds():
    spec = importlib.util.spec_from_file_location("eval_folds", SCRIPT)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def test_a_line_always_falls_into_the_same_one_of_five_folds(folds):
    # The first four bytes of SHA-256("John Smith") are 0xef61a579.
    assert folds.fold_of("John Smith") == 0xEF61A579 % 5
    lines = [f"line {i}" for i in range(500)]
    counts = [sum(folds.fold_of(x) == k for x in lines) for k in range(5)]
    assert min(counts) > 60  # every fold gets its share


def test_origins_are_read_per_rule_and_kind(folds, tmp_path):
    path = tmp_path / "origins.tsv"
    path.write_text("# remark\nrule a\tnames\tJ.B. Hunt\nrule a\tcasing\tLOUIS XIV\n")
    origins = folds.read_origins(str(path))
    assert origins["rule a"]["names"] == {"J.B. Hunt"}
    assert origins["rule a"]["casing"] == {"LOUIS XIV"}
    path.write_text("rule a\tnowhere\tJ.B. Hunt\n")
    with pytest.raises(SystemExit, match="want rule"):
        folds.read_origins(str(path))


def test_cases_of_several_folders_are_measured_as_one_set(folds, tmp_path):
    samples, more = tmp_path / "samples", tmp_path / "more"
    samples.mkdir()
    more.mkdir()
    (samples / "names.jsonl").write_text('{"input": "John Smith"}\n\n{"input": "line\\nbreak"}\n')
    (samples / "street.jsonl").write_text('{"input": "1 Main St"}\n')
    (more / "names.jsonl").write_text('{"input": "Jane Doe"}\n')
    folders = [str(samples), str(more)]
    assert [c["input"] for c in folds.read_cases(folders, "names")] == ["John Smith", "Jane Doe"]
    # a folder without the kind's file adds nothing; no folder with it gives no cases
    assert [c["input"] for c in folds.read_cases(folders, "street")] == ["1 Main St"]
    assert folds.read_cases(folders, "canada") == []
