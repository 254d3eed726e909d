from typing import Optional

import pandas as pd

from . import Kind, Parser

def columns(kind: Kind, all_names: bool = ..., explain: bool = ...) -> list[str]: ...
def empty(kind: Kind, all_names: bool = ..., prefix: str = ...,
          explain: bool = ...) -> pd.DataFrame: ...
def parse(series: pd.Series, kind: Kind, *, parser: Optional[Parser] = ...,
          dictionary: Optional[str] = ..., rules: str = ..., prefix: str = ...,
          explain: bool = ..., **options: object) -> pd.DataFrame: ...
