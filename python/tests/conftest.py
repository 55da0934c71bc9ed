"""What the tests of the module raftmere share: raftmere-sim to compare with, run in a scratch folder."""

import os
import subprocess
from pathlib import Path

import pandas as pd
import pytest

import raftmere

# The data file's line, as the core formats it.
DATA_LINE = "%6.3f,  %d,  %d,  %d,  %d, %d, %d, %d, %8.5f,  %10.7f\n"


def data_line(row):
    """A result (a dict or a DataFrame row) as the data file writes it."""
    return DATA_LINE % tuple(row[column] for column in RESULT_COLUMNS)


RESULT_COLUMNS = ["Xc", "mDPPC", "mChol", "mLdDPPC", "mLoDPPC", "mLdChol", "mLoChol", "nLo", "mXLo", "AveMolVol"]


class Sim:
    """raftmere-sim, run in a folder of its own."""

    def __init__(self, folder: Path):
        self.program = os.environ.get("RAFTMERE_SIM", "raftmere-sim")
        self.folder = folder

    def run(self, *arguments, check=True):
        result = subprocess.run([self.program, *map(str, arguments)], cwd=self.folder, capture_output=True,
                                text=True, timeout=600)
        if check and result.returncode != 0:
            raise AssertionError(f"raftmere-sim {' '.join(map(str, arguments))} failed: {result.stderr}")
        return result

    def data_lines(self, name="Simulation Data.txt"):
        """The data lines of a data file, without its three header lines."""
        return (self.folder / name).read_text().splitlines(keepends=True)[3:]

    def scan(self, grid_text, *options):
        """Runs a scan of the grid; returns its directory."""
        grid = self.folder / "grid.toml"
        grid.write_text(grid_text)
        out = self.folder / "scan"
        self.run("scan", grid, "--out", out, *options)
        return out


def read_table(path):
    return pd.read_csv(path, float_precision="round_trip")


@pytest.fixture
def sim(tmp_path):
    return Sim(tmp_path)


@pytest.fixture
def fresh_generator():
    """The original generator as raftmere-sim starts it."""
    raftmere.restart_generator()
