"""The labelled lines in tests/eval: each in the case format the scorer reads, each with its
provenance, and no line twice in one file."""

import json
import os
import re

import pytest

EVAL = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "eval")
NAME_FIELDS = {"prefix", "first", "middle", "last", "suffix", "prof", "nick", "given", "precursor"}
STREET_FIELDS = {"house", "predir", "street", "suffix", "postdir", "unit_type", "unit", "box_type", "box",
                 "route_type", "route"}
LAST_FIELDS = {"city", "state", "state_abbr", "state_fips", "zip", "zip4"}


def cases(kind):
    path = os.path.join(EVAL, kind + ".jsonl")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


@pytest.mark.parametrize("kind", ["names", "casing", "street", "lastline"])
def test_every_case_names_its_source_and_is_there_once(kind):
    rows = cases(kind)
    for c in rows:
        assert isinstance(c["input"], str) and c["input"], c
        assert re.fullmatch(r"[\w.-]+/[\w.-]+", c["repository"]), c
        assert re.fullmatch(r"[0-9a-f]{40}", c["commit"]), c
        assert c["file"] and c["licence"], c
    inputs = [" ".join(c["input"].split()) for c in rows]
    assert len(inputs) == len(set(inputs))


def test_the_labels_hold_the_fields_the_scorer_reads():
    for c in cases("names"):
        assert set(c["expect"]) <= NAME_FIELDS, c
        assert not ({"first", "middle"} & set(c["expect"]) and "given" in c["expect"]), c
    for c in cases("casing"):
        assert isinstance(c["expect"], str), c
    for c in cases("street"):
        assert set(c["expect"]) == STREET_FIELDS, c   # a null label asserts the part is absent
    for c in cases("lastline"):
        assert set(c["expect"]) == LAST_FIELDS, c
