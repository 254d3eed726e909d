"""lexorin.pandas: a Series in, lx's columns out, aligned with the Series' index."""
import csv
import io
import subprocess

import lexorin
import lexorin.pandas
import pandas as pd
import pytest

from conftest import LX, SAMPLES, sample_column


def lx_csv(kind, args):
    out = subprocess.run([LX, kind, "--quiet", *args], capture_output=True, check=True).stdout
    return list(csv.DictReader(io.StringIO(out.decode())))


@pytest.mark.parametrize("kind,sample,column,flags,options", [
    ("name", "names.csv", "name", ["--all-names", "--compound-names"],
     dict(all_names=True, compound_names=True)),
    ("address", "addresses.csv", "address", ["--trim"], dict(trim=True)),
    ("city", "cities.csv", "line", [], {}),
])
def test_columns_are_lx_columns(kind, sample, column, flags, options):
    texts = sample_column(sample, column)
    index = pd.Index(range(100, 100 + len(texts)), name="row")
    frame = lexorin.pandas.parse(pd.Series(texts, index=index), kind, **options)
    assert frame.index.equals(index)
    expected = lx_csv(kind, ["--column", column, *flags, str(SAMPLES / sample)])
    assert list(frame.columns) == [c for c in expected[0] if c not in ("id", column)]
    for (_, row), lx_row in zip(frame.iterrows(), expected):
        for c in frame.columns:
            value = row[c]
            assert (str(value).lower() if isinstance(value, bool) else str(value)) == lx_row[c]


def test_missing_cells_are_flagged_and_the_rest_parsed():
    series = pd.Series(["JOHN SMITH", None, float("nan"), "MARY JONES"], index=list("abcd"))
    frame = lexorin.pandas.parse(series, "name", prefix="n_")
    assert list(frame["n_flags"]) == ["", "not_text", "not_text", ""]
    assert list(frame["n_last"]) == ["SMITH", "", "", "JONES"]
    assert frame["n_name_count"].dtype == "int64"


def test_a_parser_or_options_not_both():
    with pytest.raises(TypeError):
        lexorin.pandas.parse(pd.Series(["X"]), "name", parser=lexorin.Parser(), firms=True)
    with pytest.raises(ValueError, match="kind must be one of"):
        lexorin.pandas.parse(pd.Series(["X"]), "street")
