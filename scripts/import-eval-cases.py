#!/usr/bin/env python3
"""Rebuild the labelled lines in tests/eval from other parsers' public test files.

    python3 scripts/import-eval-cases.py --sources DIR --dev DIR [--out tests/eval] [--check]

--sources holds one git clone per source repository below, as DIR/owner+name or DIR/owner/name.
Every file is read at its pinned commit (git show COMMIT:FILE), so the output does not depend on
how fresh a clone is. Only the input and the parts its test asserts are taken, mapped onto the
fields of the accuracy samples (names, casing, street, lastline). Where a source's label follows
a convention of its own on an ambiguous input the case carries the tag "convention"; where the
label cannot be stated in our fields without changing it (the source corrects a spelling, moves a
street type, drops a word) the case is left out. Both lists are below, with the reason for each.

--dev names the folder of the development samples (KIND.jsonl, usps_tables.json): a case whose
input is already a development line is dropped, so the two sets never share a line, and the
street-type table there tells a suffix from a misspelling. Lines of repositories that are not
listed here (converted by hand) are kept as they are. --check only reports what would change.
"""

import argparse
import ast
import json
import os
import re
import subprocess
import sys
from dataclasses import dataclass, field

KINDS = ('names', 'casing', 'street', 'lastline')
GENERATIONS = {'JR', 'SR', 'II', 'III', 'IV', 'V', 'VI', 'VII', '2ND', '3RD', '4TH'}
STREET_KEYS = ('house', 'predir', 'street', 'suffix', 'postdir', 'unit_type', 'unit', 'box_type', 'box',
               'route_type', 'route')


@dataclass
class Source:
    repository: str
    commit: str
    licence: str
    files: list
    extract: object                 # (text, file) -> iterable of (kind, case)
    skip: dict = field(default_factory=dict)          # input -> why the case is left out
    convention: dict = field(default_factory=dict)    # input -> which choice of the source's it is


# ---- reading the sources -----------------------------------------------------------------
def git_show(sources_dir, repository, commit, path):
    owner, name = repository.split('/')
    for d in (os.path.join(sources_dir, f'{owner}+{name}'), os.path.join(sources_dir, owner, name)):
        if os.path.isdir(d):
            p = subprocess.run(['git', '-C', d, 'show', f'{commit}:{path}'], capture_output=True)
            if p.returncode == 0:
                return p.stdout.decode('utf-8')
            sys.exit(f'import-eval-cases.py: {repository}: {path} at {commit[:7]}: '
                     + p.stderr.decode('utf-8', 'replace').strip())
    sys.exit(f'import-eval-cases.py: no clone of {repository} in {sources_dir}')


def js_string(literal):
    """The value of a JavaScript, Ruby or C# string literal (quotes included)."""
    body = literal[1:-1]
    escapes = {'n': '\n', 't': '\t', 'r': '\r', '0': '\0'}
    return re.sub(r'\\(.)', lambda m: escapes.get(m.group(1), m.group(1)), body)


STRING = r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\''


def object_fields(body):
    """key: value pairs of a flat object literal; enum members (State.CA) give their member name."""
    out = {}
    for m in re.finditer(r'(\w+)\s*:\s*(' + STRING + r'|null|undefined|[\w.]+)', body):
        v = m.group(2)
        if v in ('null', 'undefined'):
            out[m.group(1)] = None
        elif v[0] in '"\'':
            out[m.group(1)] = js_string(v)
        else:
            out[m.group(1)] = v.rsplit('.', 1)[-1]
    return out


def test_name_before(text, pos):
    names = list(re.finditer(r'\b(?:test|it)\(\s*(' + STRING + ')', text[:pos]))
    return js_string(names[-1].group(1)) if names else None


# ---- mapping onto our fields ---------------------------------------------------------------
def split_suffixes(value):
    """A source's one suffix field into generational (suffix) and professional (prof) parts."""
    gen, prof = [], []
    for word in re.split(r'[,\s]+', value or ''):
        if word:
            (gen if word.replace('.', '').upper() in GENERATIONS else prof).append(word)
    return ' '.join(gen), ' '.join(prof)


