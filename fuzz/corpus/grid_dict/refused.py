{"dz": 1, "replicates": 0, "mode": "film", "xcrit": {"from": 0.4, "to": 0.3, "step": 0.05}, "nx": "sixty", "seed": 18446744073709551616}
