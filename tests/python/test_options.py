"""Each option reaches its parser, and bad options, dictionaries and inputs are refused."""
import math
import pickle
import subprocess
import types
import warnings

import lexorin
import pytest

import conftest
from conftest import LX, assert_like_lx, lx_jsonl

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


def test_missing_invalid_or_truncated_dictionary_raises_lxs_text(tmp_path):
    missing = tmp_path / "none.dct"
    with pytest.raises(lexorin.DictionaryError,
                       match=f'dictionary "{missing}" does not exist or is not a file'):
        lexorin.Parser(missing)
    faulty = tmp_path / "faulty.dct"
    faulty.write_bytes(b"not a dictionary at all")
    with pytest.raises(lexorin.DictionaryError, match=f"{faulty} is not a valid dictionary"):
        lexorin.Parser(str(faulty))
    # Cut short, it stops as lx does, unless the caller takes its whole records.
    cut = tmp_path / "cut.dct"
    with open(lexorin.DEFAULT_DICTIONARY, "rb") as f:
        cut.write_bytes(f.read()[:-50])
    with pytest.raises(lexorin.DictionaryError, match=f"{cut} is damaged"):
        lexorin.Parser(cut)
    with pytest.warns(UserWarning, match=f"{cut} is damaged"):
        parser = lexorin.Parser(cut, allow_damaged=True)
    assert parser.name("MR JOHN SMITH").names[0].last == "SMITH"


def test_contexts_a_parser_lacks_are_told_as_lx_tells_them_once_per_kind(tmp_path):
    # A dictionary of titles alone: the name parser lacks its other contexts.
    source = tmp_path / "source"
    source.mkdir()
    (source / "np.srch.prefix.tsv").write_bytes(
        (conftest.ROOT / "data" / "dictionary" / "np.srch.prefix.tsv").read_bytes())
    small = tmp_path / "small.dct"
    subprocess.run([LX, "dict", "build", str(source), "-o", str(small)], check=True,
                   capture_output=True)
    done = subprocess.run([LX, "name", "--dict", str(small), "--quiet"], input=b"MR JOHN SMITH\n",
                          capture_output=True, check=True)
    lx_warnings = [line.removeprefix("lx: warning: ")
                   for line in done.stderr.decode().splitlines()]
    assert lx_warnings
    parser = lexorin.Parser(small)
    with pytest.warns(UserWarning) as caught:
        assert parser.name("MR JOHN SMITH").names[0].last == "SMITH"
    assert [str(w.message) for w in caught] == lx_warnings
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        parser.name("MR JOHN SMITH")
        parser.names(["MR JOHN SMITH"])
    with pytest.warns(UserWarning, match="which the address parser reads"):
        parser.addresses(["123 MAIN ST"])
    # The default dictionary holds every context: no warning at all.
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        lexorin.Parser().name("MR JOHN SMITH")


def _cut(data):
    return data[:-50]


def _noise(data):
    return data + bytes(range(256)) * 80


def _duplicate(data):
    # Without the header's count and checksum (an older file), only the records can tell.
    header, records = bytearray(data[:32]), data[32:]
    header[16:24] = bytes(8)
    return bytes(header) + records + records[:138]


@pytest.mark.parametrize("damage, reason", [
    (_cut, r"record \d+: the file ends inside it"),
    (_noise, r"record \d+: "),
    (_duplicate, r"record \d+: the key .* is the key of record 1 already"),
])
def test_a_damaged_dictionary_is_refused_unless_allowed(tmp_path, damage, reason):
    damaged = tmp_path / "damaged.dct"
    with open(lexorin.DEFAULT_DICTIONARY, "rb") as f:
        damaged.write_bytes(damage(f.read()))
    with pytest.raises(lexorin.DictionaryError, match=f"^{damaged} is damaged: {reason}"):
        lexorin.Parser(damaged)
    with pytest.raises(ValueError, match="allow_damaged must be True or False"):
        lexorin.Parser(damaged, allow_damaged=1)
    with pytest.warns(UserWarning, match=f"{damaged} is damaged: {reason}"):
        parser = lexorin.Parser(damaged, allow_damaged=True)
    assert parser.name("MR JOHN SMITH").names[0].last == "SMITH"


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


