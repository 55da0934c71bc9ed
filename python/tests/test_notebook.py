"""The example notebook runs headless, start to end, and draws its figures."""

import json
import sys
from pathlib import Path

import nbformat
from nbclient import NotebookClient

NOTEBOOK = Path(__file__).resolve().parents[2] / "examples" / "raftmere.ipynb"


def test_the_example_notebook_runs_and_draws(tmp_path, monkeypatch):
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    # The kernel is this very Python (a virtual environment's, the build tree's with its PYTHONPATH),
    # not the one a system-wide kernel description names: JUPYTER_PATH is looked in first.
    kernels = tmp_path / "jupyter" / "kernels" / "raftmere-test"
    kernels.mkdir(parents=True)
    (kernels / "kernel.json").write_text(json.dumps({
        "argv": [sys.executable, "-m", "ipykernel_launcher", "-f", "{connection_file}"],
        "display_name": "this Python", "language": "python"}))
    monkeypatch.setenv("JUPYTER_PATH", str(tmp_path / "jupyter"))
    NotebookClient(notebook, timeout=600, kernel_name="raftmere-test",
                   resources={"metadata": {"path": str(tmp_path)}}).execute()
    outputs = [output for cell in notebook.cells if cell.cell_type == "code" for output in cell.outputs]
    assert not [output for output in outputs if output.output_type == "error"]
    images = [output for output in outputs if "image/png" in output.get("data", {})]
    assert len(images) == 3  # the sweep, the faceted scan, the picture
    tables = [output for output in outputs if "text/html" in output.get("data", {})]
    assert any("mXLo" in table.data["text/html"] for table in tables)
