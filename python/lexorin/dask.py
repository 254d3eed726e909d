"""A column of a Dask DataFrame parsed on every worker, for lists beyond one machine.

    import dask.dataframe as dd
    import lexorin.dask

    ddf = dd.read_csv("customers-*.csv")
    parsed = lexorin.dask.parse(ddf, "name", "name", order="detect", firms=True)
    parsed.to_csv("parsed-*.csv", index=False)

Each partition is parsed by lexorin.pandas.parse with a parser made once per worker
thread (a parser travels as its dictionary, rules and options, never as an object), and
the parsed columns are added to the partition, so the result keeps the rows, their order
and the other columns. The lexorin package must be installed on every worker; the
default dictionary is then each worker's own copy.
"""
import threading

from . import _lexorin
from . import pandas as _lxpandas

__all__ = ["parse"]

_local = threading.local()


def parse(ddf, column, kind, *, dictionary=None, rules="extended", prefix="", explain=False,
          **options):
    """Returns ddf with the parsed columns of its column `column` added (see
    lexorin.pandas.parse for the columns; prefix is put before their names; explain=True
    adds names' "trace" column). Options are lx's flags as keywords; they, the kind, explain
    and the column are checked here, before any worker sees them (ValueError).
    """
    _lexorin.check_options(rules, options)
    # A kind that is none, or explain for a kind without a trace, raises here, not on a worker.
    _lexorin.columns(kind, explain=explain)
    if column not in ddf.columns:
        have = ", ".join(repr(c) for c in ddf.columns)
        raise ValueError(f"no column {column!r} to parse (the frame has: {have})")
    all_names = options.get("all_names", False)
    columns = _lxpandas.empty(kind, all_names, prefix, explain)
    columns.index = ddf._meta.index
    meta = ddf._meta.assign(**columns)
    config = (dictionary, rules, tuple(sorted(options.items())))
    return ddf.map_partitions(_parse_partition, column, kind, config, prefix, explain, meta=meta)


def _parser(config):
    parsers = getattr(_local, "parsers", None)
    if parsers is None:
        parsers = _local.parsers = {}
    parser = parsers.get(config)
    if parser is None:
        from . import Parser
        dictionary, rules, options = config
        parser = parsers[config] = Parser(dictionary, rules, **dict(options))
    return parser


def _parse_partition(frame, column, kind, config, prefix, explain):
    parsed = _lxpandas.parse(frame[column], kind, parser=_parser(config), prefix=prefix,
                             explain=explain)
    return frame.assign(**parsed)