def person(prefix='', first='', middle='', last='', suffixes='', given=None):
    suffix, prof = split_suffixes(suffixes)
    expect = {'prefix': prefix or '', 'first': first or '', 'middle': middle or '', 'last': last or '',
              'suffix': suffix, 'prof': prof}
    if given is not None:   # the source leaves the split of its given names open
        del expect['first'], expect['middle']
        expect['given'] = given
    return expect


# ---- one extractor per test-file style -----------------------------------------------------
def to_equal_names(fields):
    """expect(parseName("...")).toEqual({...}); fields maps the source's keys onto person()."""
    def extract(text, path):
        # expect(parseName("...")).toEqual or result = parseName("..."); expect(result).toEqual
        pat = re.compile(r'parseName\(\s*(' + STRING + r')\s*\)(?:\s*\)|;\s*expect\(\w+\))'
                         r'\s*\.toEqual\(\s*\{(.*?)\}\s*\)', re.S)
        for m in pat.finditer(text):
            got = object_fields(m.group(2))
            args = {}
            for key, ours in fields.items():
                if got.get(key):
                    args[ours] = (args[ours] + ' ' + got[key]).strip() if ours in args else got[key]
            if not any(args.values()):
                continue
            yield 'names', {'input': js_string(m.group(1)), 'test': test_name_before(text, m.start()),
                            'expect': person(**args)}
    return extract


def name_tools_split(text, path):
    """Doctests: >>> split("...") followed by (prefixes, given names, last name, suffixes)."""
    for m in re.finditer(r'>>> (?:name_tools\.)?split\((' + STRING + r')\)\s*\n\s*(\(.*?\))\n', text):
        prefix, given, last, suffixes = ast.literal_eval(m.group(2))
        words = given.split()
        expect = (person(prefix, given, '', last, suffixes) if len(words) <= 1
                  else person(prefix, last=last, suffixes=suffixes, given=given))
        yield 'names', {'input': js_string(m.group(1)), 'expect': expect}


def data_rows(text, path):
    """C# [DataRow(full, prefix, first, middle, last, suffix, isBusiness)]; one-argument rows are firms."""
    for line in text.splitlines():
        m = re.match(r'\s*\[DataRow\((.*)\)\s*\]\s*$', line)   # commented-out rows do not match
        if not m:
            continue
        args = [js_string(a) if a.startswith('"') else {'E': '', 'false': False, 'true': True, 'null': None}.get(a, a)
                for a in re.findall(r'"(?:[^"\\]|\\.)*"|\w+', m.group(1))]
        if len(args) == 7:
            full, prefix, first, middle, last, suffixes, firm = args
            yield 'names', {'input': full, 'expect': person(prefix, first, middle, last, suffixes), 'firm': firm}
        elif len(args) == 1 and args[0]:
            yield 'names', {'input': args[0], 'expect': {}, 'firm': True}


def ruby_capitalize(text, path):
    """assert_equal("Expected", CapitalizeNames.capitalize("input"[, options]))."""
    pat = re.compile(r'assert_equal\(\s*(' + STRING + r'),\s*CapitalizeNames\.capitalize\((' + STRING
                     + r')((?:,[^)]*)?)\)\)', re.S)
    for m in pat.finditer(text):
        opts = m.group(3).strip(', ').strip()
        if opts and opts != 'format: :fullname':   # the default
            continue
        yield 'casing', {'input': js_string(m.group(2)), 'expect': js_string(m.group(1))}


