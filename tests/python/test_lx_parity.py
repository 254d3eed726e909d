"""The Python results equal lx's, field by field, under both rule sets."""
import lexorin
import pytest

from conftest import assert_like_lx, lx_jsonl, sample_column, SAMPLES

# kind, sample, its column, lx's flags, the same as Parser options
CASES = [
    ("name", "names.csv", "name", [], {}),
    ("name", "names.csv", "name", ["--order", "detect", "--comma-reverse", "--firms",
                                   "--compound-names"],
     dict(order="detect", comma_reverse=True, firms=True, compound_names=True)),
    ("address", "addresses.csv", "address", [], {}),
    ("address", "addresses.csv", "address", ["--trim", "--complex", "--long-match-code"],
     dict(trim=True, complex=True, long_match_code=True)),
    ("city", "cities.csv", "line", [], {}),
    ("cancity", "canada.csv", "line", [], {}),
    ("case", "names.csv", "name", [], {}),
    ("case", "cities.csv", "line", ["--states"], dict(states=True)),
]

# Text as lx reads it from a file: accents, letters the code page lacks, bytes that are
# not UTF-8, a blank line.
# Each line with the flags its conversion sets (the parse may add its own).
UNICODE_LINES = [("José Müller".encode(), ()), ("Łukasz Nowak".encode(), ("transliterated",)),
                 ("Zoë O'Neil".encode(), ()), (b"Ren\xe9 Dupont", ("invalid_utf8",)),
                 ("Straße 5 Ærø Øst".encode(), ()), (b"", ()),
                 ("李 小龙".encode(), ("replaced",)),
                 ("Dvořák 李".encode(), ("transliterated", "replaced"))]


@pytest.mark.parametrize("rules", ["strict", "extended"])
@pytest.mark.parametrize("kind,sample,column,flags,options", CASES,
                         ids=[f"{c[0]}-{c[1]}{'-opts' if c[3] else ''}" for c in CASES])
def test_samples_parse_as_lx_parses_them(kind, sample, column, flags, options, rules):
    strict = ["--strict"] if rules == "strict" else []
    expected = lx_jsonl(kind, ["--column", column, *flags, *strict, str(SAMPLES / sample)])
    parser = lexorin.Parser(rules=rules, **options)
    results = parser.parse_many(kind, sample_column(sample, column))
    assert len(results) == len(expected)
    for lx_record, result in zip(expected, results):
        assert_like_lx(lx_record, result)


@pytest.mark.parametrize("rules", ["strict", "extended"])
@pytest.mark.parametrize("kind", ["name", "address", "case"])
def test_text_is_handled_as_lx_handles_it(kind, rules):
    strict = ["--strict"] if rules == "strict" else []
    lines = [line for line, _ in UNICODE_LINES]
    expected = lx_jsonl(kind, ["--input", "lines", *strict], stdin=b"\n".join(lines))
    # Python keeps bytes that are not UTF-8 as surrogates, as open(errors="surrogateescape").
    texts = [line.decode("utf-8", "surrogateescape") for line in lines]
    parser = lexorin.Parser(rules=rules)
    singles = [parser.parse(kind, text) for text in texts]
    assert parser.parse_many(kind, texts) == singles
    assert len(expected) == len(texts)
    for lx_record, result, (_, flags) in zip(expected, singles, UNICODE_LINES):
        assert_like_lx(lx_record, result)
        assert tuple(f for f in result.flags if ":" not in f) == flags  # the text's flags


def test_a_zip_that_lost_its_leading_zero_is_flagged_as_lx_flags_it():
    expected = lx_jsonl("city", ["--input", "lines"], stdin=b"BOSTON MA 2108\nDENVER CO 8020")
    results = lexorin.Parser().parse_many("city", ["BOSTON MA 2108", "DENVER CO 8020"])
    for lx_record, result in zip(expected, results):
        assert_like_lx(lx_record, result)
    assert results[0].zip == "02108" and results[0].flags == ("zip_zero_restored",)
    assert results[1].flags == ()
