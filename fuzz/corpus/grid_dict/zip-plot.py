{"nx": [100, 200], "ny": [50, 80], "zip": [["nx", "ny"]], "dx": 3, "plot": {"colour": "nx", "dpi": 110, "width_mm": 180.0}}
