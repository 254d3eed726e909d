"""lexorin.dask on two worker processes gives exactly the single-process result, in order."""
import random

import lexorin.dask
import lexorin.pandas
import pandas as pd
import pytest

dd = pytest.importorskip("dask.dataframe")
distributed = pytest.importorskip("distributed")

GIVEN = ["JOHN", "MARY", "ROBERT", "PATRICIA", "JOSÉ", "AISHA", "PIERRE", "ANNE"]
LAST = ["SMITH", "JOHNSON", "GARCIA", "O'NEIL", "VAN DER BERG", "NGUYEN", "MÜLLER"]


def rows(n):
    r = random.Random(11)
    names = []
    for _ in range(n):
        k = r.random()
        first, last = r.choice(GIVEN), r.choice(LAST)
        names.append(f"MR {first} {r.choice('ABCD')} {last}" if k < 0.3 else
                     f"{last}, {first}" if k < 0.5 else
                     f"{first} AND {r.choice(GIVEN)} {last}" if k < 0.7 else
                     f"{last} SUPPLY INC" if k < 0.8 else
                     None if k < 0.82 else f"{first} {last}")
    return pd.DataFrame({"id": range(n), "name": names})


@pytest.fixture(scope="module")
def client():
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       dashboard_address=None)
    with distributed.Client(cluster) as c:
        yield c
    cluster.close()


def test_two_worker_processes_give_the_single_process_result(client):
    frame = rows(20_000)
    options = dict(order="detect", comma_reverse=True, firms=True, compound_names=True)
    expected = frame.join(lexorin.pandas.parse(frame["name"], "name", **options))
    ddf = dd.from_pandas(frame, npartitions=8)
    parsed = lexorin.dask.parse(ddf, "name", "name", **options)
    assert list(parsed.columns) == list(expected.columns)
    result = parsed.compute(scheduler=client.get)
    pd.testing.assert_frame_equal(result, expected)
    # Two worker processes served it.
    assert len(client.run(lambda: 1)) == 2


def test_explained_names_carry_their_trace_through_the_workers(client):
    frame = rows(2_000)
    expected = frame.join(lexorin.pandas.parse(frame["name"], "name", explain=True))
    parsed = lexorin.dask.parse(dd.from_pandas(frame, npartitions=4), "name", "name",
                                explain=True)
    assert list(parsed.columns) == list(expected.columns)
    assert list(parsed.columns)[-2:] == ["flags", "trace"]
    assert parsed._meta.dtypes.equals(expected.dtypes)
    result = parsed.compute(scheduler=client.get)
    pd.testing.assert_frame_equal(result, expected)
    assert result["trace"].map(len).gt(0).sum() > 1_900


def test_options_kind_and_column_are_checked_before_any_worker_sees_them():
    ddf = dd.from_pandas(rows(10), npartitions=1)
    with pytest.raises(TypeError, match="unexpected keyword argument 'firm'"):
        lexorin.dask.parse(ddf, "name", "name", firm=True)
    with pytest.raises(ValueError, match="order must be one of"):
        lexorin.dask.parse(ddf, "name", "name", order="up")
    with pytest.raises(ValueError, match="kind must be one of .*not 'nam'"):
        lexorin.dask.parse(ddf, "name", "nam")
    with pytest.raises(ValueError, match="no column 'nme' to parse"):
        lexorin.dask.parse(ddf, "nme", "name")
    with pytest.raises(ValueError, match="explain=True: case has no trace"):
        lexorin.dask.parse(ddf, "name", "case", explain=True)
