"""Liquid-ordered domains in a DPPC/cholesterol membrane: the simulation of Raftmere.

Type hints of the extension module; the docstrings (help(raftmere.sweep)) tell the rest.
"""

# The blocks marked "written from the parameter table" are written by the build's
# raftmere_stub_parameters (python/StubParameters.cpp): "raftmere_stub_parameters --write
# python/raftmere.pyi" after a parameter is added; a test fails while they differ.

import os
from typing import Any, Callable, NamedTuple, Optional, Union

import numpy as np
import numpy.typing as npt
import pandas as pd

__version__: str

Progress = Callable[[int, int], object]
"""progress(done, total): compositions (sweep) or units (scan) done so far."""

class Parameters:
    """The parameters of a run, with a scan grid's keys and the command line's defaults.

    A value the simulation cannot run raises ValueError with the simulation's own message.
    """

    def __init__(
        self,
        *,
        # parameters with defaults (written from the parameter table)
        nx: int = 2000,
        ny: int = 2000,
        dx: int = 5,
        dy: int = 5,
        xcrit: float = 0.35,
        xchol: float = 0.12,
        vld_dppc: float = 1.223,
        vlo_dppc: float = 1.2,
        vld_chol: float = 0.63,
        vlo_chol: float = 0.66,
        # end of the parameters
    ) -> None: ...
    # parameters as properties (written from the parameter table)
    @property
    def nx(self) -> int: ...
    @property
    def ny(self) -> int: ...
    @property
    def dx(self) -> int: ...
    @property
    def dy(self) -> int: ...
    @property
    def xcrit(self) -> float: ...
    @property
    def xchol(self) -> float: ...
    @property
    def vld_dppc(self) -> float: ...
    @property
    def vlo_dppc(self) -> float: ...
    @property
    def vld_chol(self) -> float: ...
    @property
    def vlo_chol(self) -> float: ...
    # end of the parameters
    def replace(
        self,
        *,
        # parameters without defaults (written from the parameter table)
        nx: int = ...,
        ny: int = ...,
        dx: int = ...,
        dy: int = ...,
        xcrit: float = ...,
        xchol: float = ...,
        vld_dppc: float = ...,
        vlo_dppc: float = ...,
        vld_chol: float = ...,
        vlo_chol: float = ...,
        # end of the parameters
    ) -> Parameters: ...
    def as_dict(self) -> dict[str, Union[int, float]]: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

class Picture(NamedTuple):
    """What picture() returns."""

    result: dict[str, Union[int, float]]
    line: str
    cholesterol: npt.NDArray[np.uint8]
    lo: npt.NDArray[np.uint8]

class ScanTables(NamedTuple):
    """What scan() returns: runs.csv, summary.csv and clusters.csv as DataFrames (clusters
    None unless the grid has domains = "distribution")."""

    runs: pd.DataFrame
    summary: pd.DataFrame
    clusters: Optional[pd.DataFrame]

class ScanDirectory(NamedTuple):
    """What read_scan() returns."""

    runs: pd.DataFrame
    summary: pd.DataFrame
    manifest: dict[str, Any]
    clusters: Optional[pd.DataFrame]

def sweep(
    params: Parameters,
    generator: str = "original",
    seed: Optional[int] = None,
    runs: int = 1,
    threads: Optional[int] = None,
    progress: Optional[Progress] = None,
    domains: bool = False,
) -> pd.DataFrame:
    """The 51 compositions 0.00 to 0.50 as raftmere-sim runs them: the data file's columns
    (and with domains=True those of raftmere-sim --domains and of percolation)."""

def picture(
    params: Parameters,
    generator: str = "original",
    seed: Optional[int] = None,
    threads: Optional[int] = None,
    domains: bool = False,
) -> Picture:
    """One composition at params.xchol with its lattice as read-only [y, x] arrays."""

def restart_generator() -> None:
    """Starts the original generator afresh, as at program start."""

def scan(
    grid: Union[dict[str, Any], str, os.PathLike[str]],
    threads: Optional[int] = None,
    progress: Optional[Progress] = None,
) -> ScanTables:
    """Every set of a grid (a dict, NumPy arrays and numbers allowed, or a TOML file), as raftmere-sim scan computes it."""

def read_scan(directory: Union[str, os.PathLike[str]]) -> ScanDirectory:
    """The tables and the manifest of a directory written by raftmere-sim scan."""
