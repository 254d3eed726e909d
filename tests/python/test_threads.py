"""Threads parsing through one shared Parser, or one each, get the single-thread result."""
import random
import threading

import lexorin
import pytest

GIVEN = ["JOHN", "MARY", "PAT", "JOSÉ", "ANNE", "WEI"]
LAST = ["SMITH", "O'NEIL", "VAN DER BERG", "MÜLLER", "NGUYEN"]


def lines(n):
    r = random.Random(7)
    return [f"{r.choice(['MR', 'DR', ''])} {r.choice(GIVEN)} {r.choice('ABC')} {r.choice(LAST)}"
            f"{r.choice(['', ' AND ' + r.choice(GIVEN) + ' ' + r.choice(LAST)])}"
            for _ in range(n)]


def run_threads(work, count=4):
    results = [None] * count
    errors = []

    def run(i):
        try:
            results[i] = work(i)
        except Exception as e:  # reported in the main thread
            errors.append(e)

    threads = [threading.Thread(target=run, args=(i,)) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors
    return results


@pytest.mark.parametrize("shared", [True, False], ids=["one shared parser", "one parser each"])
def test_four_threads_give_the_single_thread_result(shared):
    texts = lines(4000)
    options = dict(order="detect", compound_names=True, firms=True)
    expected = lexorin.Parser(**options).names(texts)
    common = lexorin.Parser(**options)

    def work(i):
        parser = common if shared else lexorin.Parser(**options)
        # Batches and single calls interleaved, so both paths meet on the shared parser.
        batch = parser.names(texts)
        singles = [parser.name(t) for t in texts[i::4]]
        return batch, singles

    for i, (batch, singles) in enumerate(run_threads(work)):
        assert batch == expected
        assert singles == expected[i::4]