# Street lines of a standardising parser: the fixture gives the parts it returns for a whole address
# (street, city, state, ZIP in one string). The street line is the text before the city, the last line
# the text from the city on; a part whose value does not stand in the line as written (a corrected
# spelling, a street type that comes before the name) cannot be a raw-token label and is left out.
def fixture_cases(suffixes, directions, states, fips):
    def tokens(text):
        return re.findall(r'[^\s,#]+|#', text)

    def up(word):
        return word.upper().replace('.', '')

    def find_words(words, value, start=0):
        want = [up(w) for w in value.split()]
        for i in range(start, len(words) - len(want) + 1):
            if [up(w) for w in words[i:i + len(want)]] == want:
                return i
        return -1

    def street_case(line, f):
        if f.get('care') or f.get('pinType') or f.get('pinNum') or (f.get('facility') is not None) \
                or (f.get('facilityType') not in (None, 'PO')):
            return None, 'the line holds a care-of, mail-stop or military facility part'
        words = tokens(line)
        e = dict.fromkeys(STREET_KEYS)
        pos = 0
        if f.get('number'):
            joined = ''
            for i, w in enumerate(words):
                joined += up(w)
                if joined == up(f['number']).replace(' ', ''):
                    pos = i + 1
                    break
            else:
                return None, 'house number not as written'
            e['house'] = f['number']
        if f.get('streetType') == 'RR':
            at = find_words(words, 'RR ' + f['streetName'], pos)
            if at < 0:
                return None, 'rural route not as written'
            e['route_type'], e['route'] = 'RR', f['streetName']
        elif f.get('streetName'):
            at = find_words(words, f['streetName'], pos)
            if at < 0:
                return None, 'street name corrected by the source'
            predir = f.get('streetPreDir')
            if at != pos + (1 if predir else 0):
                return None, 'words between the number and the street name'
            if predir and directions.get(up(words[pos])) != predir:
                return None, 'direction not as written'
            after = at + len(f['streetName'].split())
            if f.get('streetType'):
                nxt = up(words[after]) if after < len(words) else ''
                if suffixes.get(nxt, nxt) != f['streetType']:
                    return None, 'street type before the name or not as written'
                e['suffix'] = f['streetType']
                after += 1
            if f.get('streetPostDir'):
                nxt = up(words[after]) if after < len(words) else ''
                if directions.get(nxt) != f['streetPostDir']:
                    return None, 'direction not as written'
            e['predir'], e['street'], e['postdir'] = predir, f['streetName'], f.get('streetPostDir')
        elif f.get('number') or f.get('streetType'):
            return None, 'no street name'
        if f.get('unitNum'):
            if up(f['unitNum']) not in up(line):
                return None, 'unit value not as written'
            if f.get('facilityType') == 'PO' or f.get('unitAbbr') == 'BOX':
                e['box_type'] = 'PO Box' if f.get('facilityType') == 'PO' else 'BOX'
                e['box'] = f['unitNum']
            else:
                e['unit_type'] = f.get('unitAbbr') or ('#' if '#' in line else None)
                e['unit'] = f['unitNum']
        if not any(e.values()):
            return None, 'no street part'
        return e, None

    def last_case(line, f):
        city, state, zip5, zip4 = f.get('city'), f.get('state'), f.get('zip'), f.get('zip4')
        if not city:
            return None, 'no city'
        rest = re.sub(r'^[\s,]+', '', line[len(city):])
        written = rest
        if zip5:
            m = re.search(re.escape(zip5) + (r'-?' + re.escape(zip4) if zip4 else '') + r'\s*$', rest)
            if not m:
                return None, 'ZIP code not as written'
            written = rest[:m.start()]
        written = written.strip(' ,\t')
        if states.get(up(written)) != state:
            return None, 'state not as written'
        return {'city': city, 'state': written or None, 'state_abbr': state, 'state_fips': fips.get(state),
                'zip': zip5, 'zip4': zip4}, None

    def extract(text, path):
        body = text[text.index('FIXTURES'):]
        pat = re.compile(r'^\s*(' + STRING + r')\s*:\s*\[?\{(.*?)\}', re.S | re.M)
        for m in pat.finditer(body):
            full = js_string(m.group(1))
            if full.startswith('* '):     # a fixture its own suite skips
                continue
            f = object_fields(m.group(2))
            city = f.get('city')
            at = -1
            if city:
                for c in re.finditer(re.escape(city), full, re.I):
                    at = c.start()     # the last mention of the city
            street_text = (full[:at] if at >= 0 else full).rstrip(' ,\t\n')
            last_text = full[at:].strip() if at >= 0 else ''
            if city and at < 0:
                yield 'skip', {'input': full, 'why': 'city not as written'}
                continue
            if '\n' in street_text or '\t' in street_text:
                yield 'skip', {'input': full, 'why': 'street part over more than one line'}
            elif street_text:
                e, why = street_case(street_text, f)
                if e:
                    case = {'input': street_text, 'expect': e}
                    if street_text != full:
                        case['full'] = full
                    yield 'street', case
                else:
                    yield 'skip', {'input': full, 'why': why}
            if last_text and '\n' not in last_text:
                e, why = last_case(last_text, f)
                if e:
                    case = {'input': last_text, 'expect': e}
                    if last_text != full:
                        case['full'] = full
                    yield 'lastline', case
                else:
                    yield 'skip', {'input': full, 'why': 'last line: ' + why}
    return extract


