from typing import Optional

import pandas as pd

from . import Kind, Parser

def columns(kind: Kind, all_names: bool = ...) -> list[str]: ...
def empty(kind: Kind, all_names: bool = ..., prefix: str = ...) -> pd.DataFrame: ...
def parse(series: pd.Series, kind: Kind, *, parser: Optional[Parser] = ...,
          dictionary: Optional[str] = ..., rules: str = ..., prefix: str = ...,
          **options: object) -> pd.DataFrame: ...
