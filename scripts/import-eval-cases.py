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
def up(word):
    """A word as the tables hold it: upper case, no periods."""
    return word.upper().replace('.', '')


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


def rspec_name_splitter(text, path):
    """rspec: the line comes from .new("..."), name.name = "..." or let(:full_name) { "..." }; the expects
    after it, up to the next line, assert its parts."""
    fields = {'salutation': 'prefix', 'first_name': 'first', 'middle_name': 'middle', 'last_name': 'last',
              'suffix': 'suffixes'}
    current, asserted = None, {}

    def flush():
        if current and asserted:
            yield 'names', {'input': current, 'expect': person_fields(asserted)}
    for line in text.splitlines():
        m = (re.search(r'\.new\((' + STRING + r')', line) or re.search(r'\.name = (' + STRING + r')\s*$', line)
             or re.search(r'let\(:full_name\)\s*\{\s*(' + STRING + r')', line))
        if m or re.search(r'\.new\s*$|\.name = nil', line):    # a new line, or none at all
            yield from flush()
            current, asserted = (js_string(m.group(1)).strip() or None) if m else None, {}
            continue
        m = re.search(r'expect\(\w+\.(\w+)\)\.to eq\((' + STRING + r')\)', line)
        if m and m.group(1) in fields:
            asserted[fields[m.group(1)]] = js_string(m.group(2))
    yield from flush()


def person_fields(asserted):
    """Only the fields a source asserts; a suffix field asserts both of ours."""
    out = {k: v for k, v in asserted.items() if k != 'suffixes'}
    if 'suffixes' in asserted:
        out['suffix'], out['prof'] = split_suffixes(asserted['suffixes'])
    return out


def testthat_names(text, path):
    """R testthat: parse_names("...") then result["field"] == "value", or name <- "..." then
    field(name) == "value" / is.na(field(name)), up to the first setter."""
    fields = {'salutation': 'prefix', 'first_name': 'first', 'middle_name': 'middle', 'last_name': 'last',
              'suffix': 'suffixes'}
    for block in re.split(r'\ntest_that\(', text)[1:]:
        m = re.search(r'parse_names\((' + STRING + r')\)', block) or re.search(r'\bname <- (' + STRING + ')', block)
        if not m:
            continue
        asserted = {}
        for line in block[m.end():].splitlines():
            if re.search(r'\(name\) <-', line):
                break
            a = (re.search(r'result\["(\w+)"\] == (' + STRING + ')', line)
                 or re.search(r'(\w+)\(name\) == (' + STRING + ')', line))
            if a and a.group(1) in fields:
                asserted[fields[a.group(1)]] = js_string(a.group(2))
            a = re.search(r'is\.na\((\w+)\(name\)\)', line)
            if a and a.group(1) in fields:
                asserted[fields[a.group(1)]] = ''
        if asserted:
            yield 'names', {'input': js_string(m.group(1)), 'test': block.split(',')[0].strip('"'),
                            'expect': person_fields(asserted)}


def go_hispanic_names(text, path):
    """Go rows {"input", first, middle, last (paternal), maiden (maternal)}: both surnames are the last name."""
    for m in re.finditer(r'\{(' + STRING + r'),\s*(' + STRING + r'),\s*(' + STRING + r'),\s*(' + STRING + r'),\s*('
                         + STRING + r')\}', text):
        full, first, middle, last, maiden = (js_string(g) for g in m.groups())
        yield 'names', {'input': full, 'expect': {'first': first, 'middle': middle,
                                                  'last': (last + ' ' + maiden).strip()}}


# Street lines of a standardising parser: the fixture gives the parts it returns for a whole address
# (street, city, state, ZIP in one string). The street line is the text before the city, the last line
# the text from the city on; a part whose value does not stand in the line as written (a corrected
# spelling, a street type that comes before the name) cannot be a raw-token label and is left out.
def fixture_cases(suffixes, directions, states, fips):
    def tokens(text):
        return re.findall(r'[^\s,#]+|#', text)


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


JOINT_LINES = ['Mr. and Mrs. Jimmy Flanders', 'Mr. & Mrs. Jimmy Flanders', 'Mr. & Mrs. Jimmy and Beth Flanders',
               'Janet and Tom Smith', 'Mr. & Mrs. Stoll', 'Mr. & Mrs. Jimmy Smith and Beth Flanders',
               'Bedard, Sheryl A. & Louis J. Jr.', 'Smith, Mr. & Mrs. Jim', 'Smith, Mr. & Mrs. Jim & Janet']
