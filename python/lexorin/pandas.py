"""A pandas Series of lines parsed into a DataFrame of the parsed columns.

    import pandas as pd
    import lexorin.pandas

    frame = lexorin.pandas.parse(pd.Series(["Mr John Q Smith Jr"]), "name", order="detect")

The columns are lx's output columns for the kind (for names: the first name's fields,
name_count and compound_salutation; with all_names=True also the fields of names 2 to 5
with "_2" .. "_5"), then "flags": the line's flags a blank apart. With explain=True (names
only) a "trace" column follows: each line's trace as a list of dicts, the NameResult's
trace. The frame has the series' index. A cell that is no str (None, NaN) gives an empty
result flagged "not_text".
"""
import pandas as pd

from . import Parser
from ._columns import columns, row

__all__ = ["parse", "columns", "empty"]

_DTYPES = {"name_count": "int64", "zip_ok": "bool", "gender_level": "int64",
           **{f"gender_level_{n}": "int64" for n in range(2, 6)}}


def empty(kind, all_names=False, prefix="", explain=False):
    """An empty frame with the parsed columns and their types."""
    return pd.DataFrame({prefix + c: pd.Series(dtype=_DTYPES.get(c, "object"))
                         for c in columns(kind, all_names, explain)})


def parse(series, kind, *, parser=None, dictionary=None, rules="extended", prefix="",
          explain=False, **options):
    """Parses every cell of series as a line of kind ("name", "address", "city", "cancity"
    or "case"); returns a DataFrame of the parsed columns with the series' index.

    Options are lx's flags as keywords, as for lexorin.Parser; or give a ready parser.
    prefix is put before every column name. explain=True (names only; ValueError for
    another kind) adds the "trace" column.
    """
    all_names = (options if parser is None else parser.options).get("all_names", False)
    cols = columns(kind, all_names, explain)
    if parser is None:
        parser = Parser(dictionary, rules, **options)
    elif options or dictionary is not None or rules != "extended":
        raise TypeError("give either a parser or its dictionary, rules and options")
    results = parser.parse_many(kind, series, explain=explain)
    rows = [row(kind, r, all_names, explain) for r in results]
    data = dict(zip(cols, zip(*rows))) if rows else {c: () for c in cols}
    return pd.DataFrame({prefix + c: pd.Series(data[c], index=series.index,
                                               dtype=_DTYPES.get(c, "object"))
                         for c in cols})

