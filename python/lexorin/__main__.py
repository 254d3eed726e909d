"""python -m lexorin KIND [FILE ...]: lx's parse commands for quick use from Python.

Reads lines, or CSV/TSV with a header (by file name, or --input), parses the chosen
column (--column: by name or number; default the column named like the command, else
the first) and writes every input column followed by the parsed ones as CSV, TSV or JSON
lines. Options are lx's flags. Run `python -m lexorin name --help` for them.
"""
import argparse
import csv
import io
import json
import os
import sys

from . import KINDS, DictionaryError, Parser
from ._columns import columns, row
from ._lexorin import OPTIONS

_HELP = {"name": "Parse personal and business name lines.",
         "address": "Parse street-address lines.",
         "city": "Parse US city lines: city, state and ZIP code.",
         "cancity": "Parse Canadian city lines: city, province and postal code.",
         "case": "Convert text to proper case."}
_BATCH = 10_000


def _arguments():
    ap = argparse.ArgumentParser(prog="python -m lexorin", description=__doc__.split("\n")[0])
    kinds = ap.add_subparsers(dest="kind", required=True, metavar="KIND")
    for kind in KINDS:
        sub = kinds.add_parser(kind, help=_HELP[kind], description=_HELP[kind])
        sub.add_argument("files", nargs="*", metavar="FILE",
                         help="input files; none or '-' reads standard input")
        sub.add_argument("-o", "--output", help="write to FILE instead of standard output")
        sub.add_argument("--format", default="csv", choices=("csv", "tsv", "jsonl"))
        sub.add_argument("--input", choices=("lines", "csv", "tsv"),
                         help="input format (default: by file name)")
        sub.add_argument("--column", help="the column to parse, by header name or number")
        sub.add_argument("--fields", help="write only these parsed fields, comma-separated")
        sub.add_argument("--dict", help="dictionary file (default: the package's own)")
        sub.add_argument("--strict", action="store_true",
                         help="apply only the library's strict rules")
        for name, option_kind, type_, choices, _default, help_ in OPTIONS:
            if option_kind != kind:
                continue
            flag = "--" + name.replace("_", "-")
            if type_ == "flag":
                sub.add_argument(flag, dest=name, action="store_true", default=None, help=help_)
            else:
                sub.add_argument(flag, dest=name, choices=choices or None, help=help_)
    return ap


def _records(path, form, column, kind):
    """(input columns or None for plain lines, iterator of (row, text)) of one input."""
    stream = (sys.stdin.buffer if path == "-" else open(path, "rb"))
    text = io.TextIOWrapper(stream, encoding="utf-8", errors="surrogateescape", newline="")
    if form is None:
        ext = os.path.splitext(path)[1].lower()
        form = "csv" if ext == ".csv" else "tsv" if ext in (".tsv", ".tab") else (
            "csv" if column else "lines")
    if form == "lines":
        return None, (([line], line) for line in (ln.rstrip("\r\n") for ln in text))
    reader = csv.reader(text, delimiter="," if form == "csv" else "\t")
    header = next(reader, [])
    if column is None:
        index = header.index(kind) if kind in header else 0
    elif column.isdigit():
        index = int(column) - 1
    elif column in header:
        index = header.index(column)
    else:
        raise SystemExit(f"lexorin: {path}: no column {column!r}")
    return header, ((r, r[index] if index < len(r) else "") for r in reader)


def main(argv=None):
    args = _arguments().parse_args(argv)
    options = {name: getattr(args, name) for name, kind, *_ in OPTIONS
               if kind == args.kind and getattr(args, name) is not None}
    try:
        parser = Parser(args.dict, "strict" if args.strict else "extended", **options)
    except (DictionaryError, ValueError) as e:
        raise SystemExit(f"lexorin: {e}")
    all_names = options.get("all_names", False)
    parsed = columns(args.kind, all_names)
    if args.fields and args.format == "jsonl":
        raise SystemExit("lexorin: --fields is not for --format jsonl, whose records have one "
                         "fixed shape")
    chosen = args.fields.split(",") if args.fields else parsed
    unknown = [f for f in chosen if f not in parsed]
    if unknown:
        raise SystemExit(f"lexorin: no field {', '.join(unknown)} for {args.kind}")
    picks = [parsed.index(f) for f in chosen]

    out = (open(args.output, "w", encoding="utf-8", errors="surrogateescape", newline="")
           if args.output else
           io.TextIOWrapper(sys.stdout.buffer, encoding="utf-8", errors="surrogateescape",
                            newline=""))
    writer = None if args.format == "jsonl" else csv.writer(
        out, delimiter="," if args.format == "csv" else "\t", lineterminator="\n")
    for i, path in enumerate(args.files or ["-"]):
        header, records = _records(path, args.input, args.column, args.kind)
        args.header = header
        if writer and i == 0:
            writer.writerow((header or ["input"]) + chosen)
        batch = []
        for record in records:
            batch.append(record)
            if len(batch) == _BATCH:
                _write(parser, args, batch, picks, chosen, writer, out, all_names)
                batch = []
        _write(parser, args, batch, picks, chosen, writer, out, all_names)
    out.flush()


def _write(parser, args, batch, picks, chosen, writer, out, all_names):
    results = parser.parse_many(args.kind, [text for _, text in batch])
    for (record, text), result in zip(batch, results):
        if writer:
            values = row(args.kind, result, all_names)
            writer.writerow(record + [_cell(args, chosen[i], values[p])
                                      for i, p in enumerate(picks)])
        else:
            line = text if args.header is None else dict(zip(args.header, record))
            out.write(json.dumps({"input": line, **result.as_dict()}, ensure_ascii=False,
                                 separators=(",", ":")) + "\n")


def _cell(args, column, value):
    """A value as lx writes it in CSV: true/false, and one-character fields padded."""
    if isinstance(value, bool):
        return "true" if value else "false"
    if value == "" and args.kind == "address" and column in ("house_suffix", "odd_even") \
            and not args.trim:
        return " "
    return value


if __name__ == "__main__":
    try:
        main()
    except BrokenPipeError:  # a reader such as head stopped early
        sys.stderr.close()
        sys.exit(1)
