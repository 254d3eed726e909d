"""Lexorin's parsers for North-American name and address lines, from Python.

    import lexorin

    p = lexorin.Parser(order="detect", firms=True)
    p.name("Mr John Q Smith Jr").names[0].last       # 'SMITH'
    p.address("123 N Main St Apt 4").unit_value      # '4'
    [r.zip for r in p.cities(["NEW YORK NY 10118"])]  # ['10118']

A Parser owns its own five parsers over one dictionary (the default dictionary
shipped with the package unless one is given). Options are keyword arguments
named as lx's flags, with lx's defaults; rules="extended" (the default) or
"strict". Results are plain records with the field names of lx's output.
"""
import os

from . import _lexorin
from ._lexorin import (AddressResult, CanadianCityResult, CaseResult, CityResult,
                       DictionaryError, NameRecord, NameResult)

__all__ = ["Parser", "DictionaryError", "NameRecord", "NameResult", "AddressResult",
           "CityResult", "CanadianCityResult", "CaseResult", "DEFAULT_DICTIONARY", "KINDS"]
__version__ = "0.1.0"

#: The default dictionary, shipped inside the package.
DEFAULT_DICTIONARY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "default.dct")

#: lx's command for each kind of line, and the Parser method that parses many of them.
KINDS = {"name": "names", "address": "addresses", "city": "cities",
         "cancity": "canadian_cities", "case": "cases"}


def _as_dict(self):
    """The fields by name, as lx writes them (a name result's names as dicts too, and its
    trace when it was explained)."""
    fields = {field: [name.as_dict() for name in value] if field == "names" else value
              for field, value in zip(self.__match_args__, self)}
    trace = getattr(self, "trace", None)
    if trace is not None:
        fields["trace"] = trace
    return fields


for _type in (NameRecord, NameResult, AddressResult, CityResult, CanadianCityResult, CaseResult):
    _type.as_dict = _as_dict
    _type.__module__ = __name__
del _type


class Parser(_lexorin.Core):
    """The five parsers of Lexorin over one dictionary, with one set of options.

    Parser(dictionary=None, rules="extended", **options)

    dictionary: a dictionary file (``lx dict build`` makes one); None for the default one.
    rules: "extended" (the rules that parse real lists better, as lx applies them) or
    "strict" (only the library's strict rules, as ``lx --strict``).
    options: lx's flags as keywords, "-" written "_": order="detect", firms=True,
    salutation_prefix="DEAR", trim=True, ... Unknown names raise TypeError, bad values
    ValueError; a missing or invalid dictionary raises DictionaryError.

    Single calls (name, address, city, canadian_city, case) take a str and raise TypeError
    for anything else. Batch calls (names, addresses, cities, canadian_cities, cases) take
    any iterable, parse with Python's lock released and return a list; an item that is no
    str gives an empty result whose flags hold "not_text". name and names take
    explain=True: each NameResult's trace then lists every word of the cleaned line with
    the dictionary look-up that matched it and the field, name and rule that placed it,
    as ``lx name --explain`` writes it (None without explain).

    A Parser may be shared between threads: its calls are serialised (use one per thread
    to parse in parallel). It pickles by its dictionary and options, so it can travel to
    other processes; the default dictionary is then the one installed there.
    """

    def __init__(self, dictionary=None, rules="extended", **options):
        if not isinstance(rules, str):
            raise ValueError(f"rules must be 'extended' or 'strict', not {rules!r}")
        self._given_dictionary = None if dictionary is None else os.fspath(dictionary)
        path = DEFAULT_DICTIONARY if dictionary is None else self._given_dictionary
        super().__init__(path, rules, options)

    def parse(self, kind, text, *, explain=False):
        """One line of a kind named as lx's commands: "name", "address", "city", ...
        explain=True (names only; ValueError for another kind): the result's trace holds
        each word's look-up and placing."""
        if explain:
            _lexorin.check_explain(kind)
            return getattr(self, _ONE[kind])(text, explain=True)
        return getattr(self, _ONE[kind])(text)

    def parse_many(self, kind, texts, *, explain=False):
        """Many lines of a kind named as lx's commands; a list of results. explain as for
        parse."""
        if explain:
            _lexorin.check_explain(kind)
            return getattr(self, KINDS[kind])(texts, explain=True)
        return getattr(self, KINDS[kind])(texts)

    def __reduce__(self):
        return (_restore, (self._given_dictionary, self.rules, self.options))

    def __repr__(self):
        args = [] if self._given_dictionary is None else [repr(self._given_dictionary)]
        if self.rules != "extended":
            args.append(f"rules={self.rules!r}")
        args += [f"{k}={v!r}" for k, v in self.options.items()]
        return f"lexorin.Parser({', '.join(args)})"


_ONE = {"name": "name", "address": "address", "city": "city", "cancity": "canadian_city",
        "case": "case"}


def _restore(dictionary, rules, options):
    return Parser(dictionary, rules, **options)
