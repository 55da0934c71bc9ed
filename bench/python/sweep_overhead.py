"""The default sweep through the Python module against raftmere-sim, interleaved:

    PYTHONPATH=build/python /usr/bin/python3 bench/python/sweep_overhead.py build/bin/raftmere-sim [rounds]

raftmere-sim is timed from its start to its exit (it also writes and syncs its data file);
raftmere.sweep() from the call to the DataFrame, in a process that has imported the module and
pandas already. Both start the original generator afresh, so they compute the same 51
compositions. Prints the medians, their ratio and the load average before and after.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

import raftmere


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    sim = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    params = raftmere.Parameters()
    raftmere.sweep(raftmere.Parameters(nx=100, ny=100))  # pandas and the worker pool, once
    cli, module = [], []
    print(f"# load before: {load()}")
    with tempfile.TemporaryDirectory() as folder:
        for _ in range(rounds):
            start = time.perf_counter()
            subprocess.run([sim], cwd=folder, check=True, stdout=subprocess.DEVNULL)
            cli.append(time.perf_counter() - start)
            raftmere.restart_generator()
            start = time.perf_counter()
            frame = raftmere.sweep(params)
            module.append(time.perf_counter() - start)
            assert len(frame) == 51
    print(f"# load after: {load()}")
    cli_median, module_median = statistics.median(cli), statistics.median(module)
    print(f"raftmere-sim (process start to exit): median {cli_median * 1000:.1f} ms, "
          f"min {min(cli) * 1000:.1f} ms over {rounds} runs")
    print(f"raftmere.sweep (call to DataFrame):   median {module_median * 1000:.1f} ms, "
          f"min {min(module) * 1000:.1f} ms over {rounds} runs")
    print(f"ratio of the medians (module / raftmere-sim): {module_median / cli_median:.3f}")


if __name__ == "__main__":
    main()
