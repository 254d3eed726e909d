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


def test_a_given_name_borne_twice_as_often_as_a_surname_is_flagged(importer, tmp_path,
                                                                     monkeypatch):
    ref = tmp_path / "ref"
    ref.mkdir()
    (ref / "given_names.tsv").write_text(
        "name\tmale_count\tfemale_count\tgender_code\n"
        "MARTIN\t300000\t1000\t1\nJAMES\t5000000\t20000\t1\nMARY\t15000\t4000000\t2\n")
    (ref / "name_particles.tsv").write_text("particle\nDE\n")
    lists = tmp_path / "lists"
    lists.mkdir()
    # 0.273% of the 1990 count is 678,978 people: more than twice 301,000.
    (lists / "surname_frequencies.tsv").write_text(
        "surname\tpercent\trank\tsource\treview\n"
        "MARTIN\t0.273\t18\tcensus-1990-surnames\t\n"
        "JAMES\t0.105\t70\tcensus-1990-surnames\t\n")
    monkeypatch.setattr(importer, "LISTS_DIR", str(lists))
    flagged = {e.source: e.exception for e in importer.given_names(str(ref), importer.Report())}
    assert flagged == {"MARTIN": True, "JAMES": False, "MARY": False}
    lines = importer.rows_for(701, "np.srch.genders",
                              importer.given_names(str(ref), importer.Report()),
                              importer.Report())
    assert lines[1:] == ["MARTIN\t1\t1\t1\tM 300000 F 1000 surname 678978\t0",
                         "JAMES\t1\t0\t1\tM 5000000 F 20000 surname 261145\t0",
                         "MARY\t2\t0\t1\tM 15000 F 4000000\t0"]


def test_designations_are_entered_letter_by_letter(importer):
    entries = [importer.Entry(s, s, False, "x") for s in ("CPA", "MD", "BA", "PHD", "MBBSX", "PA-C")]
    added = {e.source: e.target for e in importer.spaced_designations(entries)}
    # Three or four letters, and the listed two-letter licences; never a
    # two-letter degree that spelled out is two initials, a longer word or
    # one with other characters.
    assert added == {"C P A": "CPA", "M D": "MD", "P H D": "PHD"}
