#!/usr/bin/python3
"""Speed of the lexorin Python package against lx and against the engine itself.

  /usr/bin/python3 bench/python_throughput.py [--build build] [--lines 200000]
                                              [--dask-names 1000000] [--repeat 3]

Imports lexorin from <build>/python (or an installed one with --installed). Prints:
- batch parsing (p.names, p.addresses) against lx on one thread over the same lines
  (lx's time includes loading the dictionary once);
- the cost of one p.name() call beyond the engine's own parse of the same lines;
- lexorin.dask over generated names on two worker processes against one.
Lines come from the generators of bench/lx_throughput.py (seeded). Each figure is the best
of --repeat runs.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import lx_throughput  # noqa: E402  (the line generators)


def best(repeat, work):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times)


def make_lines(kind, n, seed=42):
    import random
    r = random.Random(seed)
    make = lx_throughput.KINDS[kind][0]
    return [make(r) for _ in range(n)]


def lx_seconds(lx, kind, path, repeat):
    return best(repeat, lambda: subprocess.run(
        [lx, kind, "--quiet", "--threads", "1", "-o", os.devnull, path], check=True))


def generated_names(i, n):
    import pandas as pd
    return pd.DataFrame({"name": make_lines("name", n, seed=i)})


def dask_seconds(workers, partitions, per_partition):
    import dask.dataframe as dd
    from distributed import Client, LocalCluster
    import lexorin.dask
    with LocalCluster(n_workers=workers, threads_per_worker=1, dashboard_address=None) as cluster, \
            Client(cluster) as client:
        def run():
            ddf = dd.from_map(generated_names, range(partitions), n=per_partition)
            parsed = lexorin.dask.parse(ddf, "name", "name", order="detect", firms=True,
                                        compound_names=True)
            # A reduction, so that the rows stay on the workers as they would in real use.
            return (parsed["last"].str.len() > 0).sum().compute()
        client.run(lambda: __import__("lexorin").Parser())  # workers up and warm
        generate = best(1, lambda: dd.from_map(generated_names, range(partitions),
                                               n=per_partition).shape[0].compute())
        return best(1, run), generate


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--installed", action="store_true", help="use the installed package")
    ap.add_argument("--lines", type=int, default=200_000)
    ap.add_argument("--dask-names", type=int, default=1_000_000)
    ap.add_argument("--repeat", type=int, default=3)
    a = ap.parse_args()
    if not a.installed:
        sys.path.insert(0, os.path.abspath(os.path.join(a.build, "python")))
        os.environ["PYTHONPATH"] = os.path.abspath(os.path.join(a.build, "python"))
    import lexorin
    lx = os.path.join(a.build, "bin", "lx")
    p = lexorin.Parser()

    print(f"{'kind':8} {'lx 1 thread/s':>14} {'Python batch/s':>15} {'ratio':>6}")
    with tempfile.TemporaryDirectory() as tmp:
        for kind, batch in (("name", p.names), ("address", p.addresses)):
            lines = make_lines(kind, a.lines)
            path = os.path.join(tmp, f"{kind}.txt")
            with open(path, "w") as f:
                f.write("\n".join(lines) + "\n")
            lx_rate = a.lines / lx_seconds(lx, kind, path, a.repeat)
            py_rate = a.lines / best(a.repeat, lambda: batch(lines))
            print(f"{kind:8} {lx_rate:>14,.0f} {py_rate:>15,.0f} {py_rate / lx_rate:>6.0%}")

    lines = make_lines("name", min(a.lines, 100_000))
    engine = min(p._engine_seconds_name(lines) for _ in range(a.repeat)) / len(lines)
    one = p.name
    single = best(a.repeat, lambda: [one(t) for t in lines]) / len(lines)
    print(f"p.name(): {single * 1e6:.2f} µs a call, the engine's parse {engine * 1e6:.2f} µs: "
          f"{(single - engine) * 1e6:.2f} µs more")

    if a.dask_names:
        partitions = 16
        per = a.dask_names // partitions
        one_proc, gen1 = dask_seconds(1, partitions, per)
        two_proc, gen2 = dask_seconds(2, partitions, per)
        print(f"Dask, {per * partitions:,} names in {partitions} partitions: 1 worker process "
              f"{one_proc:.1f} s, 2 processes {two_proc:.1f} s: {one_proc / two_proc:.2f}x "
              f"(generating the names alone: {gen1:.1f} s and {gen2:.1f} s)")


if __name__ == "__main__":
    main()