def _other_value(type_, choices, default):
    """A value of an option other than its default."""
    if type_ == "flag":
        return True
    if type_ == "choice":
        return next(c for c in choices if c != default)
    return "," if type_ == "char" else "HELLO"


# Every option of every kind, as the layer's table lists it: lx's flag and Python's keyword
# with the same value give the same results; a value outside the table is refused by both.
SAMPLE_LINES = {"name": "Mr and Mrs John Q Smith Jr\nSMITH, MARY ANN\nACME INC\n",
                "address": "123 N Main St Apt 4\n10-25 QUEENS BLVD\nRR 2 BOX 45\n",
                "city": "NEW YORK NY 10118\n", "cancity": "OTTAWA ON K1A 0B1\n",
                "case": "JOHN MCDONALD OF NY\n"}


@pytest.mark.parametrize("option", [o for o in lexorin._lexorin.OPTIONS],
                         ids=[o[0] for o in lexorin._lexorin.OPTIONS])
def test_every_option_means_the_same_in_lx_and_python(option, tmp_path):
    name, kind, type_, choices, default, _ = option
    value = _other_value(type_, choices, default)
    flag = "--" + name.replace("_", "-")
    lx_args = [flag] if type_ == "flag" else [flag, value]
    lines = SAMPLE_LINES[kind]
    expected = lx_jsonl(kind, lx_args, stdin=lines.encode())
    got = lexorin.Parser(**{name: value}).parse_many(kind, lines.splitlines())
    assert [list(r.flags) for r in got] == [e["flags"] for e in expected]
    for r, e in zip(got, expected):
        d = r.as_dict()
        for key, v in d.items():
            if key == "names":
                assert [dict(n) for n in v] == e["names"]
            elif key != "flags" and key in e:
                assert v == e[key], key
    if type_ == "flag":
        bad_py = 1
    else:
        bad_py = "bogus" if type_ == "choice" else ("ab" if type_ == "char" else "A" * 256)
        done = subprocess.run([LX, kind, flag, bad_py], input=b"", capture_output=True)
        assert done.returncode == 2, done.stderr
        assert f"{name} must be".encode() in done.stderr
    with pytest.raises(ValueError, match=f"{name} must be"):
        lexorin.Parser(**{name: bad_py})


def test_the_stubs_list_the_layers_columns():
    """The type stubs are written by hand: they must name the fields the layer's table gives."""
    import ast
    import os
    stubs = ast.parse(open(os.path.join(os.path.dirname(lexorin.__file__), "_lexorin.pyi")).read())
    fields = {c.name: [s.target.id for s in c.body if isinstance(s, ast.AnnAssign)]
              for c in stubs.body if isinstance(c, ast.ClassDef)}
    assert fields["NameRecord"] == list(lexorin._lexorin.NAME_FIELDS)
    assert fields["TraceWord"] == list(lexorin._lexorin.TRACE_MEMBERS)
    for kind, record in [("address", "AddressResult"), ("city", "CityResult"),
                         ("cancity", "CanadianCityResult"), ("case", "CaseResult")]:
        assert fields[record] == lexorin._lexorin.columns(kind)
    # Every field of every record, the attributes beyond the tuple's items (a name
    # result's trace) among them.
    for record in ["NameRecord", "NameResult", "AddressResult", "CityResult",
                   "CanadianCityResult", "CaseResult"]:
        members = [name for name, value in vars(getattr(lexorin, record)).items()
                   if isinstance(value, types.MemberDescriptorType)]
        assert members == fields[record], record
