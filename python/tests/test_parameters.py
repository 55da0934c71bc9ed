"""raftmere.Parameters: the command line's names, defaults and limits, with its messages."""

import math

import numpy as np
import pytest

import raftmere
from conftest import read_table

GRID_KEYS = ["nx", "ny", "dx", "dy", "xcrit", "xchol", "vld_dppc", "vlo_dppc", "vld_chol", "vlo_chol"]


def test_names_and_defaults_are_those_of_the_command_line(sim):
    # A scan of an empty grid runs the command line's defaults and writes them by grid key.
    out = sim.scan('mode = "picture"\n')
    runs = read_table(out / "runs.csv")
    defaults = raftmere.Parameters().as_dict()
    assert list(defaults) == GRID_KEYS == list(runs.columns[2:12])
    assert defaults == {key: runs[key][0] for key in GRID_KEYS}
    assert [type(value) for value in defaults.values()] == [int] * 4 + [float] * 6


def test_values_are_kept_and_replaced():
    p = raftmere.Parameters(nx=500, ny=300, dx=np.int64(7), xcrit=0.3, vlo_chol=np.float32(0.5))
    assert (p.nx, p.ny, p.dx, p.dy, p.xcrit, p.vlo_chol) == (500, 300, 7, 5, 0.3, 0.5)
    q = p.replace(dy=9)
    assert (q.dy, q.nx, p.dy) == (9, 500, 5)
    assert eval(repr(q), {"raftmere": raftmere}) == q
    assert hash(q) == hash(raftmere.Parameters(**q.as_dict()))
    assert q != p and q != "not parameters"
    with pytest.raises(AttributeError):
        p.nx = 10


# Values the simulation refuses: the ValueError carries the message raftmere-sim gives for the
# same option (after "raftmere-sim: --option: ").
REFUSED = [
    dict(nx=0),
    dict(dx=0),
    dict(ny=70000),
    dict(nx=50000, ny=50000),
    dict(nx=50, dx=27),
    dict(nx=10, ny=2000, dy=7),
]


@pytest.mark.parametrize("values", REFUSED, ids=lambda v: ",".join(f"{k}={v[k]}" for k in v))
def test_refused_values_raise_the_simulations_message(sim, values):
    with pytest.raises(ValueError) as refused:
        raftmere.Parameters(**values)
    options = [argument for key, value in values.items() for argument in (f"--{key.replace('_', '-')}", value)]
    cli = sim.run(*options, check=False)
    assert cli.returncode == 2
    assert str(refused.value) in cli.stderr
    assert len(str(refused.value)) > 30  # says what is allowed, not just "invalid"


# Values of the wrong kind, or no finite number.
WRONG = [
    (dict(nx=2.5), TypeError, "nx must be a whole number"),
    (dict(nx=True), TypeError, "nx must be a whole number"),
    (dict(xcrit=False), TypeError, "xcrit must be a number, not bool"),
    (dict(xcrit="0.3"), TypeError, "xcrit must be a number"),
    (dict(xcrit=math.nan), ValueError, "xcrit must be a finite number"),
    (dict(vld_dppc=math.inf), ValueError, "vld_dppc must be a finite number"),
    (dict(nx=2**40), ValueError, "Nx = 1099511627776 is not allowed: the number of lattice points along x must be"),
    (dict(mx=5), TypeError, 'no parameter "mx"; it knows nx, ny'),
]


@pytest.mark.parametrize("values, error, message", WRONG, ids=[str(case[0]) for case in WRONG])
def test_wrong_values_raise(values, error, message):
    with pytest.raises(error, match=message):
        raftmere.Parameters(**values)
    with pytest.raises(error, match=message):
        raftmere.Parameters().replace(**values)


def test_positional_values_are_refused():
    with pytest.raises(TypeError):
        raftmere.Parameters(2000)


def test_a_picture_checks_its_composition_as_the_command_line_does(sim):
    p = raftmere.Parameters(nx=10, ny=10, xchol=1.5)
    raftmere.sweep(p.replace(nx=20, ny=20))  # a sweep does not use xchol
    with pytest.raises(ValueError) as refused:
        raftmere.picture(p)
    cli = sim.run("--picture", "--nx", 10, "--ny", 10, "--xchol", 1.5, check=False)
    assert cli.returncode == 2 and str(refused.value) in cli.stderr


def test_a_record_is_never_without_its_values():
    # __new__ without __init__ gives a whole record, the defaults, never unfilled memory.
    bare = raftmere.Parameters.__new__(raftmere.Parameters)
    assert bare.as_dict() == raftmere.Parameters().as_dict()
    assert raftmere.Parameters.__new__(raftmere.Parameters, nx=50) == raftmere.Parameters(nx=50)
    with pytest.raises(ValueError, match="Nx = 0 is not allowed"):
        raftmere.Parameters.__new__(raftmere.Parameters, nx=0)
    # A second __init__ leaves a record as it was.
    p = raftmere.Parameters(nx=300)
    p.__init__(nx=10)
    assert p.nx == 300
