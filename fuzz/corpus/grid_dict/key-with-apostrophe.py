{"nx": 60, "ny": 60, "dx": [3, 5], "xcrit": {"from": 0.3060, "to": 0.40, "s'ep": 0.10}, "replicates": 3}
