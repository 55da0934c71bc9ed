"""The build backend of the wheel raftmere (PEP 517).

The module is built by the project's own CMake build, for the Python that runs this backend:
in build/, the tree scripts/build.sh makes, when that tree is configured for this Python
(the wheel then holds the very module the tests ran on, and costs no build of its own);
otherwise in a tree of its own, build-wheel-<tags>-<interpreter>/, configured for the module
alone (no Qt, no tests, no MPI), so that a second wheel rebuilds only what changed and another
clone's tree takes what this one compiled from ccache. The wheel holds the package raftmere as
every build lays it out: the extension as its __init__, the type stub beside it and py.typed.
Needs CMake, a C++ compiler, pybind11 and the Python's headers; no Python package, no network.
"""

import base64
import hashlib
import os
import re
import shutil
import stat
import subprocess
import sys
import sysconfig
import time
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
PACKAGE_FILES = ["__init__" + sysconfig.get_config_var("EXT_SUFFIX"), "__init__.pyi", "py.typed"]
# The [project] keys this backend writes into the wheel's metadata; any other is refused.
KNOWN_PROJECT_KEYS = {"name", "dynamic", "description", "license", "requires-python", "dependencies"}


def get_requires_for_build_wheel(config_settings=None):
    return []


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    project = _project()
    tag = _wheel_tag()
    package = _build_package(tag)
    name = f"{project['name']}-{project['version']}-{tag}.whl"
    dist_info = f"{project['name']}-{project['version']}.dist-info"
    entries = [(f"raftmere/{file}", (package / file).read_bytes()) for file in PACKAGE_FILES]
    entries.append((f"{dist_info}/METADATA", _metadata(project).encode()))
    entries.append((f"{dist_info}/WHEEL", ("Wheel-Version: 1.0\nGenerator: raftmere_build_backend\n"
                                           f"Root-Is-Purelib: false\nTag: {tag}\n").encode()))
    _write_wheel(Path(wheel_directory) / name, entries, f"{dist_info}/RECORD")
    return name


def _fail(message):
    # What the frontend (pip, build) shows: the reason in one line, no traceback.
    raise SystemExit(f"raftmere: {message}")


def _project():
    """pyproject.toml's [project] with the version of CMakeLists.txt's project()."""
    if sys.version_info < (3, 11):
        _fail(f"the module needs Python 3.11 or later; {sys.executable} is {sys.version.split()[0]}.")
    import tomllib

    project = tomllib.loads((ROOT / "pyproject.toml").read_text(encoding="utf-8"))["project"]
    unknown = sorted(set(project) - KNOWN_PROJECT_KEYS)
    if unknown:
        _fail(f"pyproject.toml's [project] has keys that this backend does not write: {', '.join(unknown)}.")
    found = re.search(r"^project\(\s*Raftmere\s+VERSION\s+([0-9.]+)", (ROOT / "CMakeLists.txt").read_text(encoding="utf-8"),
                      re.MULTILINE)
    if not found:
        _fail("CMakeLists.txt names no project version (project(Raftmere VERSION ...)).")
    return {**project, "version": found.group(1)}


def _metadata(project):
    lines = ["Metadata-Version: 2.1", f"Name: {project['name']}", f"Version: {project['version']}",
             f"Summary: {project['description']}", f"License: {project['license']['text']}",
             f"Requires-Python: {project['requires-python']}"]
    lines += [f"Requires-Dist: {requirement}" for requirement in project["dependencies"]]
    return "\n".join(lines) + "\n"


def _wheel_tag():
    """The most specific tag of this interpreter (cp311-cp311-linux_x86_64): pip installs the wheel
    into this Python's version and ABI on this platform only."""
    if sys.implementation.name != "cpython":
        _fail(f"the module is built for CPython only; {sys.executable} is {sys.implementation.name}.")
    version = f"{sys.version_info.major}{sys.version_info.minor}"
    abi = "cp" + version + ("d" if sysconfig.get_config_var("Py_DEBUG") else "") + \
        ("t" if sysconfig.get_config_var("Py_GIL_DISABLED") else "")
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return f"cp{version}-{abi}-{platform}"


