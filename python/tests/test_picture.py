"""raftmere.picture: the composition of raftmere-sim --picture, its lattice as NumPy views."""

import gc

import numpy as np
import pytest
from PIL import Image

import raftmere
from conftest import RESULT_COLUMNS, data_line

# Pitch 8 along both axes: the dots of the PNG stand apart, one per point.
PARAMETERS = raftmere.Parameters(nx=100, ny=100, dx=3, dy=3, xcrit=0.3, xchol=0.2)
OPTIONS = ["--nx", 100, "--ny", 100, "--dx", 3, "--dy", 3, "--xcrit", 0.3, "--xchol", 0.2]


def drawn_points(png, nx, ny, pitch):
    """What the PNG shows at each point: 2 cholesterol (blue), 1 Lo (red), 0 the rest; [y, x]."""
    pixels = np.asarray(Image.open(png).convert("RGB")).astype(int)
    shown = np.zeros((ny, nx), dtype=int)
    for y in range(ny):
        top = 20 + y * pitch
        offset = (y % 2) * pitch // 2
        for x in range(nx):
            left = 20 + offset + x * pitch
            dot = pixels[top:top + 3, left:left + 3].reshape(-1, 3).tolist()
            shown[y, x] = 2 if [0, 0, 255] in dot else 1 if [255, 0, 0] in dot else 0
    return shown


@pytest.mark.parametrize("arguments, options", [
    (dict(), []),
    (dict(generator="pcg64", seed=99), ["--generator", "pcg64", "--seed", 99]),
], ids=["original", "pcg64"])
def test_the_picture_is_that_of_raftmere_sim(sim, fresh_generator, arguments, options):
    picture = raftmere.picture(PARAMETERS, **arguments)
    cli = sim.run("--picture", *OPTIONS, *options, "--png", "lattice.png")
    assert picture.line == cli.stdout.splitlines(keepends=True)[0]
    assert list(picture.result) == RESULT_COLUMNS
    assert data_line(picture.result) == picture.line
    expected = np.where(picture.cholesterol == 1, 2, picture.lo)
    np.testing.assert_array_equal(drawn_points(sim.folder / "lattice.png", 100, 100, 8), expected)


def test_the_grids_agree_with_the_counts():
    picture = raftmere.picture(raftmere.Parameters(nx=300, ny=200, xchol=0.3))
    chol, lo, result = picture.cholesterol, picture.lo, picture.result
    assert chol.shape == lo.shape == (200, 300)
    assert chol.dtype == lo.dtype == np.uint8
    assert set(np.unique(chol)) | set(np.unique(lo)) <= {0, 1}
    assert chol.sum() == result["mChol"]
    assert lo.sum() == result["nLo"]
    assert (chol & lo).sum() == result["mLoChol"]


def test_the_arrays_are_read_only_views_that_keep_the_lattice():
    lo = raftmere.picture(raftmere.Parameters(nx=200, ny=150, xchol=0.3)).lo
    gc.collect()
    assert not lo.flags.writeable and not lo.flags.owndata
    total = int(lo.sum())
    with pytest.raises(ValueError):
        lo[0, 0] = 1
    # The lattice stays as long as a view needs it, and a later run does not touch it.
    raftmere.picture(raftmere.Parameters(nx=200, ny=150, xchol=0.45))
    assert int(lo.sum()) == total


def test_both_views_share_one_lattice_without_a_copy():
    picture = raftmere.picture(raftmere.Parameters(nx=2000, ny=2000))
    assert picture.cholesterol.base is picture.lo.base
    assert not np.shares_memory(picture.cholesterol, picture.lo)
