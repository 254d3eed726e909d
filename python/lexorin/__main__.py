"""python -m lexorin KIND [FILE ...]: lx's parse commands from Python.

Runs exactly what lx runs for a parse command (the front-end layer's reader, column
choice, parsers, writers and messages), with the package's default dictionary unless
--dict names one: the same records, errors and exit statuses as lx. Options are lx's
flags. Run `python -m lexorin name --help` for them.
"""
import argparse
import sys

from . import DEFAULT_DICTIONARY, KINDS, _lexorin
from ._lexorin import EXPLAIN_KINDS, OPTIONS, PRESETS

_HELP = {"name": "Parse personal and business name lines.",
         "address": "Parse street-address lines.",
         "city": "Parse US city lines: city, state and ZIP code.",
         "cancity": "Parse Canadian city lines: city, province and postal code.",
         "case": "Convert text to proper case."}


class _Arguments(argparse.ArgumentParser):
    def error(self, message):
        # lx's words for a mistyped command, and its exit status for usage errors.
        if "invalid choice" in message and "argument KIND" in message:
            given = message.split("invalid choice: ", 1)[1].split(" ", 1)[0].strip("'")
            message = f"unknown command '{given}' (the commands are: {', '.join(KINDS)})"
        self.exit(2, f"lexorin: {message}\nRun 'python -m lexorin --help' for usage.\n")


def _arguments():
    ap = _Arguments(prog="python -m lexorin", description=__doc__.split("\n")[0])
    kinds = ap.add_subparsers(dest="kind", required=True, metavar="KIND", parser_class=_Arguments)
    for kind in KINDS:
        sub = kinds.add_parser(kind, help=_HELP[kind], description=_HELP[kind])
        sub.add_argument("files", nargs="*", metavar="FILE",
                         help="input files; none or '-' reads standard input; .gz read "
                              "decompressed")
        sub.add_argument("-o", "--output", help="write to FILE instead of standard output")
        sub.add_argument("--format", choices=("csv", "tsv", "jsonl", "table"),
                         help="output format (default: by the -o name, else csv)")
        sub.add_argument("--input", choices=("lines", "csv", "tsv", "jsonl"),
                         help="input format (default: by file name)")
        sub.add_argument("--column", action="append",
                         help="the column to parse, by header name or number; repeat it or "
                              "give a comma list to parse several joined with a blank")
        sub.add_argument("-H", "--no-header", action="store_true",
                         help="the CSV/TSV input has no header row")
        sub.add_argument("-d", "--delimiter", default=",",
                         help="the field delimiter of CSV input ('\\t' for a tab)")
        sub.add_argument("--prefix", help="put TEXT before the names of the parsed columns")
        sub.add_argument("--drop-input", action="store_true",
                         help="write only the parsed columns")
        sub.add_argument("--fields", help="write only these parsed fields, comma-separated")
        sub.add_argument("--dict", help="dictionary file (default: the package's own)")
        sub.add_argument("--allow-damaged", action="store_true",
                         help="parse with a dictionary file cut short instead of stopping")
        sub.add_argument("--threads", type=int, help="parsing threads (default: the cores)")
        sub.add_argument("--on-error", choices=("fail", "skip"), default="fail",
                         help="a malformed record stops the run (fail) or is left out (skip)")
        sub.add_argument("--rejects", help="write skipped records to FILE")
        sub.add_argument("-q", "--quiet", action="store_true", help="no summary line")
        sub.add_argument("--stats", action="store_true", help="print a summary of the results")
        sub.add_argument("--stats-json", help="write that summary as JSON to FILE")
        sub.add_argument("--strict", action="store_true",
                         help="apply only the library's strict rules")
        # Every kind takes it, so that one without a trace refuses it as lx does.
        sub.add_argument("--explain", action="store_true",
                         help="JSON lines: a \"trace\" member with each word's dictionary "
                              "look-up and the field and rule that placed it"
                         if kind in EXPLAIN_KINDS else argparse.SUPPRESS)
        presets = [name for name, (preset_kind, *_) in PRESETS.items() if preset_kind == kind]
        if presets:
            sub.add_argument("--preset",
                             help="; ".join(f"{p}: {PRESETS[p][1]}" for p in presets))
        for name, option_kind, type_, choices, default, help_ in OPTIONS:
            if option_kind != kind:
                continue
            flag = "--" + name.replace("_", "-")
            if type_ == "flag":
                sub.add_argument(flag, dest=name, action="store_true", default=None, help=help_)
            else:
                # Checked by the layer's table, as lx checks it.
                choice = "{" + ",".join(choices) + "}" if choices else "TEXT"
                sub.add_argument(flag, dest=name, metavar=choice,
                                 help=f"{help_} (default: {default!r})")
    return ap


_RUN = ("files", "output", "format", "input", "column", "no_header", "delimiter", "prefix",
        "drop_input", "fields", "allow_damaged", "threads", "on_error", "rejects",
        "quiet", "stats", "stats_json", "explain")


def main(argv=None):
    args = _arguments().parse_args(argv)
    options = {name: getattr(args, name) for name, kind, *_ in OPTIONS
               if kind == args.kind and getattr(args, name) is not None}
    if getattr(args, "preset", None):
        options["preset"] = args.preset
    rules = "strict" if args.strict else "extended"
    # Each value against the layer's table, named by its flag as lx names it.
    for name, value in options.items():
        try:
            _lexorin.check_options(rules, {name: value})
        except ValueError as e:
            flag = "" if name == "preset" else "--" + name.replace("_", "-") + ": "
            print(f"lexorin: {flag}{e}", file=sys.stderr)
            return 2
    run = {key: getattr(args, key) for key in _RUN}
    # The run is the layer's, outside Python: Ctrl-C ends it as it ends lx, and
    # leaves no half-written output.
    _lexorin.end_on_signals()
    sys.stdout.flush()
    try:
        return _lexorin.run(args.kind, args.dict or DEFAULT_DICTIONARY, rules, options, run)
    except (TypeError, ValueError) as e:
        print(f"lexorin: {e}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