def _build_package(tag):
    """Builds the module's target; returns the folder of the package."""
    cmake = shutil.which("cmake")
    if not cmake:
        _fail("CMake is needed to build the module: install Debian's cmake.")
    tree = _configured_tree()
    # ccache finds what another tree compiled with the same flags when paths are taken relative
    # to the sources (every tree sits one level below them).
    environment = dict(os.environ, CCACHE_BASEDIR=os.environ.get("CCACHE_BASEDIR", str(ROOT)))
    if tree is None:
        tree = ROOT / f"build-wheel-{tag}-{hashlib.sha256(sys.executable.encode()).hexdigest()[:8]}"
        print(f"raftmere: building the module for {sys.executable} in {tree}", file=sys.stderr, flush=True)
        if not ((tree / "build.ninja").exists() or (tree / "Makefile").exists()):
            _configure(cmake, tree, environment)
    else:
        print(f"raftmere: the module for {sys.executable} from the build tree {tree}", file=sys.stderr, flush=True)
    build = [cmake, "--build", str(tree), "--target", "raftmere_python", "--parallel", str(os.cpu_count() or 1)]
    if subprocess.run(build, env=environment).returncode != 0:
        _fail("the module's build failed; the compiler's messages are above.")
    package = tree / "python" / "raftmere"
    missing = [file for file in PACKAGE_FILES if not (package / file).is_file()]
    if missing:
        _fail(f"the build gave no {', '.join(missing)} in {package}.")
    return package


def _configured_tree():
    """build/ when it is a release tree without sanitizers whose module is built for this very
    interpreter (a virtual environment's python is the interpreter it was made from), else None."""
    tree = ROOT / "build"
    try:
        cache = (tree / "CMakeCache.txt").read_text(encoding="utf-8", errors="replace")
    except OSError:
        return None
    values = dict(re.findall(r"^(Python_EXECUTABLE|RAFTMERE_SANITIZE|CMAKE_BUILD_TYPE):[A-Z]+=(.*)$", cache, re.MULTILINE))
    same_python = os.path.realpath(values.get("Python_EXECUTABLE", "")) == os.path.realpath(sys.executable)
    has_module = (tree / "python" / "CMakeFiles" / "raftmere_python.dir").is_dir()
    if same_python and has_module and values.get("CMAKE_BUILD_TYPE") == "Release" and not values.get("RAFTMERE_SANITIZE"):
        return tree
    return None


def _configure(cmake, tree, environment):
    configure = [cmake, "-S", str(ROOT), "-B", str(tree), "-DCMAKE_BUILD_TYPE=Release",
                 "-DRAFTMERE_WITH_QT=OFF", "-DRAFTMERE_TESTS=OFF", "-DCMAKE_DISABLE_FIND_PACKAGE_MPI=ON",
                 "-DRAFTMERE_PYTHON_REQUIRED=ON", f"-DPython_EXECUTABLE={sys.executable}"]
    if shutil.which("ninja"):
        configure += ["-G", "Ninja"]
    if shutil.which("ccache"):
        configure += ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"]
    if subprocess.run(configure, env=environment).returncode != 0:
        # The next attempt, once the missing piece is installed, starts afresh.
        (tree / "CMakeCache.txt").unlink(missing_ok=True)
        _fail("CMake could not configure the module's build; its message above says what is missing.")


def _write_wheel(path, entries, record_name):
    """The wheel's zip: each entry, then RECORD with every file's SHA-256 and size (PEP 427). Written
    with the standard library alone, so that any CPython builds its wheel without packages of its
    own (pip's --no-build-isolation installs none)."""
    record = []
    stamp = time.gmtime(int(os.environ.get("SOURCE_DATE_EPOCH", time.time())))[:6]
    partial = path.with_name(path.name + ".partial")
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in entries + [(record_name, None)]:
            if data is None:
                data = ("\n".join(record + [f"{record_name},,"]) + "\n").encode()
            else:
                digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
                record.append(f"{name},sha256={digest},{len(data)}")
            entry = zipfile.ZipInfo(name, date_time=max(stamp, (1980, 1, 1, 0, 0, 0)))
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = (stat.S_IFREG | (0o755 if name.endswith(".so") else 0o644)) << 16
            archive.writestr(entry, data)
    # Complete or not there: a wheel cut short by an error never stands under the final name.
    os.replace(partial, path)
