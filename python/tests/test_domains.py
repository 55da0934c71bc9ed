"""domains=True: the Lo domain columns of raftmere-sim --domains, in sweeps and pictures, and
after them the columns of percolation that a scan's runs.csv has."""

import math

import numpy as np
import pytest

import raftmere
from conftest import RESULT_COLUMNS, read_table

DOMAIN_COLUMNS = ["lo_points", "domains", "largest", "mean_size", "spans_x", "spans_y"]
PERCOLATION_COLUMNS = ["spans_either", "spans_both", "clusters_per_site", "mean_size_finite"]
# Small enough to be quick; Xcrit high enough that the first compositions have no Lo points
# (mean_size is NaN there) and the last ones one domain across the whole lattice.
PARAMETERS = raftmere.Parameters(nx=60, ny=40, dx=4, dy=4, xcrit=0.3)
OPTIONS = ["--nx", 60, "--ny", 40, "--dx", 4, "--dy", 4, "--xcrit", 0.3]


def same(a, b):
    return a == b or (isinstance(a, float) and isinstance(b, float) and math.isnan(a) and math.isnan(b))


@pytest.mark.parametrize("arguments, options", [
    (dict(), []),
    (dict(generator="pcg64", seed=7, runs=2), ["--generator", "pcg64", "--seed", 7, "--runs", 2]),
], ids=["original", "pcg64, two runs"])
def test_a_sweeps_domains_are_those_of_raftmere_sim(sim, fresh_generator, arguments, options):
    frame = raftmere.sweep(PARAMETERS, domains=True, **arguments)
    sim.run(*OPTIONS, *options, "--domains", "domains.csv")
    # With several runs the file holds the last one, as the data file does.
    last = frame[frame["replicate"] == frame["replicate"].max()] if "replicate" in frame else frame
    expected = read_table(sim.folder / "domains.csv")
    assert list(frame.columns[-len(DOMAIN_COLUMNS + PERCOLATION_COLUMNS):]) == DOMAIN_COLUMNS + PERCOLATION_COLUMNS
    assert list(last["Xc"]) == list(expected["Xc"])
    for column in DOMAIN_COLUMNS:
        assert all(same(float(a), float(b)) for a, b in zip(last[column], expected[column])), column
    assert str(frame["domains"].dtype) == "int64" and str(frame["mean_size"].dtype) == "float64"
    assert math.isnan(frame["mean_size"].iloc[0]) and frame["lo_points"].iloc[0] == 0
    assert frame["spans_x"].iloc[-1] == 1 and frame["domains"].iloc[-1] >= 1
    assert frame["spans_either"].iloc[-1] == 1 and str(frame["spans_both"].dtype) == "int64"
    assert list(frame["clusters_per_site"]) == [d / (60 * 40) for d in frame["domains"]]


def test_a_pictures_domains_are_those_of_raftmere_sim(sim, fresh_generator):
    picture = raftmere.picture(PARAMETERS.replace(xchol=0.25), domains=True)
    sim.run("--picture", *OPTIONS, "--xchol", 0.25, "--domains", "domains.csv")
    expected = read_table(sim.folder / "domains.csv").iloc[0]
    assert list(picture.result) == RESULT_COLUMNS + DOMAIN_COLUMNS + PERCOLATION_COLUMNS
    for column in DOMAIN_COLUMNS:
        assert same(float(picture.result[column]), float(expected[column])), column
    assert picture.result["lo_points"] == int(picture.lo.sum())


def test_without_domains_the_frame_has_the_data_files_columns_only():
    assert list(raftmere.sweep(PARAMETERS.replace(nx=20, ny=20)).columns) == RESULT_COLUMNS
    with pytest.raises(TypeError):
        raftmere.sweep(PARAMETERS, domains="yes")


@pytest.mark.parametrize("value", [5.5, 1, 0, "yes", None, [True]], ids=repr)
def test_domains_is_a_switch_in_pictures_too(value):
    with pytest.raises(TypeError, match=f"domains must be True or False, not {type(value).__name__}"):
        raftmere.picture(PARAMETERS.replace(nx=20, ny=20), domains=value)


def test_numpys_bools_are_switches():
    small = PARAMETERS.replace(nx=20, ny=20)
    assert "lo_points" in raftmere.sweep(small, domains=np.True_).columns
    assert "lo_points" not in raftmere.picture(small, domains=np.False_).result
