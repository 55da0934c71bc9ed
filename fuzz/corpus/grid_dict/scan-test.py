{"nx": 60, "ny": 60, "dx": [3, 5], "xcrit": {"from": 0.30, "to": 0.40, "step": 0.05}, "replicates": 3}
