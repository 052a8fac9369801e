#!/usr/bin/python3
"""Fails when a CTest run skipped a test its stage does not allow to skip.

    check-skips.py <ctest JUnit file> <gtest report folder> <allowlist>
    check-skips.py - <gtest report folder> <allowlist>     (gtest runs without CTest: every report)

A skip is a CTest test that did not run (its skip code or skip message, or disabled), or a test
skipped or disabled inside a CTest test that runs many in one process (a shuffled or stand-in run),
read from the report it wrote to <gtest report folder>/<CTest test>.xml; the latter go by their
gtest names (Suite.Test).
The allowlist holds one test name a line, then its reason; # starts a comment. A skip outside it
fails, so that a fault cannot pass as a skip; an entry that no longer skips is reported.
"""
import os
import sys
import xml.etree.ElementTree as ET


def read_allowlist(path):
    allowed = {}
    with open(path) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                name, _, reason = line.partition(" ")
                if not reason.strip():
                    sys.exit("skips: %s allows %s without a reason" % (path, name))
                allowed[name] = reason.strip()
    return allowed


def gtest_skips(report):
    """The gtest names of the tests skipped or disabled in one gtest report."""
    return {"%s.%s" % (case.get("classname"), case.get("name")) for case in ET.parse(report).iter("testcase")
            if case.get("result") in ("skipped", "suppressed") or case.find("skipped") is not None}


def skipped_tests(junit, reports):
    """The names of the tests skipped in the CTest run of junit, or in every report when junit is -."""
    skipped = set()
    if junit == "-":
        for name in sorted(os.listdir(reports)):
            if name.endswith(".xml"):
                skipped |= gtest_skips(os.path.join(reports, name))
        return skipped
    for case in ET.parse(junit).iter("testcase"):
        name = case.get("name")
        if case.find("skipped") is not None or case.get("status") == "disabled":
            skipped.add(name)
            continue
        report = os.path.join(reports, name + ".xml")
        if os.path.isfile(report):
            skipped |= gtest_skips(report)
    return skipped


def main():
    junit, reports, allowlist = sys.argv[1:4]
    allowed = read_allowlist(allowlist)
    skipped = skipped_tests(junit, reports)
    unexpected = sorted(skipped - set(allowed))
    for name in sorted(set(allowed) - skipped):
        print("skips: %s is allowed to skip (%s) but did not" % (name, allowed[name]))
    for name in sorted(skipped & set(allowed)):
        print("skips: %s skipped (allowed: %s)" % (name, allowed[name]))
    for name in unexpected:
        print("skips: %s was skipped, and %s does not allow it" % (name, allowlist))
    print("skips: %d skipped, %d outside the allowlist" % (len(skipped), len(unexpected)))
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main())
