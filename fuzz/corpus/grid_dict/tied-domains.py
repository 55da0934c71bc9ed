{"nx": 50, "ny": "nx", "dx": [3, 5], "dy": "dx", "replicates": 2, "domains": True}
