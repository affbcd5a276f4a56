#!/usr/bin/env python3
"""Every test of a build has a time limit of its own (cmake/test_timeouts.cmake), so that a
test that hangs fails in its time rather than ctest's default of 1500 s. Lists those that
have none, and fails.

    check_timeouts.py CTEST BUILD_DIR
"""
import json
import subprocess
import sys


def main():
    ctest, build = sys.argv[1:3]
    listed = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"],
                            check=True, capture_output=True, text=True).stdout
    tests = json.loads(listed)["tests"]
    missing = [test["name"] for test in tests
               if not any(p["name"] == "TIMEOUT" for p in test.get("properties", []))]
    for name in missing:
        print(f"no TIMEOUT: {name}")
    if missing or not tests:
        print(f"FAIL: {len(missing)} of {len(tests)} tests have no time limit of their own")
        return 1
    print(f"PASS: each of the {len(tests)} tests has a time limit of its own")
    return 0


if __name__ == "__main__":
    sys.exit(main())
