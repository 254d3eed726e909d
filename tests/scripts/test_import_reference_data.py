"""The reference-data import: keys fold like the engine's, inputs are checked
by hash, and a failure part-way leaves every old context file."""

import importlib.util
import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, os.pardir, os.pardir, "scripts", "import-reference-data.py")


@pytest.fixture()
def importer():
    spec = importlib.util.spec_from_file_location("import_reference_data", SCRIPT)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def run(module, monkeypatch, *args):
    monkeypatch.setattr(sys, "argv", ["import-reference-data.py", *args])
    module.main()


def test_keys_fold_ascii_letters_only(importer):
    entries = [importer.Entry(s, s) for s in ("abc", "ABC", "\u00e9t\u00e9", "\u00c9T\u00c9", "stra\u00dfe", "STRASSE")]
    lines = importer.rows_for(601, "np.srch.care", entries, importer.Report())
    assert [line.split("\t")[0] for line in lines[1:]] == ["abc", "\u00e9t\u00e9", "\u00c9T\u00c9", "stra\u00dfe", "STRASSE"]


def test_inputs_must_match_their_recorded_hashes(importer, tmp_path, monkeypatch):
    ref, out = tmp_path / "ref", tmp_path / "out"
    ref.mkdir()
    (ref / "table.tsv").write_text("word\nA\n")
    monkeypatch.setattr(importer, "CONTEXTS", [(601, "np.srch.care", lambda d, r: [])])
    run(importer, monkeypatch, str(ref), "--out", str(out), "--update-hashes")
    run(importer, monkeypatch, str(ref), "--out", str(out))  # as recorded
    (ref / "table.tsv").write_text("word\nB\n")
    with pytest.raises(SystemExit, match="table.tsv: SHA-256 differs"):
        run(importer, monkeypatch, str(ref), "--out", str(out))


def test_failure_part_way_leaves_every_old_file(importer, tmp_path, monkeypatch):
    ref, out = tmp_path / "ref", tmp_path / "out"
    ref.mkdir()
    out.mkdir()
    (ref / "table.tsv").write_text("word\nA\n")
    for name in ("np.srch.care", "np.srch.firms"):
        (out / (name + ".tsv")).write_text("old\n")

    def broken(ref_dir, report):
        raise SystemExit("table.tsv:3: expected 1 fields, found 2")

    monkeypatch.setattr(importer, "CONTEXTS", [
        (601, "np.srch.care", lambda d, r: [importer.Entry("CARE", "C/O")]),
        (501, "np.srch.firms", broken),
    ])
    with pytest.raises(SystemExit, match="expected 1 fields"):
        run(importer, monkeypatch, str(ref), "--out", str(out), "--update-hashes")
    assert (out / "np.srch.care.tsv").read_text() == "old\n"
    assert sorted(os.listdir(out)) == ["np.srch.care.tsv", "np.srch.firms.tsv"]


def test_list_rows_with_a_collision_are_left_out_and_reported(importer, tmp_path, monkeypatch):
    (tmp_path / "titles.tsv").write_text(
        "# remark\ntitle\tstandard\treview\nCMDRE\tCMDRE\t\nGRAF\tGRAF\tsurname rank 2545\n")
    monkeypatch.setattr(importer, "LISTS_DIR", str(tmp_path))
    report = importer.Report()
    rows = importer.read_list("titles.tsv", report, "np.srch.prefix")
    assert [r["title"] for r in rows] == ["CMDRE"]
    assert report.lines == ["np.srch.prefix: left out 'GRAF': lists/titles.tsv: surname rank 2545"]


def test_list_rows_must_have_every_field(importer, tmp_path, monkeypatch):
    (tmp_path / "titles.tsv").write_text("title\tstandard\treview\nCMDRE\tCMDRE\n")
    monkeypatch.setattr(importer, "LISTS_DIR", str(tmp_path))
    with pytest.raises(SystemExit, match="expected 3 fields"):
        importer.read_list("titles.tsv", importer.Report(), "np.srch.prefix")


def test_title_phrases_are_entered_with_their_words_written_short(importer):
    entries = [importer.Entry("MAGISTRATE JUDGE", "MAGISTRATE JUDGE", False, "LEGAL"),
               importer.Entry("RIGHT HONOURABLE", "RIGHT HONOURABLE", False, "POLITICAL"),
               importer.Entry("RT HON", "RT HON", False, "POLITICAL"),
               importer.Entry("LORD", "LORD", False, "NOBILITY M")]
    added = importer.abbreviated_titles(entries)
    # Every mix of full and short words, once; the phrase keeps its standard
    # form; one-word titles and phrases already entered are left alone.
    assert sorted((e.source, e.target) for e in added) == [
        ("MAG JUDGE", "MAGISTRATE JUDGE"),
        ("RIGHT HON", "RIGHT HONOURABLE"),
        ("RT HONOURABLE", "RIGHT HONOURABLE"),
    ]