SEVERAL_UNITS = dict.fromkeys(
    ['3828 23rd St Apt 511S A', '100 Spring ST Apt UNIT Charles', '201 Waller St Apt 303 PH L',
     '1359 Pine St Apt 3RD FL R', '3828 23rd St Apt 1 PH'],
    'several unit designators in one line; the source keeps one of them')


def pytest_address_parts(suffixes, directions, states):
    """pytest: address = Address("...") then assert address.field == "..." (or is None). A part the
    test leaves unasserted is read from the line only where one direction word is left over in the
    place of a direction; a line with any other word that no asserted part accounts for is left out."""
    names = {'address_number': 'house', 'address_number_suffix': 'house_suffix', 'prefix_direction': 'predir',
             'street_name': 'street', 'street_type': 'suffix', 'street_direction': 'postdir',
             'unit_type': 'unit_type', 'unit_id': 'unit', 'po_box': 'box', 'city': 'city', 'state': 'state'}


    def street(line, a):
        words = re.findall(r'[^\s,#]+', line)
        used = [False] * len(words)
        e = dict.fromkeys(STREET_KEYS)

        def take(value, start=0):
            want = [up(w) for w in value.split()]
            for i in range(start, len(words) - len(want) + 1):
                if not any(used[i:i + len(want)]) and [up(w) for w in words[i:i + len(want)]] == want:
                    for j in range(i, i + len(want)):
                        used[j] = True
                    return i + len(want)
            return -1
        if a.get('box'):
            if take(a['box']) < 0:
                return None, 'box not as written'
            e['box_type'], e['box'] = 'PO Box', a['box']
            rest = [w for w, u in zip(words, used) if not u]
            if [up(w) for w in rest] not in (['PO', 'BOX'], ['BOX']):
                return None, 'words the asserted parts leave out'
            return e, None
        if not a.get('house'):
            return None, 'house number not asserted'
        if take(a['house']) != 1:
            return None, 'house number not as written'
        e['house'] = a['house'] + (' ' + a['house_suffix'] if a.get('house_suffix') else '')
        if a.get('house_suffix') and take(a['house_suffix']) < 0:
            return None, 'house number not as written'
        if not a.get('street'):
            return None, 'no street name'
        end = take(a['street'], 1)
        if end < 0:
            return None, 'street name corrected by the source'
        begin = end - len(a['street'].split())
        for key, pos in (('suffix', end), ('postdir', end + (1 if a.get('suffix') else 0))):
            if a.get(key):
                table = suffixes if key == 'suffix' else directions
                if pos >= len(words) or used[pos] or table.get(up(words[pos])) != a[key]:
                    return None, f'{key} not as written'
                used[pos] = True
                e[key] = a[key]
        if a.get('predir'):
            if begin < 1 or used[begin - 1] or directions.get(up(words[begin - 1])) != a['predir']:
                return None, 'direction not as written'
            used[begin - 1] = True
            e['predir'] = a['predir']
        if a.get('unit'):
            unit = a['unit'].lstrip('# ')
            if take(unit) < 0:
                return None, 'unit value not as written'
            e['unit'] = unit
            e['unit_type'] = a.get('unit_type') or '#'
            if a.get('unit_type'):
                take(a['unit_type'])
        e['street'] = a['street']
        for i, w in enumerate(words):
            if used[i]:
                continue
            d = directions.get(up(w))
            if d and 'predir' not in a and i == begin - 1 and not e['predir']:
                e['predir'] = d
            elif d and 'postdir' not in a and not e['postdir'] and all(used[i - 1:i]) and i >= end:
                e['postdir'] = d
            else:
                return None, 'words the asserted parts leave out'
        return e, None

    def extract(text, path):
        blocks = re.split(r'\n\s*address = Address\(', text)[1:]
        for block in blocks:
            m = re.match(r'(' + STRING + r')\)', block)
            if not m:       # a variable, not a line
                continue
            full = js_string(m.group(1))
            a = {}
            for line in block[m.end():].splitlines()[1:]:
                if re.match(r'\s*(def |class )', line):
                    break
                f = re.match(r'\s*assert address\.(\w+) (?:== (' + STRING + r')|is None)', line)
                if f and f.group(1) in names:
                    a[names[f.group(1)]] = js_string(f.group(2)) if f.group(2) else None
            if not a:
                continue
            line, last = full, None
            if a.get('city'):
                at = full.upper().find(', ' + a['city'].upper())
                if at < 0:
                    yield 'skip', {'input': full, 'why': 'city not as written'}
                    continue
                line, last = full[:at], full[at + 2:]
            e, why = street(line, a)
            if e:
                yield 'street', dict({'input': line.strip() if last else line, 'expect': e},
                                     **({'full': full} if last else {}))
            else:
                yield 'skip', {'input': full, 'why': why}
            if last:
                state_text = last[len(a['city']):].strip(' ,')
                abbr = states.get(up(state_text)) if state_text else None
                if state_text and not abbr:
                    yield 'skip', {'input': full, 'why': 'last line: state not as written'}
                    continue
                yield 'lastline', {'input': last, 'full': full,
                                   'expect': {'city': a['city'], 'state': state_text or None, 'state_abbr': abbr,
                                              'state_fips': None, 'zip': None, 'zip4': None}}
        table = re.search(r'def test_parses_po_boxes.*?tests = \[(.*?)\n\s*\]', text, re.S)
        for row in re.finditer(r'\[(' + STRING + r'), (' + STRING + r'), (' + STRING + r')\]', table.group(1)):
            full, box = js_string(row.group(1)), js_string(row.group(2))
            e, why = street(full, {'box': box})
            if e:
                yield 'street', {'input': full, 'expect': e}
    return extract


