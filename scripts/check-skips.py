#!/usr/bin/python3
"""Fails when a CTest run skipped a test its stage does not allow to skip.

    check-skips.py <ctest JUnit file> <allowlist>

The allowlist holds one test name a line, then its reason; # starts a comment. A skip outside it
fails, so that a fault cannot pass as a skip; an entry that no longer skips is reported.
"""
import sys
import xml.etree.ElementTree as ET


def main():
    junit, allowlist = sys.argv[1:3]
    allowed = {}
    with open(allowlist) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                name, _, reason = line.partition(" ")
                allowed[name] = reason.strip()
    skipped = [case.get("name") for case in ET.parse(junit).iter("testcase")
               if case.find("skipped") is not None]
    unexpected = [name for name in skipped if name not in allowed]
    for name in sorted(set(allowed) - set(skipped)):
        print("skips: %s is allowed to skip (%s) but did not" % (name, allowed[name]))
    for name in unexpected:
        print("skips: %s was skipped, and %s does not allow it" % (name, allowlist))
    print("skips: %d skipped, %d outside the allowlist" % (len(skipped), len(unexpected)))
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main())
