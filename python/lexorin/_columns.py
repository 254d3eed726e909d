"""The parsed columns of each kind as lx writes them, and a result as a row of them.

The columns come from the front-end layer's table, as lx's do. Shared by lexorin.pandas,
lexorin.dask and the command line; needs no pandas.
"""
from ._lexorin import NAME_FIELDS, columns

__all__ = ["NAME_FIELDS", "columns", "row"]

# What lx writes for a name the line does not have.
_NO_NAME = ("", "", "", "", "", "", "", "U", 9, "nrUnknown", "", "", "")


def row(kind, result, all_names=False, explain=False):
    """A result as a tuple in the order of columns(kind, all_names, explain); flags a blank
    apart, then with explain the trace as it is (a list of dicts)."""
    if kind != "name":
        return result[:-1] + (" ".join(result[-1]),)
    names = result.names
    values = names[0] + (result.name_count, result.compound_salutation)
    if all_names:
        for n in range(1, 5):
            values += names[n] if n < len(names) else _NO_NAME
    values += (" ".join(result.flags),)
    return values + (result.trace,) if explain else values