def pytest_parse_address(suffixes, directions, states):
    """pytest.mark.parametrize("input,expected", [(text, {part: value})]) before test_parse_address:
    the street line is the text from the house number to the city, the last line the text from
    the city through the ZIP code. This source keeps a leading direction inside the street name
    and a leading street type apart from it; such lines are left out, as are lines with a PO box,
    a mail stop or a second line that is no unit."""

    def extract(text, path):
        tree = ast.parse(text)
        for fn in tree.body:
            if not (isinstance(fn, ast.FunctionDef) and fn.name == 'test_parse_address'):
                continue
            rows = ast.literal_eval(fn.decorator_list[0].args[1])
            for full, want in rows:
                if want:
                    yield from last_line(full, want)
                    yield from street_line(full, want)

    def last_line(full, want):
        city, zip_ = want.get('city'), want.get('postal_code')
        at = full.upper().rfind(city.upper()) if city else -1
        if at < 0 or not zip_ or not want.get('region1'):
            return
        last = full[at:]
        end = last.find(zip_)
        if end < 0:
            return
        last = last[:end + len(zip_)]
        state = last[len(city):end].strip(' ,')
        zip5, _, zip4 = zip_.partition('-')
        if states.get(up(state)):
            yield 'lastline', {'input': last, 'full': full,
                               'expect': {'city': city, 'state': state, 'state_abbr': states[up(state)],
                                          'state_fips': None, 'zip': zip5, 'zip4': zip4 or None}}

    def street_line(full, want):
        name = want.get('street_name') or want.get('typeless_street_name') or ''
        city = want.get('city')
        start = full.find(want['street_number'] + ' ')
        at = full.upper().rfind(city.upper()) if city else -1
        why = None
        if want.get('po_box') or want.get('mail_stop'):
            why = 'a PO box or mail stop beside the street'
        elif directions.get(up(name.split()[0])):
            why = 'a leading direction kept inside the street name'
        elif start < 0 or at < 0:
            why = 'house number or city not as written'
        if why:
            yield 'skip', {'input': full, 'why': why}
            return
        line = full[start:at].rstrip(' ,\n-')
        type_, unit = want.get('street_type'), want.get('occupancy')
        e = dict.fromkeys(STREET_KEYS)
        e['house'], e['street'], e['postdir'] = want['street_number'], name, want.get('post_direction')
        if type_:
            if line.upper().find(up(type_)) < line.upper().find(name.upper()):
                yield 'skip', {'input': full, 'why': 'street type before the name'}
                return
            e['suffix'] = type_
        if unit:
            m = re.match(r'(#|[A-Za-z.]+)\s*(\S+)$', unit)
            e['unit_type'], e['unit'] = m.group(1), m.group(2)
        elif want.get('line2'):
            yield 'skip', {'input': full, 'why': 'a second line that the source does not call a unit'}
            return
        if '\n' in line:
            yield 'skip', {'input': full, 'why': 'street part over more than one line'}
            return
        yield 'street', {'input': line, 'expect': e, 'full': full}
    return extract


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
        Source('hoenth/name_splitter', '2b0a8df96f0ba3ceb5430a97a20ff4b040745148', 'MIT',
               ['spec/name_splitter_spec.rb'], rspec_name_splitter,
               skip={**dict.fromkeys(JOINT_LINES, 'two people: the source keeps both in one first name or title'),
                     'Smith,Jim': 'asserted as a known failure under the default options'},
               convention={'Mary Catherine': 'two given names with no surname',
                           'Mary Beth': 'two given names with no surname'}),
        Source('Ironholds/humaniformat', '41efc9a30cc355e2fb0b1c9e3918885dd61490a0', 'MIT',
               ['tests/testthat/test_parser.R', 'tests/testthat/test_getset.R'], testthat_names,
               convention={'G.R.Dobbs': 'initials run into a surname kept as one first name'}),
        Source('jecolon/parsename', '305653d05f194cd17aac31453e0aaba8d9c00bf0', 'BSD-2-Clause',
               ['parse_test.go'], go_hispanic_names,
               convention={'MARIA DEL CARMEN COSTA': 'the second given name (del Carmen) taken as a surname',
                           'María de los Angeles Merced':
                               'the second given name (de los Angeles) taken as a surname'}),
        Source('agrc/sweeper', '5ecd2a89822ffa2dc4eef44773bc6474d54c5a4d', 'MIT',
               ['tests/test_address_parser.py'], pytest_address_parts(suffixes, directions, states)),
        Source('argyle-engineering/pyap', 'eba97cfd42bcacb2f334b8d6f2de22715ff9adf5', 'MIT',
               ['tests/test_parser.py'], pytest_parse_address(suffixes, directions, states)),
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


