"""The type stub raftmere.pyi says what the module has: its names, arguments and defaults."""

import ast
from pathlib import Path

import raftmere

# The package raftmere: the extension as its __init__, the stub beside it.
STUB = Path(raftmere.__file__).with_name("__init__.pyi")


def stub_functions():
    tree = ast.parse(STUB.read_text())
    functions = {node.name: node for node in tree.body if isinstance(node, ast.FunctionDef)}
    classes = {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}
    return functions, classes


def arguments(function):
    """(name, default) of each argument of a stub function, self left out."""
    args = function.args
    positional = [arg.arg for arg in args.args]
    defaults = [None] * (len(positional) - len(args.defaults)) + [ast.literal_eval(d) for d in args.defaults]
    keyword = [(arg.arg, ast.literal_eval(d) if d else None) for arg, d in zip(args.kwonlyargs, args.kw_defaults)]
    return [pair for pair in zip(positional, defaults) if pair[0] != "self"] + keyword


def module_arguments(name):
    """(name, default) from the signature line pybind11 puts first in each docstring."""
    line = getattr(raftmere, name).__doc__.splitlines()[0]
    parameters = line[line.index("(") + 1:line.rindex(") ->")]
    pairs = []
    for parameter in filter(None, (part.strip() for part in parameters.split(","))):
        name_and_type, _, default = parameter.partition(" = ")
        pairs.append((name_and_type.split(":")[0], ast.literal_eval(default) if default else None))
    return pairs


def test_the_stub_comes_with_the_module_and_type_checkers_are_told_to_use_it():
    assert STUB.read_text() == (Path(__file__).parents[1] / "raftmere.pyi").read_text()
    assert STUB.with_name("py.typed").is_file()


def test_the_stub_names_every_public_name_of_the_module():
    functions, classes = stub_functions()
    public = {name for name in dir(raftmere) if not name.startswith("_")}
    assert public == set(functions) | set(classes)


def test_the_functions_take_the_arguments_the_stub_gives():
    functions, _ = stub_functions()
    for name in ["sweep", "picture", "restart_generator", "scan", "read_scan"]:
        assert arguments(functions[name]) == module_arguments(name), name


def test_the_parameters_have_the_defaults_the_stub_gives():
    _, classes = stub_functions()
    init = next(node for node in classes["Parameters"].body if isinstance(node, ast.FunctionDef) and node.name == "__init__")
    assert dict(arguments(init)) == raftmere.Parameters().as_dict()
    properties = {node.name for node in classes["Parameters"].body if isinstance(node, ast.FunctionDef)} - {"__init__"}
    assert properties >= set(raftmere.Parameters().as_dict())
