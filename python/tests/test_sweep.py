"""raftmere.sweep: the numbers of raftmere-sim, to the bit."""

import os
import signal
import subprocess
import sys
import threading

import pandas as pd
import pytest

import raftmere
from conftest import RESULT_COLUMNS, data_line, read_table

SMALL = raftmere.Parameters(nx=120, ny=90, dx=4, dy=6, xcrit=0.3)


def test_the_default_sweep_is_the_data_file_of_raftmere_sim(sim, fresh_generator):
    frame = raftmere.sweep(raftmere.Parameters())
    sim.run()
    assert list(frame.columns) == RESULT_COLUMNS
    assert [str(dtype) for dtype in frame.dtypes] == ["float64"] + ["int64"] * 7 + ["float64"] * 2
    assert [data_line(row) for _, row in frame.iterrows()] == sim.data_lines()


def test_runs_continue_one_sequence_across_calls(sim, fresh_generator):
    first = raftmere.sweep(SMALL)
    second = raftmere.sweep(SMALL)
    sim.run("--nx", 120, "--ny", 90, "--dx", 4, "--dy", 6, "--xcrit", 0.3, "--runs", 2, "--keep-runs")
    assert [data_line(row) for _, row in first.iterrows()] == sim.data_lines("Simulation Data.run1.txt")
    assert [data_line(row) for _, row in second.iterrows()] == sim.data_lines("Simulation Data.run2.txt")
    assert not first.equals(second)
    raftmere.restart_generator()
    pd.testing.assert_frame_equal(raftmere.sweep(SMALL), first, check_exact=True)


# Each generator against the exact numbers of a scan's runs.csv for the same runs.
GENERATORS = [
    (dict(), ""),
    (dict(generator="pcg64", seed=12345), 'generator = "pcg64"\nseed = 12345\n'),
    (dict(generator="pcg64", seed=12345, domains=True), 'generator = "pcg64"\nseed = 12345\ndomains = true\n'),
]


@pytest.mark.parametrize("arguments, grid", GENERATORS, ids=["original", "pcg64", "pcg64 with domains"])
def test_replicates_are_exactly_those_of_a_scan(sim, fresh_generator, arguments, grid):
    frame = raftmere.sweep(SMALL, runs=3, **arguments)
    out = sim.scan("nx = 120\nny = 90\ndx = 4\ndy = 6\nxcrit = 0.3\nreplicates = 3\n" + grid)
    runs = read_table(out / "runs.csv")
    assert list(frame.columns[:len(RESULT_COLUMNS) + 1]) == ["replicate"] + RESULT_COLUMNS
    # Every result column of runs.csv (those from Xc on), no more and no fewer.
    results = list(runs.columns[runs.columns.get_loc("Xc"):])
    assert list(frame.columns) == ["replicate"] + results
    pd.testing.assert_frame_equal(frame, runs[["replicate"] + results], check_exact=True)


def test_pcg64_runs_are_those_of_raftmere_sim_whatever_ran_before(sim):
    raftmere.sweep(SMALL)
    frame = raftmere.sweep(SMALL, "pcg64", 2**64 - 1, runs=2, threads=1)
    sim.run("--nx", 120, "--ny", 90, "--dx", 4, "--dy", 6, "--xcrit", 0.3, "--generator", "pcg64",
            "--seed", 2**64 - 1, "--runs", 2, "--keep-runs")
    lines = sim.data_lines("Simulation Data.run1.txt") + sim.data_lines("Simulation Data.run2.txt")
    assert [data_line(row) for _, row in frame.iterrows()] == lines


def test_threads_change_nothing_but_the_speed(fresh_generator):
    one = raftmere.sweep(SMALL, threads=1)
    raftmere.restart_generator()
    pd.testing.assert_frame_equal(raftmere.sweep(SMALL, threads=3), one, check_exact=True)


def test_progress_counts_every_composition_of_every_run():
    seen = []
    raftmere.sweep(SMALL, runs=2, progress=lambda done, total: seen.append((done, total)))
    assert seen[-1] == (102, 102)
    assert all(total == 102 for _, total in seen)
    assert [done for done, _ in seen] == sorted(set(done for done, _ in seen))


