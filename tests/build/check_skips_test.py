#!/usr/bin/python3
"""scripts/check-skips.py over a real CTest run's JUnit report and a gtest report beside it."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

# CTest's own program (CTEST, as the build names it, else the one on the path) writes the report.
CTEST = os.environ.get("CTEST", "ctest")
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-skips.py")

# Skipped by its code, by its message and disabled; one passes, one runs many tests in one process.
CTEST_FILE = textwrap.dedent("""\
    add_test(passes /bin/true)
    add_test(prog.Shuffled /bin/true)
    add_test(skips.ByCode /bin/sh -c "exit 77")
    set_tests_properties(skips.ByCode PROPERTIES SKIP_RETURN_CODE 77)
    add_test(skips.ByMessage /bin/sh -c "echo '[  SKIPPED ] 1 test'")
    set_tests_properties(skips.ByMessage PROPERTIES SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]")
    add_test(skips.Disabled /bin/true)
    set_tests_properties(skips.Disabled PROPERTIES DISABLED TRUE)
    """)

# The report of prog.Shuffled, as gtest writes it: one passed, one skipped, a parameterised skip
# and a disabled test.
GTEST_REPORT = textwrap.dedent("""\
    <?xml version="1.0" encoding="UTF-8"?>
    <testsuites tests="5" failures="0" disabled="1" errors="0" time="0" name="AllTests">
      <testsuite name="S" tests="3" failures="0" disabled="1" skipped="1" errors="0" time="0">
        <testcase name="Runs" status="run" result="completed" time="0" classname="S" />
        <testcase name="Skips" status="run" result="skipped" time="0" classname="S">
          <skipped message="why"><![CDATA[why]]></skipped>
        </testcase>
        <testcase name="DISABLED_Off" status="notrun" result="suppressed" time="0" classname="S" />
      </testsuite>
      <testsuite name="In/P" tests="1" failures="0" disabled="0" skipped="1" errors="0" time="0">
        <testcase name="Skips/1" value_param="1" status="run" result="skipped" time="0" classname="In/P">
          <skipped message=""><![CDATA[]]></skipped>
        </testcase>
      </testsuite>
    </testsuites>
    """)

SKIPPED = ["In/P.Skips/1", "S.DISABLED_Off", "S.Skips", "skips.ByCode", "skips.ByMessage", "skips.Disabled"]


class CheckSkips(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        top = cls.folder.name
        with open(os.path.join(top, "CTestTestfile.cmake"), "w") as f:
            f.write(CTEST_FILE)
        cls.junit = os.path.join(top, "junit.xml")
        subprocess.run([CTEST, "--test-dir", top, "-Q", "--output-junit", cls.junit], check=True)
        cls.reports = os.path.join(top, "gtest-xml")
        os.mkdir(cls.reports)
        with open(os.path.join(cls.reports, "prog.Shuffled.xml"), "w") as f:
            f.write(GTEST_REPORT)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def check(self, allowlist, junit=None):
        path = os.path.join(self.folder.name, "allowed.txt")
        with open(path, "w") as f:
            f.write("# a comment\n" + allowlist)
        return subprocess.run([sys.executable, SCRIPT, junit or self.junit, self.reports, path],
                              capture_output=True, text=True)

    def test_every_kind_of_skip_outside_the_allowlist_fails(self):
        result = self.check("")
        self.assertEqual(1, result.returncode, result.stdout)
        unexpected = sorted(line.split()[1] for line in result.stdout.splitlines() if "does not allow" in line)
        self.assertEqual(SKIPPED, unexpected)
        self.assertIn("skips: 6 skipped, 6 outside the allowlist", result.stdout)

    def test_allowed_skips_pass_and_a_stale_entry_is_reported(self):
        allowed = "".join("%s cannot run here\n" % name for name in SKIPPED)
        result = self.check(allowed + "gone.Test  no longer skips\n")
        self.assertEqual(0, result.returncode, result.stdout)
        self.assertIn("skips: gone.Test is allowed to skip (no longer skips) but did not", result.stdout)
        self.assertIn("skips: 6 skipped, 0 outside the allowlist", result.stdout)

    def test_one_skip_left_out_of_the_allowlist_fails_alone(self):
        allowed = "".join("%s cannot run here\n" % name for name in SKIPPED if name != "S.DISABLED_Off")
        result = self.check(allowed)
        self.assertEqual(1, result.returncode, result.stdout)
        self.assertIn("skips: S.DISABLED_Off was skipped", result.stdout)
        self.assertIn("1 outside the allowlist", result.stdout)

    def test_without_ctest_every_report_counts(self):
        result = self.check("S.Skips cannot run here\n", junit="-")
        self.assertEqual(1, result.returncode, result.stdout)
        unexpected = sorted(line.split()[1] for line in result.stdout.splitlines() if "does not allow" in line)
        self.assertEqual(["In/P.Skips/1", "S.DISABLED_Off"], unexpected)

    def test_an_entry_needs_its_reason(self):
        result = self.check("skips.ByCode\n")
        self.assertNotEqual(0, result.returncode)
        self.assertIn("allows skips.ByCode without a reason", result.stderr)


if __name__ == "__main__":
    unittest.main()
