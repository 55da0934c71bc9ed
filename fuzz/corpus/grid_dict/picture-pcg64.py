{"nx": (40, 70), "generator": "pcg64", "seed": 5, "replicates": 2, "mode": "picture", "xchol": [0.1, 0.2]}