SEVERAL_UNITS = dict.fromkeys(
    ['3828 23rd St Apt 511S A', '100 Spring ST Apt UNIT Charles', '201 Waller St Apt 303 PH L',
     '1359 Pine St Apt 3RD FL R'], 'several unit designators in one line; the source keeps one of them')


# ---- the sources ---------------------------------------------------------------------------
def sources(suffixes, directions, states, fips):
    return [
        Source('hyperfocalHQ/person-name-parser', 'f36dadd723331434e18005099ff5a7de54005cfa', 'MIT',
               ['src/parser.test.ts'],
               to_equal_names({'prefix': 'prefix', 'firstName': 'first', 'middleName': 'middle',
                               'lastName': 'last', 'suffix': 'suffixes'}),
               convention={'A.B. Cooper': 'two initials kept as one first name',
                           'T. S. Eliot': 'two initials kept as one first name'}),
        Source('Braweria/parse-name', '292138d8953992ab2cae0e2580c1438a5477714f', 'MIT',
               ['test/full-name-parser.test.ts'],
               to_equal_names({'prefix': 'prefix', 'first': 'first', 'middle': 'middle', 'initials': 'middle',
                               'infix': 'last', 'last': 'last', 'suffix': 'suffixes'}),
               skip={'Königin Elizabeth Alexandra Mary Mountbatten-Windsor':
                     'the asserted parts lose the second middle name (Mary)'}),
        Source('openstates/name_tools', '4de9165a393e1b2b20d5c793163885750b1a0558', 'BSD-3-Clause',
               ['name_tools/split.py', 'README.rst'], name_tools_split,
               convention={'Michael "Mike" Stephens': 'the nickname is kept among the given names',
                           'Major Stephens': 'a rank-like first word is taken as the given name',
                           'Stephens, Major': 'a rank-like first word is taken as the given name'}),
        Source('GreenHornSoftware/GreenHorn.NameParser', '2083a8fe27fba9c0ba75a4c3e5502e98356cf128', 'MIT',
               ['GreenHorn.NameParser.Tests/NameParserTests.cs'], data_rows,
               skip={'Bussiness': 'a single placeholder word', 'BName Multi': 'placeholder words',
                     'BName +': 'placeholder words', 'BName $': 'placeholder words'}),
        Source('infiton/capitalize-names', '62d3423ba5c8efe70d8a97cdf0a9e49fabe698f7', 'MIT',
               ['test/test_capitalize_names.rb'], ruby_capitalize,
               convention={'macie': 'a lone word is cased as a surname (MacIe)',
                           'van buren': 'a leading particle is written small',
                           'macarthur macarthur': 'Mac is split in the last word only',
                           'macdonald-john johnson-macdonald': 'Mac is split in the last word only',
                           'jean-louis-deveau decote-macdonald-deveau': 'spellings from its own surname list'}),
        Source('universe/address-parser', '20f4ddc93c4f7e38683cae44d218226c72865017', 'MIT',
               ['test/residental.ts', 'test/ranges.ts', 'test/fractional.ts', 'test/grid.ts',
                'test/po-box.ts', 'test/rural-routes.ts', 'test/military.ts', 'test/highways.ts',
                'test/spanish.ts', 'test/personal-id.ts', 'test/care-of.ts', 'test/facilities.ts'],
               fixture_cases(suffixes, directions, states, fips),
               convention=SEVERAL_UNITS,
               skip={'1 LUMANAI BLDG': 'the asserted parts leave out a word (BLDG)'}),
    ]


