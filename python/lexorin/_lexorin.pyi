from typing import Iterable, Optional, TypedDict

class DictionaryError(Exception): ...

class NameRecord(tuple[str, ...]):
    prefix: str
    first: str
    middle: str
    last: str
    suffix: str
    prof_title: str
    care_of: str
    gender: str
    gender_level: int
    result: str
    full_name: str
    salutation: str
    nickname: str
    def as_dict(self) -> dict[str, object]: ...

# One word of a name line's trace (explain=True), as lx name --explain writes it.
class TraceWord(TypedDict):
    word: str
    contexts: list[int]
    key: str
    phrase: str
    field: str
    name: int
    rule: str

class NameResult(tuple[object, ...]):
    names: tuple[NameRecord, ...]
    name_count: int
    compound_salutation: str
    flags: tuple[str, ...]
    # Not an item of the tuple: None unless parsed with explain=True.
    trace: Optional[list[TraceWord]]
    def as_dict(self) -> dict[str, object]: ...

class AddressResult(tuple[str, ...]):
    house_prefix: str
    house_number: str
    house_suffix: str
    fraction: str
    pre_dir: str
    street_name: str
    street_suffix: str
    post_dir: str
    unit_designator: str
    unit_value: str
    box: str
    route: str
    odd_even: str
    match_code: str
    walk_key: str
    flags: tuple[str, ...]
    def as_dict(self) -> dict[str, object]: ...

class CityResult(tuple[object, ...]):
    city: str
    state_abbr: str
    state_name: str
    zip: str
    zip4: str
    scf: str
    fips: str
    zip_ok: bool
    flags: tuple[str, ...]
    def as_dict(self) -> dict[str, object]: ...

class CanadianCityResult(tuple[str, ...]):
    city: str
    prov_abbr: str
    prov_name: str
    postal_code: str
    flags: tuple[str, ...]
    def as_dict(self) -> dict[str, object]: ...

class CaseResult(tuple[str, ...]):
    cased: str
    flags: tuple[str, ...]
    def as_dict(self) -> dict[str, object]: ...

# (name, kind, "flag" | "choice" | "text" | "char", choices, default, help)
OPTIONS: list[tuple[str, str, str, tuple[str, ...], object, str]]
# name -> (kind, help, {option: value})
PRESETS: dict[str, tuple[str, str, dict[str, object]]]
NAME_FIELDS: tuple[str, ...]
TRACE_MEMBERS: tuple[str, ...]
EXPLAIN_KINDS: tuple[str, ...]

def columns(kind: str, all_names: bool = False, explain: bool = False) -> list[str]: ...
def check_explain(kind: str, explain: bool = True) -> None: ...
def end_on_signals() -> None: ...
def run(kind: str, dictionary: str, rules: str, options: dict[str, object],
        run: dict[str, object]) -> int: ...

def check_options(rules: str, options: dict[str, object]) -> None: ...

class Core:
    def __init__(self, dictionary: str, rules: str, options: dict[str, object]) -> None: ...
    @property
    def dictionary(self) -> str: ...
    @property
    def rules(self) -> str: ...
    @property
    def options(self) -> dict[str, object]: ...
    def name(self, text: str, *, explain: bool = ...) -> NameResult: ...
    def address(self, text: str) -> AddressResult: ...
    def city(self, text: str) -> CityResult: ...
    def canadian_city(self, text: str) -> CanadianCityResult: ...
    def case(self, text: str) -> CaseResult: ...
    def names(self, texts: Iterable[object], *, explain: bool = ...) -> list[NameResult]: ...
    def addresses(self, texts: Iterable[object]) -> list[AddressResult]: ...
    def cities(self, texts: Iterable[object]) -> list[CityResult]: ...
    def canadian_cities(self, texts: Iterable[object]) -> list[CanadianCityResult]: ...
    def cases(self, texts: Iterable[object]) -> list[CaseResult]: ...
