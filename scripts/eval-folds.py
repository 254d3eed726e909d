#!/usr/bin/env python3
"""Cross-validated accuracy of lx over labelled samples split into five fixed folds.

    python3 scripts/eval-folds.py --scorer DIR/score.py --lx NEW [--base OLD] [--origins FILE]
                                  [--data DIR ...] [--kind KIND ...] [--json]

Each labelled case falls into one of five folds by a hash of its input, so a fold holds the same
lines on every run and on every machine. For each kind the script prints exact-all over the whole
set and over each fold, as the scorer counts it (same normalisation, lx's default options).

With --base (an lx without the change under test) it prints the change's effect on each fold.
--origins names the lines that prompted each rule (a TSV: rule, kind, input); a fold that holds
one of them is the rule's own fold. The cross-validated score counts each fold with the change
only where the fold did not prompt it, and with the base binary where it did: a rule that helps
only the lines that inspired it adds nothing to that score. Every rule's effect on the folds that
did not prompt it is printed beside it.

--data may be given more than once (the samples beside the scorer and tests/eval, say): the cases
of KIND.jsonl in every folder that has one are measured as one set, each line in its fixed fold.
"""

import argparse
import collections
import hashlib
import importlib.util
import json
import os
import shlex
import sys

FOLDS = 5
KINDS = ('names', 'casing', 'street', 'lastline', 'canada')


def fold_of(text):
    """The fixed fold of an input line: the same on every run."""
    return int.from_bytes(hashlib.sha256(text.encode('utf-8')).digest()[:4], 'big') % FOLDS


def load_scorer(path):
    spec = importlib.util.spec_from_file_location('lx_score', path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def exact_flags(scorer, kind, cases, lx):
    """Whether each case is right in every scored field, as the scorer's exact-all counts it."""
    sub, opts, _ = scorer.KINDS[kind]
    cmd = [lx, sub, '--format', 'jsonl', '--quiet'] + shlex.split(opts)
    outs = scorer.run_lx(cmd, [c['input'] for c in cases])
    flags = []
    for c, o in zip(cases, outs):
        res = scorer.CHECK[kind](c, o)
        scored = [ok for f, (ok, _, _) in res.items() if f not in scorer.NOT_IN_EXACT]
        flags.append(all(scored) if scored else None)
    return flags


def read_origins(path):
    """rule -> kind -> set of inputs that prompted it."""
    origins = collections.defaultdict(lambda: collections.defaultdict(set))
    with open(path, encoding='utf-8') as f:
        for n, line in enumerate(f, 1):
            if not line.strip() or line.startswith('#'):
                continue
            parts = line.rstrip('\n').split('\t')
            if len(parts) != 3 or parts[1] not in KINDS:
                sys.exit(f'eval-folds.py: {path}:{n}: want rule<TAB>kind<TAB>input')
            origins[parts[0]][parts[1]].add(parts[2])
    return origins


def read_cases(folders, kind):
    """The cases of KIND.jsonl in each folder that has one, in the order given; multi-line inputs,
    which the scorer skips, are left out."""
    cases = []
    for folder in folders:
        path = os.path.join(folder, kind + '.jsonl')
        if os.path.exists(path):
            with open(path, encoding='utf-8') as f:
                cases += [json.loads(line) for line in f if line.strip()]
    return [c for c in cases if '\n' not in c['input'] and '\r' not in c['input']]


def share(flags, folds, which):
    picked = [f for f, k in zip(flags, folds) if f is not None and k in which]
    return (sum(picked), len(picked))


def ratio(pair):
    return pair[0] / pair[1] if pair[1] else 0.0


def report_kind(scorer, kind, cases, args, origins):
    folds = [fold_of(c['input']) for c in cases]
    new = exact_flags(scorer, kind, cases, args.lx)
    result = {'kind': kind, 'cases': len(cases),
              'dev': share(new, folds, range(FOLDS)),
              'folds': [share(new, folds, {k}) for k in range(FOLDS)]}
    if args.base:
        old = exact_flags(scorer, kind, cases, args.base)
        result['base_dev'] = share(old, folds, range(FOLDS))
        prompted = set()
        rules = {}
        for rule, by_kind in (origins or {}).items():
            inputs = by_kind.get(kind, set())
            own = {fold_of(i) for i in inputs}
            prompted |= own
            rules[rule] = sorted(own)
        # Each fold with the change unless the fold prompted a rule of it.
        cv = [o if folds[i] in prompted else n for i, (n, o) in enumerate(zip(new, old))]
        result['cv'] = share(cv, folds, range(FOLDS))
        result['base_cv'] = result['base_dev']
        others = [k for k in range(FOLDS) if k not in prompted]
        result['held_out_effect'] = {
            'folds': others,
            'base': share(old, folds, set(others)),
            'new': share(new, folds, set(others))}
        result['rule_folds'] = rules
    return result


def print_result(r):
    def pct(pair):
        return f'{100 * ratio(pair):5.1f}% ({pair[0]}/{pair[1]})'
    print(f"{r['kind']}: {r['cases']} cases")
    print(f"  dev exact-all      {pct(r['dev'])}")
    print('  per fold           ' + '  '.join(f'{100 * ratio(p):5.1f}%' for p in r['folds']))
    if 'base_dev' in r:
        print(f"  base dev           {pct(r['base_dev'])}")
        print(f"  cross-validated    {pct(r['cv'])}")
        e = r['held_out_effect']
        print(f"  folds {e['folds']} (no rule prompted there): {pct(e['base'])} -> {pct(e['new'])}")
        for rule, own in sorted(r['rule_folds'].items()):
            if own:
                print(f'    {rule}: prompted in fold(s) {own}')


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--scorer', required=True, help="the scorer (score.py) beside the samples")
    ap.add_argument('--lx', required=True, help='the lx to measure')
    ap.add_argument('--base', help='an lx without the change, to measure the change fold by fold')
    ap.add_argument('--origins', help='TSV of rule, kind, input: the lines that prompted each rule')
    ap.add_argument('--data', action='append',
                    help="folder of KIND.jsonl, may be repeated (default: the scorer's folder)")
    ap.add_argument('--kind', action='append', choices=KINDS, help='kinds to measure (default: all)')
    ap.add_argument('--json', action='store_true', help='print one JSON object per kind')
    args = ap.parse_args()
    scorer = load_scorer(args.scorer)
    folders = args.data or [os.path.dirname(os.path.abspath(args.scorer))]
    origins = read_origins(args.origins) if args.origins else None
    for kind in args.kind or KINDS:
        cases = read_cases(folders, kind)
        if not cases:
            continue
        r = report_kind(scorer, kind, cases, args, origins)
        if args.json:
            print(json.dumps(r))
        else:
            print_result(r)


if __name__ == '__main__':
    main()