# ---- assembling the files ------------------------------------------------------------------
def squash(text):
    return ' '.join(text.split())


def dev_inputs(dev_dir):
    seen = set()
    for kind in KINDS + ('canada',):
        path = os.path.join(dev_dir, kind + '.jsonl')
        if os.path.exists(path):
            with open(path, encoding='utf-8') as f:
                seen |= {(kind, squash(json.loads(line)['input'])) for line in f if line.strip()}
    return seen


def build(args):
    tables = json.load(open(os.path.join(args.dev, 'usps_tables.json'), encoding='utf-8'))
    suffixes = {k.replace('.', ''): v for k, v in tables['street_suffix'].items()}
    directions = tables['directional']
    states = {s['name'].upper(): s['abbr'] for s in tables['states']}
    states.update((s['abbr'], s['abbr']) for s in tables['states'])
    fips = {s['abbr']: s.get('fips') for s in tables['states']}
    dev = dev_inputs(args.dev)
    out = {k: [] for k in KINDS}
    seen = {}
    summary, report = [], []
    for src in sources(suffixes, directions, states, fips):
        counts = dict.fromkeys(KINDS, 0)
        for path in src.files:
            text = git_show(args.sources, src.repository, src.commit, path)
            for kind, case in src.extract(text, path):
                if kind == 'skip':
                    report.append(f'  left out {case["input"]!r}: {case["why"]}')
                    continue
                text_in = case['input']
                if text_in in src.skip:
                    report.append(f'  left out {text_in!r}: {src.skip[text_in]}')
                    continue
                key = (kind, squash(text_in))
                if key in dev:
                    report.append(f'  dropped {text_in!r}: already a development line')
                    continue
                test = case.pop('test', None)
                where = f'{src.repository}:{path}' + (f'#{test}' if test else '')
                if key in seen:
                    seen[key].setdefault('also_in', []).append(where)
                    continue
                row = {'input': text_in, 'source': where, 'repository': src.repository, 'commit': src.commit,
                       'file': path, 'licence': src.licence}
                row.update((k, v) for k, v in case.items() if k != 'input')
                if text_in in src.convention:
                    row['tags'] = ['convention']
                    row['note'] = src.convention[text_in]
                seen[key] = row
                out[kind].append(row)
                counts[kind] += 1
        summary.append(f'{src.repository}@{src.commit[:7]}: '
                       + ', '.join(f'{k} {n}' for k, n in counts.items() if n))
    return out, summary + report


def merge(path, rows, managed):
    """Our rows after the hand-converted lines of repositories this script does not manage."""
    kept = []
    if os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            kept = [line.rstrip('\n') for line in f
                    if line.strip() and json.loads(line).get('repository') not in managed]
    return '\n'.join(kept + [json.dumps(r, ensure_ascii=False) for r in rows]) + '\n'


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--sources', required=True, help='folder of git clones, owner+name or owner/name')
    ap.add_argument('--dev', required=True, help='folder of the development samples and usps_tables.json')
    ap.add_argument('--out', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'eval'))
    ap.add_argument('--check', action='store_true', help='report only; exit 1 when a file would change')
    ap.add_argument('-v', '--verbose', action='store_true', help='list every case left out and why')
    args = ap.parse_args()
    out, report = build(args)
    managed = {s.repository for s in sources({}, {}, {}, {})}
    changed = False
    for kind, rows in out.items():
        path = os.path.join(args.out, kind + '.jsonl')
        text = merge(path, rows, managed)
        old = open(path, encoding='utf-8').read() if os.path.exists(path) else None
        if text != old:
            changed = True
            if not args.check:
                with open(path, 'w', encoding='utf-8') as f:
                    f.write(text)
        print(f'{kind}: {text.count(chr(10))} lines' + (' (changed)' if text != old else ''))
    for line in report:
        if args.verbose or not line.startswith('  '):
            print(line)
    sys.exit(1 if args.check and changed else 0)


if __name__ == '__main__':
    main()
