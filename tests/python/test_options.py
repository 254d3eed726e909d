"""Each option reaches its parser, and bad options, dictionaries and inputs are refused."""
import math
import pickle

import lexorin
import pytest

from conftest import assert_like_lx, lx_jsonl

# One line per option that the option changes, with the option as a keyword and as lx's
# flag; "base" options are set on both sides of the comparison.
OPTION_LINES = [
    ("name", "SMITH JOHN", dict(order="reverse"), ["--order", "reverse"], {}),
    ("name", "JOHNSON JOHN", dict(order="detect"), ["--order", "detect"], {}),
    ("name", "ACME SUPPLY INC", dict(firms=True), ["--firms"], {}),
    ("name", "JOHN AND MARY SMITH", dict(compound_names=True), ["--compound-names"], {}),
    ("name", "JK ROWLING", dict(compound_initials=True), ["--compound-initials"], {}),
    ("name", "MR PAT SMITH", dict(no_gender_by_prefix=True), ["--no-gender-by-prefix"], {}),
    ("name", "JOHN, SMITH", dict(comma_reverse=True), ["--comma-reverse"],
     dict(order="detect")),
    ("name", "MR JOHN SMITH", dict(salutation_primary="first"),
     ["--salutation-primary", "first"], {}),
    ("name", "JOHN SMITH", dict(salutation_secondary="fullname"),
     ["--salutation-secondary", "fullname"], {}),
    ("name", "SMITH", dict(salutation_error="text"), ["--salutation-error", "text"], {}),
    ("name", "MR JOHN SMITH", dict(salutation_prefix="HELLO"), ["--salutation-prefix", "HELLO"],
     {}),
    ("name", "MR JOHN SMITH", dict(salutation_suffix=","), ["--salutation-suffix", ","], {}),
    ("name", "SMITH", dict(salutation_text="CUSTOMER"), ["--salutation-text", "CUSTOMER"],
     dict(salutation_error="text")),
    ("address", "123 MAIN ST", dict(no_house_right_justify=True), ["--no-house-right-justify"],
     {}),
    ("address", "123 MAIN ST", dict(house_leading_zeros=True), ["--house-leading-zeros"], {}),
    ("address", "123 MAIN STREET", dict(no_std_suffix=True), ["--no-std-suffix"], {}),
    ("address", "123 FIRST ST", dict(no_std_street=True), ["--no-std-street"], {}),
    ("address", "123A MAIN ST", dict(no_house_suffix_to_unit=True),
     ["--no-house-suffix-to-unit"], {}),
    ("address", "123 MAIN ST APT 4", dict(unit_right_justify=True), ["--unit-right-justify"], {}),
    ("address", "123 MAIN ST APT 4-B", dict(unit_filter_special=True), ["--unit-filter-special"],
     {}),
    ("address", "10-25 MAIN ST", dict(check_hyphen=True), ["--check-hyphen"], {}),
    ("address", "123 MAIN ST", dict(long_match_code=True), ["--long-match-code"], {}),
    ("address", "PO BOX 5 RR 2 RR 2 BOX 7", dict(complex=True), ["--complex"], {}),
    ("address", "123 MAIN ST", dict(walk_odd_even=True), ["--walk-odd-even"], {}),
    ("address", "123 MAIN ST", dict(trim=True), ["--trim"], {}),
    ("case", "JOHN DEVRIES", dict(no_last_names=True), ["--no-last-names"], {}),
    ("case", "SPRINGFIELD IL 62704", dict(states=True), ["--states"], {}),
]


def lx_flags(options):
    flags = []
    for name, value in options.items():
        flags += ["--" + name.replace("_", "-")] + ([] if value is True else [value])
    return flags


@pytest.mark.parametrize("kind,line,option,flags,base", OPTION_LINES,
                         ids=[next(iter(o[2])) for o in OPTION_LINES])
def test_option_changes_the_result_as_lx_flag_does(kind, line, option, flags, base):
    without = lexorin.Parser(**base).parse(kind, line)
    with_option = lexorin.Parser(**base, **option).parse(kind, line)
    assert with_option != without
    (expected,) = lx_jsonl(kind, ["--input", "lines", *lx_flags(base), *flags],
                           stdin=line.encode())
    assert_like_lx(expected, with_option)


def test_every_option_has_a_line():
    covered = {name for *_, option, _, _ in OPTION_LINES for name in option}
    # all_names only widens the columns of lexorin.pandas (tested there).
    assert covered | {"all_names"} == {o[0] for o in lexorin._lexorin.OPTIONS}


@pytest.mark.parametrize("options,error,text", [
    (dict(colour="red"), TypeError, "unexpected keyword argument 'colour'"),
    (dict(order="sideways"), ValueError, "order must be one of 'natural', 'reverse', 'detect'"),
    (dict(firms="yes"), ValueError, "firms must be True or False"),
    (dict(firms=1), ValueError, "firms must be True or False"),
    (dict(salutation_prefix=5), ValueError, "salutation_prefix must be a str"),
    (dict(salutation_suffix="::"), ValueError, "salutation_suffix must be one character"),
    (dict(rules="lenient"), ValueError, "rules must be 'extended' or 'strict'"),
    (dict(rules=None), ValueError, "rules must be 'extended' or 'strict'"),
])
def test_bad_options_are_refused(options, error, text):
    with pytest.raises(error, match=text):
        lexorin.Parser(**options)


def test_missing_or_invalid_dictionary_raises_the_engines_text(tmp_path):
    missing = tmp_path / "none.dct"
    with pytest.raises(lexorin.DictionaryError,
                       match=f'Cannot open file "{missing}": No such file or directory'):
        lexorin.Parser(missing)
    faulty = tmp_path / "faulty.dct"
    faulty.write_bytes(b"not a dictionary at all")
    with pytest.raises(lexorin.DictionaryError, match=f"{faulty} is not a valid dictionary"):
        lexorin.Parser(str(faulty))


@pytest.fixture(scope="module")
def parser():
    return lexorin.Parser()


@pytest.mark.parametrize("value", [None, 5, b"JOHN SMITH", math.nan, ["JOHN"]])
@pytest.mark.parametrize("kind", list(lexorin.KINDS))
def test_a_value_that_is_no_str_raises_alone_and_is_flagged_in_a_batch(kind, value, parser):
    with pytest.raises(TypeError, match="expected str"):
        parser.parse(kind, value)
    before, bad, after = parser.parse_many(kind, ["JOHN SMITH", value, "JOHN SMITH"])
    assert bad.flags == ("not_text",)
    assert bad[:-1] == parser.parse(kind, "")[:-1]
    assert before == after == parser.parse(kind, "JOHN SMITH")


def test_parser_and_results_survive_pickling(tmp_path):
    parser = lexorin.Parser(order="detect", firms=True, salutation_prefix="HELLO", rules="strict")
    copy = pickle.loads(pickle.dumps(parser))
    assert (copy.rules, copy.options, copy.dictionary) == (parser.rules, parser.options,
                                                           parser.dictionary)
    for kind, line in [("name", "MR JOHN SMITH AND MARY JONES"), ("address", "123 N MAIN ST"),
                       ("city", "NEW YORK NY 10118"), ("cancity", "OTTAWA ON K1A 0B1"),
                       ("case", "JOHN SMITH")]:
        result = parser.parse(kind, line)
        assert copy.parse(kind, line) == result
        again = pickle.loads(pickle.dumps(result))
        assert again == result and type(again) is type(result)
    # The default dictionary travels as "the default", so that each process uses its own.
    assert pickle.loads(pickle.dumps(lexorin.Parser())).dictionary == lexorin.DEFAULT_DICTIONARY
