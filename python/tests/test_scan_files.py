"""Files that are not what they seem, given to scan() and read_scan(): read as raftmere-sim reads
its files (regular files only, a FIFO refused at once, a size bound before reading), never waited
on, never read without end."""

import os
import signal
import subprocess
import sys

import pytest

import raftmere

GRID_TEXT = "nx = 40\nny = 40\ndx = [3, 5]\nreplicates = 2\n"
HUGE = 300 * 2**20  # sparse: takes no room on the disk


@pytest.fixture(autouse=True)
def no_waiting():
    """A call that waits on a FIFO fails the test after a while instead of hanging."""
    def waited(signum, frame):
        raise TimeoutError("the call waited on a file")
    previous = signal.signal(signal.SIGALRM, waited)
    signal.alarm(60)
    yield
    signal.alarm(0)
    signal.signal(signal.SIGALRM, previous)


def make_fifo(path):
    os.mkfifo(path)


def make_device_link(path):
    os.symlink("/dev/zero", path)


def make_directory(path):
    path.mkdir()


def make_huge_file(path):
    with open(path, "wb") as file:
        file.truncate(HUGE)


def make_dangling_link(path):
    os.symlink(path.parent / "nowhere", path)


# What stands at the path, and what scan() raises for it.
GRID_FILES = [
    (make_fifo, OSError, "is a FIFO, not a regular file; give a grid file"),
    (make_device_link, OSError, "is a character device, not a regular file; give a grid file"),
    (make_directory, IsADirectoryError, "Is a directory"),
    (make_huge_file, ValueError, "the grid is larger than 1048576 bytes"),
    (make_dangling_link, FileNotFoundError, "No such file or directory"),
]


@pytest.mark.parametrize("make, error, message", GRID_FILES, ids=lambda case: getattr(case, "__name__", None))
def test_a_grid_file_that_is_no_grid_is_refused_at_once(tmp_path, make, error, message):
    grid = tmp_path / "grid.toml"
    make(grid)
    with pytest.raises(error, match=message):
        raftmere.scan(grid)
    with pytest.raises(error, match=message):
        raftmere.scan(str(grid))


def test_a_link_to_a_grid_file_is_followed(tmp_path):
    (tmp_path / "real.toml").write_text(GRID_TEXT)
    os.symlink(tmp_path / "real.toml", tmp_path / "grid.toml")
    assert len(raftmere.scan(tmp_path / "grid.toml").runs) == 2 * 2 * 51


def test_a_huge_grid_file_is_refused_without_being_read_whole(tmp_path):
    # In a process of its own, whose peak memory tells how much of the file was read (VmHWM: the
    # process's own peak; getrusage's would start from the peak of the process that started it).
    make_huge_file(tmp_path / "grid.toml")
    probe = """
import re, sys, raftmere
def peak_kib():
    with open("/proc/self/status") as status:
        return int(re.search(r"VmHWM:\\s*(\\d+) kB", status.read()).group(1))
before = peak_kib()
try:
    raftmere.scan(sys.argv[1])
except ValueError:
    pass
print(peak_kib() - before)
"""
    grown_kib = int(subprocess.run([sys.executable, "-c", probe, str(tmp_path / "grid.toml")], capture_output=True,
                                   text=True, check=True, timeout=120).stdout)
    assert grown_kib < 64 * 1024, f"the call grew by {grown_kib} KiB reading a {HUGE >> 20} MiB grid file"


# A scan's file replaced, and what read_scan() raises for it.
SCAN_FILES = [
    ("runs.csv", make_fifo, OSError, "runs.csv\" is a FIFO, not a regular file"),
    ("summary.csv", make_fifo, OSError, "summary.csv\" is a FIFO, not a regular file"),
    ("manifest.toml", make_fifo, OSError, "manifest.toml\" is a FIFO, not a regular file"),
    ("summary.csv", make_device_link, OSError, "summary.csv\" is a character device, not a regular file"),
    ("manifest.toml", make_device_link, OSError, "manifest.toml\" is a character device, not a regular file"),
    ("summary.csv", make_directory, IsADirectoryError, "Is a directory"),
    ("runs.csv", make_huge_file, ValueError, "runs.csv\" is larger than the runs.csv of this scan can be"),
    ("summary.csv", make_huge_file, ValueError, "summary.csv\" is larger than the summary.csv of this scan can be"),
    ("manifest.toml", make_huge_file, ValueError, "manifest.toml\" is larger than a manifest"),
    ("summary.csv", make_dangling_link, FileNotFoundError, "No such file or directory"),
]


@pytest.mark.parametrize("name, make, error, message", SCAN_FILES,
                         ids=[f"{case[0]}-{case[1].__name__}" for case in SCAN_FILES])
def test_a_scan_file_that_is_not_what_it_seems_is_refused_at_once(sim, name, make, error, message):
    out = sim.scan(GRID_TEXT)
    raftmere.read_scan(out)
    (out / name).unlink()
    make(out / name)
    with pytest.raises(error, match=message):
        raftmere.read_scan(out)