# The public suites the development samples were drawn from; a hidden held-out half comes from them
# too. A line of ours that one of their test files also holds is dropped, so that tuning on these
# lines cannot flatter the held-out score.
DEV_SOURCES = ['derek73/python-nameparser', 'datamade/probablepeople', 'theiconic/name-parser',
               'RateGravity/parse-full-name', 'gitpan/Lingua-EN-NameParse', 'ralyodio/humanparser',
               'emgee3/namecase', 'barbie/lingua-en-namecase', 'datamade/usaddress', 'hassansin/parse-address',
               'moneals/addresser', 'DamonOehlman/addressit', 'openvenues/libpostal']


def dev_source_text(folder):
    """The test files of each development source (paths naming a test, spec or training set) at
    the clone's HEAD, as one text; a source without a clone in the folder is reported."""
    parts, missing = [], []
    for repository in DEV_SOURCES:
        owner, name = repository.split('/')
        d = next((c for c in (os.path.join(folder, f'{owner}+{name}'), os.path.join(folder, owner, name))
                  if os.path.isdir(c)), None)
        if not d:
            missing.append(repository)
            continue
        listing = subprocess.run(['git', '-C', d, 'ls-tree', '-r', '-l', 'HEAD'], capture_output=True,
                                 text=True, check=True).stdout
        wanted = [line.split('\t', 1)[1] for line in listing.splitlines()
                  if re.search(r'(^|/)(tests?|spec|t|training|measure_performance)(/|$)|test',
                               line.split('\t', 1)[1], re.I)
                  and line.split()[3].isdigit() and int(line.split()[3]) < 20_000_000]
        batch = subprocess.run(['git', '-C', d, 'cat-file', '--batch'], capture_output=True,
                               input=''.join(f'HEAD:{w}\n' for w in wanted).encode(), check=True).stdout
        parts.append(batch.decode('utf-8', 'replace'))
    return '\n'.join(parts), missing


def in_text(text, line):
    """Whether the line stands in the text as a whole string (between quotes or XML tags)."""
    return re.search(r'(?<=["\'>])' + re.escape(line) + r'(?=["\'<])', text) is not None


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
    dev_text = ''
    if args.dev_sources:
        dev_text, missing = dev_source_text(args.dev_sources)
        if missing:
            sys.exit('import-eval-cases.py: no clone in --dev-sources of ' + ', '.join(missing))
    managed = {s.repository for s in sources({}, {}, {}, {})}
    hand = set()        # lines converted by hand, which the files keep
    for kind in KINDS:
        path = os.path.join(args.out, kind + '.jsonl')
        if os.path.exists(path):
            with open(path, encoding='utf-8') as f:
                rows = [json.loads(line) for line in f if line.strip()]
            hand |= {(kind, squash(r['input'])) for r in rows if r.get('repository') not in managed}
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
                if key in hand:
                    report.append(f'  dropped {text_in!r}: already a line converted by hand')
                    continue
                if dev_text and in_text(dev_text, text_in):
                    report.append(f'  dropped {text_in!r}: a development source\'s suite holds it')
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
    ap.add_argument('--dev-sources', help='folder of clones of the suites the development samples come from '
                    '(DEV_SOURCES); a line that one of their test files holds is dropped')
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
