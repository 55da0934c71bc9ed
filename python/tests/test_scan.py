"""raftmere.scan and raftmere.read_scan: the tables of raftmere-sim scan."""

import os
import re
import signal

import numpy as np
import pandas as pd
import pytest

import raftmere
from conftest import read_table

GRID_TEXT = """\
nx = 60
ny = 60
dx = [3, 5]
xcrit = { from = 0.30, to = 0.40, step = 0.05 }
replicates = 3
"""
GRID = {"nx": 60, "ny": 60, "dx": [3, 5], "xcrit": {"from": 0.30, "to": 0.40, "step": 0.05}, "replicates": 3}

# Grids given as a dict and as TOML, each with the table raftmere-sim writes for them.
GRIDS = [
    (GRID, GRID_TEXT),
    ({"nx": (40, 70), "generator": "pcg64", "seed": 5, "replicates": 2, "mode": "picture", "xchol": [0.1, 0.2]},
     'nx = [40, 70]\ngenerator = "pcg64"\nseed = 5\nreplicates = 2\nmode = "picture"\nxchol = [0.1, 0.2]\n'),
    ({"nx": 50, "ny": "nx", "dx": [3, 5], "dy": "dx", "replicates": 2, "domains": True},
     'nx = 50\nny = "nx"\ndx = [3, 5]\ndy = "dx"\nreplicates = 2\ndomains = true\n'),
    ({"nx": 40, "dx": 1, "dy": 1, "xcrit": 0.5, "xc": {"from": 0.7, "to": 0.8, "step": 0.025}, "generator": "pcg64",
      "seed": 3, "replicates": 4, "domains": "distribution"},
     'nx = 40\ndx = 1\ndy = 1\nxcrit = 0.5\nxc = { from = 0.7, to = 0.8, step = 0.025 }\ngenerator = "pcg64"\n'
     'seed = 3\nreplicates = 4\ndomains = "distribution"\n'),
]


@pytest.mark.parametrize("grid, text", GRIDS, ids=["original", "pcg64-pictures", "tied-with-domains", "xc-distribution"])
def test_scan_gives_the_tables_of_raftmere_sim(sim, grid, text):
    out = sim.scan(text)
    expected_runs, expected_summary = read_table(out / "runs.csv"), read_table(out / "summary.csv")
    distribution = (out / "clusters.csv").exists()
    assert distribution == ("distribution" in text)
    expected_clusters = read_table(out / "clusters.csv") if distribution else None
    for tables in (raftmere.scan(grid), raftmere.scan(out / "grid.toml", threads=1)):
        pd.testing.assert_frame_equal(tables.runs, expected_runs, check_exact=True)
        pd.testing.assert_frame_equal(tables.summary, expected_summary, check_exact=True)
        if distribution:
            pd.testing.assert_frame_equal(tables.clusters, expected_clusters, check_exact=True)
        else:
            assert tables.clusters is None
    loaded = raftmere.read_scan(out)
    pd.testing.assert_frame_equal(loaded.runs, expected_runs, check_exact=True)
    pd.testing.assert_frame_equal(loaded.summary, expected_summary, check_exact=True)
    if distribution:
        pd.testing.assert_frame_equal(loaded.clusters, expected_clusters, check_exact=True)
        assert {"spans_either", "spans_both", "clusters_per_site", "mean_size_finite"} <= set(loaded.runs.columns)
        assert {"Xp50", "Xp50_ci95_low", "Xp50_ci95_high"} <= set(loaded.summary.columns)
        assert list(loaded.clusters.columns) == ["set", "Xc", "size_at_least", "size_below", "n_s"]
    else:
        assert loaded.clusters is None
    assert loaded.manifest["grid"] == text
    assert loaded.manifest["units_finished"] == loaded.manifest["units"]


def test_progress_counts_units():
    seen = []
    raftmere.scan(GRID, progress=lambda done, total: seen.append((done, total)))
    assert seen[-1] == (6, 6)


BAD_GRIDS = [
    ({"nx": 60, "dz": 3}, ValueError, 'unknown key "dz"'),
    ({"xcrit": {"from": 0.4, "to": 0.3, "step": 0.05}}, ValueError, "is empty: the step must lead"),
    ({"nx": 20, "dx": [3, 12]}, ValueError, r"set 2 \(dx = 12\): Domain size Dx = 12 does not fit"),
    ({"generator": "pcg64"}, ValueError, "needs a seed"),
    ({"nx": "sixty"}, ValueError, 'nx = "sixty": no parameter is called "sixty"'),
    ({"nx": object()}, TypeError, "the grid's nx must be a number, a text, a list or a dict, not object"),
    ({3: 4}, TypeError, "keys must be texts"),
    # Keys that the TOML writer would print bare, as no TOML reader takes them back.
    ({"xcrit": {"from": 0.3, "to": 0.4, "s'ep": 0.05}}, ValueError, r"""unknown key "s'ep" in xcrit: a grid's keys are"""),
    ({"n\nx": 60}, ValueError, r"unknown key 'n\\nx': a grid's keys are names"),
    ({"plot": {"d\tpi": 300}}, ValueError, r"unknown key 'd\\tpi' in plot"),
    (42, TypeError, "grid must be a dict"),
]


