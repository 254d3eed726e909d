from typing import Optional

import dask.dataframe as dd

from . import Kind

def parse(ddf: dd.DataFrame, column: str, kind: Kind, *, dictionary: Optional[str] = ...,
          rules: str = ..., prefix: str = ..., explain: bool = ...,
          **options: object) -> dd.DataFrame: ...
