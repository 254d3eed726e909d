"""The parsed columns of each kind as lx writes them, and a result as a row of them.

Shared by lexorin.pandas, lexorin.dask and the command line; needs no pandas.
"""

NAME_FIELDS = ("prefix", "first", "middle", "last", "suffix", "prof_title", "care_of", "gender",
               "gender_level", "result", "full_name", "salutation", "nickname")
FIELDS = {
    "address": ("house_prefix", "house_number", "house_suffix", "fraction", "pre_dir",
                "street_name", "street_suffix", "post_dir", "unit_designator", "unit_value",
                "box", "route", "odd_even", "match_code", "walk_key"),
    "city": ("city", "state_abbr", "state_name", "zip", "zip4", "scf", "fips", "zip_ok"),
    "cancity": ("city", "prov_abbr", "prov_name", "postal_code"),
    "case": ("cased",),
}
# What lx writes for a name the line does not have.
_NO_NAME = ("", "", "", "", "", "", "", "U", 9, "nrUnknown", "", "", "")


def columns(kind, all_names=False):
    """The parsed columns of a kind, in order, "flags" last."""
    if kind == "name":
        cols = list(NAME_FIELDS) + ["name_count", "compound_salutation"]
        if all_names:
            cols += [f"{f}_{n}" for n in range(2, 6) for f in NAME_FIELDS]
    elif kind in FIELDS:
        cols = list(FIELDS[kind])
    else:
        kinds = ", ".join(repr(k) for k in ("name", *FIELDS))
        raise ValueError(f"kind must be one of {kinds}, not {kind!r}")
    return cols + ["flags"]


def row(kind, result, all_names=False):
    """A result as a tuple in the order of columns(kind, all_names); flags a blank apart."""
    if kind != "name":
        return result[:-1] + (" ".join(result[-1]),)
    names = result.names
    values = names[0] + (result.name_count, result.compound_salutation)
    if all_names:
        for n in range(1, 5):
            values += names[n] if n < len(names) else _NO_NAME
    return values + (" ".join(result.flags),)