@pytest.mark.parametrize("grid, error, message", BAD_GRIDS, ids=[str(case[0]) for case in BAD_GRIDS])
def test_bad_grids_raise_before_anything_runs(grid, error, message):
    ran = []
    with pytest.raises(error, match=message):
        raftmere.scan(grid, progress=lambda done, total: ran.append(done))
    assert ran == []


def test_every_problem_of_a_grid_is_listed():
    with pytest.raises(ValueError) as refused:
        raftmere.scan({"dz": 1, "replicates": 0, "mode": "film"})
    # Each named by its key (in the order of the keys' names, as the grid's text has them).
    assert [line.split(":")[0] for line in str(refused.value).splitlines()[1:]] == ["  dz", "  mode", "  replicates"]


def test_numpy_arrays_and_numbers_go_where_lists_and_numbers_do():
    as_numpy = {"nx": np.int64(60), "ny": np.array(60), "dx": np.array([3, 5], dtype=np.int32),
                "xcrit": {"from": np.float64(0.30), "to": np.float64(0.40), "step": np.float64(0.05)},
                "replicates": np.uint8(3)}
    expected = raftmere.scan(GRID)
    tables = raftmere.scan(as_numpy)
    pd.testing.assert_frame_equal(tables.runs, expected.runs, check_exact=True)
    pd.testing.assert_frame_equal(tables.summary, expected.summary, check_exact=True)
    with_domains = raftmere.scan({"nx": 30, "ny": 30, "dx": np.arange(3, 6, 2), "domains": np.True_})
    assert "largest" in with_domains.runs.columns
    assert list(with_domains.runs["dx"].unique()) == [3, 5]


# A dict's problems named by key and place (from 0), whatever the text the dict was read from.
PLACED_PROBLEMS = [
    ({"dx": [3, "a", 7]}, ValueError, "dx[1]: dx (in the list) must be a whole number, not a text."),
    ({"xcrit": np.array([0.3, np.inf])}, ValueError, "xcrit[1]: xcrit (in the list) must be a finite number, not inf."),
    ({"dx": np.array([[3, 5], [7, 9]])}, ValueError, "dx[0]: dx (in the list) must be a whole number, not a list."),
    ({"nx": 60, "xcrit": {"from": 0.3, "to": "x", "step": 0.1}}, ValueError, "xcrit.to: xcrit to must be a number"),
    ({"xcrit": {"from": 0.3, "to": 0.4}}, ValueError, 'xcrit: the range of xcrit lacks "step"'),
    ({"plot": {"columns": 9}}, ValueError, "plot.columns: [plot] columns must be a whole number from 1 to 4"),
    ({"plot": {"legend": False}}, ValueError, 'plot.legend: unknown key "legend" in [plot]'),
    ({"zip": [["nx", "ny"], "dx"]}, ValueError, "zip[1]: zip must list parameters' names"),
    ({"generator": "pcg64"}, ValueError, 'grid: generator = "pcg64" needs a seed'),
    ({"nx": [60, object()]}, TypeError, "the grid's nx[1] must be a number, a text, a list or a dict, not object"),
    ({"plot": {"dpi": np.array([1j])}}, TypeError, "the grid's plot.dpi[0] must be a number, a text, a list or a dict"),
]


@pytest.mark.parametrize("grid, error, message", PLACED_PROBLEMS, ids=[str(case[0]) for case in PLACED_PROBLEMS])
def test_a_dicts_problems_are_named_by_key_and_place(grid, error, message):
    with pytest.raises(error) as refused:
        raftmere.scan(grid)
    assert message in str(refused.value)
    assert not re.search(r"grid:\d+:\d+", str(refused.value)), "no line of a TOML text the caller never wrote"


def test_files_that_cannot_be_read_raise_os_errors(tmp_path, sim):
    with pytest.raises(FileNotFoundError):
        raftmere.scan(tmp_path / "missing.toml")
    with pytest.raises(IsADirectoryError):
        raftmere.scan(tmp_path)
    with pytest.raises(FileNotFoundError):
        raftmere.read_scan(tmp_path / "missing")
    shard = sim.scan(GRID_TEXT, "--shard", "1/2")
    with pytest.raises(FileNotFoundError, match="no results yet"):
        raftmere.read_scan(shard)


def test_threads_are_checked():
    with pytest.raises(ValueError, match="threads = 2000 is not allowed"):
        raftmere.scan(GRID, threads=2000)


def test_ctrl_c_during_a_scan_stops_it():
    seen = []

    def interrupt_once_under_way(done, total):
        seen.append(done)
        if len(seen) == 1:
            os.kill(os.getpid(), signal.SIGINT)

    many_units = {"nx": 400, "ny": 400, "dx": list(range(3, 40))}
    with pytest.raises(KeyboardInterrupt):
        raftmere.scan(many_units, threads=1, progress=interrupt_once_under_way)
    assert seen[-1] < len(many_units["dx"])
