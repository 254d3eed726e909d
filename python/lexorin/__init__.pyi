from os import PathLike
from typing import Iterable, Literal, Optional, Union

from ._lexorin import (AddressResult as AddressResult, CanadianCityResult as CanadianCityResult,
                       CaseResult as CaseResult, CityResult as CityResult,
                       DictionaryError as DictionaryError, NameRecord as NameRecord,
                       NameResult as NameResult, Core)

__version__: str
DEFAULT_DICTIONARY: str
KINDS: dict[str, str]

Kind = Literal["name", "address", "city", "cancity", "case"]
Result = Union[NameResult, AddressResult, CityResult, CanadianCityResult, CaseResult]

class Parser(Core):
    def __init__(self, dictionary: Union[str, PathLike[str], None] = ...,
                 rules: Literal["extended", "strict"] = ..., *,
                 order: Literal["natural", "reverse", "detect"] = ..., firms: bool = ...,
                 compound_names: bool = ..., compound_initials: bool = ...,
                 no_gender_by_prefix: bool = ..., comma_reverse: bool = ...,
                 all_names: bool = ...,
                 salutation_primary: Literal["prefix-last", "first", "fullname", "text"] = ...,
                 salutation_secondary: Literal["prefix-last", "first", "fullname", "text"] = ...,
                 salutation_error: Literal["fullname", "text"] = ...,
                 salutation_prefix: str = ..., salutation_suffix: str = ...,
                 salutation_text: str = ..., no_house_right_justify: bool = ...,
                 house_leading_zeros: bool = ..., no_std_suffix: bool = ...,
                 no_std_street: bool = ..., no_house_suffix_to_unit: bool = ...,
                 unit_right_justify: bool = ..., unit_filter_special: bool = ...,
                 check_hyphen: bool = ..., long_match_code: bool = ..., complex: bool = ...,
                 walk_odd_even: bool = ..., trim: bool = ..., no_last_names: bool = ...,
                 states: bool = ..., preset: str = ...,
                 allow_damaged: bool = ...) -> None: ...
    def parse(self, kind: Kind, text: str, *, explain: bool = ...) -> Result: ...
    def parse_many(self, kind: Kind, texts: Iterable[object], *,
                   explain: bool = ...) -> list[Result]: ...
