"""The example notebook runs headless, start to end, and draws its figures."""

from pathlib import Path

import nbformat
from nbclient import NotebookClient

NOTEBOOK = Path(__file__).resolve().parents[2] / "examples" / "raftmere.ipynb"


def test_the_example_notebook_runs_and_draws(tmp_path):
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    # The kernel is this Python (its kernel description names python3), with this PYTHONPATH.
    NotebookClient(notebook, timeout=600, kernel_name="python3", resources={"metadata": {"path": str(tmp_path)}}).execute()
    outputs = [output for cell in notebook.cells if cell.cell_type == "code" for output in cell.outputs]
    assert not [output for output in outputs if output.output_type == "error"]
    images = [output for output in outputs if "image/png" in output.get("data", {})]
    assert len(images) == 3  # the sweep, the faceted scan, the picture
    tables = [output for output in outputs if "text/html" in output.get("data", {})]
    assert any("mXLo" in table.data["text/html"] for table in tables)