BAD_ARGUMENTS = [
    (dict(generator="mersenne"), ValueError, 'generator "mersenne" is not known'),
    (dict(generator="pcg64"), ValueError, "needs a seed"),
    (dict(seed=3), ValueError, 'seed needs generator "pcg64"'),
    (dict(generator="pcg64", seed=-1), ValueError, "seed = -1 is not allowed"),
    (dict(generator="pcg64", seed=2**64), ValueError, "is not allowed"),
    (dict(generator="pcg64", seed=1.0), TypeError, "seed must be a whole number"),
    (dict(runs=0), ValueError, "runs = 0 is not allowed"),
    (dict(runs=2**31), ValueError, "runs = 2147483648 is not allowed: the number of runs must be from 1 to 2147483647"),
    (dict(runs=True), TypeError, "runs must be a whole number \\(int\\), not bool"),
    (dict(runs=2.0), TypeError, "runs must be a whole number \\(int\\), not float"),
    (dict(runs="2"), TypeError, "runs must be a whole number \\(int\\), not str"),
    (dict(domains=5.5), TypeError, "domains must be True or False, not float"),
    (dict(domains=1), TypeError, "domains must be True or False, not int"),
    (dict(domains="yes"), TypeError, "domains must be True or False, not str"),
    (dict(domains=None), TypeError, "domains must be True or False, not NoneType"),
    (dict(threads=0), ValueError, "threads = 0 is not allowed: give 1 to 1024"),
    (dict(threads="2"), TypeError, "threads must be a whole number"),
    (dict(progress=5), TypeError, "progress must be a callable"),
]


@pytest.mark.parametrize("arguments, error, message", BAD_ARGUMENTS, ids=[str(case[0]) for case in BAD_ARGUMENTS])
def test_bad_arguments_raise_before_anything_runs(arguments, error, message):
    ran = []
    arguments.setdefault("progress", lambda done, total: ran.append(done))
    with pytest.raises(error, match=message):
        raftmere.sweep(SMALL, **arguments)
    assert ran == []


def test_params_must_be_parameters():
    with pytest.raises(TypeError):
        raftmere.sweep({"nx": 100})


def test_an_exception_in_the_progress_callback_stops_the_sweep():
    seen = []

    def fail(done, total):
        seen.append(done)
        if done >= 3:
            raise ZeroDivisionError("from the callback")

    with pytest.raises(ZeroDivisionError, match="from the callback"):
        raftmere.sweep(SMALL, runs=20, progress=fail)
    assert seen[-1] < 20 * 51


LARGE = raftmere.Parameters(nx=6000, ny=6000)


def test_ctrl_c_during_a_large_sweep_stops_it():
    seen = []

    def interrupt_once_under_way(done, total):
        seen.append(done)
        if len(seen) == 1:
            os.kill(os.getpid(), signal.SIGINT)

    with pytest.raises(KeyboardInterrupt):
        raftmere.sweep(LARGE, progress=interrupt_once_under_way)
    assert seen[-1] < 51
    # The module works on afterwards.
    assert len(raftmere.sweep(SMALL)) == 51


def test_ctrl_c_reaches_a_sweep_that_reports_no_progress():
    timer = threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            raftmere.sweep(LARGE, runs=50)
    finally:
        timer.cancel()


def test_other_python_threads_run_during_a_sweep():
    counted = []
    stop = threading.Event()

    def count():
        n = 0
        while not stop.is_set():
            n += 1
        counted.append(n)

    counter = threading.Thread(target=count)
    counter.start()
    raftmere.sweep(raftmere.Parameters(nx=1500, ny=1500), threads=1)
    stop.set()
    counter.join()
    # Holding the GIL through the sweep would have left the counter a few steps at most.
    assert counted[0] > 10000


def test_a_lattice_that_does_not_fit_raises_memory_error(tmp_path):
    if "libasan" in os.environ.get("LD_PRELOAD", ""):
        pytest.skip("AddressSanitizer reserves more address space than the limit allows")
    script = (
        "import resource, raftmere\n"
        "resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))\n"
        "try:\n"
        "    raftmere.sweep(raftmere.Parameters(nx=40000, ny=40000))\n"
        "except MemoryError as error:\n"
        "    print('MemoryError:', error)\n"
    )
    result = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stderr
    assert "MemoryError: Not enough memory for a lattice of 40000 x 40000 points" in result.stdout
