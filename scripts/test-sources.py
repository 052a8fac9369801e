#!/usr/bin/env python3
"""Picks the test sources that hold the tests a gtest filter selects.

    scripts/test-sources.py <tests folder> <program>=<folder> <filter> [<program>=<folder> <filter>...]

For each program, prints one line: the program and the sources (relative to the tests folder) of
its folder that define a test whose name the filter's positive patterns match. A test's name is
taken from the source as gtest forms it: Suite.Name for TEST and TEST_F, Prefix/Suite.Name for a
TEST_P suite instantiated in the same source, Suite/0.Name for a TYPED_TEST. A source with tests
that no pattern names is left out; one without tests (helpers, environments, listeners) stays. A
pattern that names no source fails, so that no test leaves quietly.
"""
import fnmatch
import pathlib
import re
import sys

TEST = re.compile(r"^\s*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\(\s*(\w+)\s*,\s*(\w+)", re.M)
INSTANTIATE = re.compile(r"INSTANTIATE_(?:TYPED_)?TEST_SUITE_P\(\s*(\w*)\s*,\s*(\w+)", re.M)


def names(source):
    """The test names a source defines, as gtest lists them (the first parameter or type as 0)."""
    text = source.read_text(errors="replace")
    prefixes = {}
    for prefix, suite in INSTANTIATE.findall(text):
        prefixes.setdefault(suite, []).append(prefix)
    found = set()
    for kind, suite, test in TEST.findall(text):
        if kind in ("TEST", "TEST_F"):
            found.add(f"{suite}.{test}")
        elif kind == "TYPED_TEST":
            found.add(f"{suite}/0.{test}")
        else:
            for prefix in prefixes.get(suite, [""]):
                lead = f"{prefix}/" if prefix else ""
                found.add(f"{lead}{suite}{'/0' if kind == 'TYPED_TEST_P' else ''}.{test}/0")
    return found


def main(argv):
    if len(argv) < 3 or len(argv) % 2 != 1:
        print(__doc__, file=sys.stderr)
        return 2
    top = pathlib.Path(argv[0])
    failed = False
    for spec, gtest_filter in zip(argv[1::2], argv[2::2]):
        program, folder = spec.split("=", 1)
        patterns = [p for p in gtest_filter.split("-", 1)[0].split(":") if p]
        chosen = []
        matched = set()
        for source in sorted((top / folder).rglob("*.cpp")):
            tests = names(source)
            hits = {p for p in patterns if any(fnmatch.fnmatchcase(t, p) for t in tests)}
            if hits or not tests:
                chosen.append(source.relative_to(top).as_posix())
                matched |= hits
        for pattern in patterns:
            if pattern not in matched:
                print(f"test-sources: {program}: no source defines a test matching {pattern}", file=sys.stderr)
                failed = True
        print(program, *chosen)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
