{"nx": 60, "dx": [3, 5, 7], "xcrit": [0.3, "x"], "plot": {"columns": 9, "height_mm": 120.5, "width_mm": 150}}
