"""The rules by which tools/mutate decides what a change needs: which
system's build compiles a line, and which tests a changed line is given.
A wrong rule here passes changes that no test ever ran."""

import importlib.machinery
import os
import sys
import tempfile
import time
import types
import unittest

TOOLS = os.path.join(sys.argv.pop(1) if len(sys.argv) > 1 else ".", "tools")
sys.path.insert(0, TOOLS)
# tools/mutate has no .py name to import it by: its source is loaded as a
# module of its own.
mutate = types.ModuleType("mutate")
mutate.__file__ = os.path.join(TOOLS, "mutate")
importlib.machinery.SourceFileLoader("mutate", mutate.__file__).exec_module(mutate)
import mutation_tests  # noqa: E402  (found beside tools/mutate)


class SystemsOfLines(unittest.TestCase):
    def test_each_line_has_the_system_whose_build_compiles_it(self):
        source = [
            "int both = 1;",          # 1
            "#ifdef _WIN32",          # 2
            "int windows = 1;",       # 3
            "#if HOLVA_X",            # 4
            "int nested = 1;",        # 5
            "#endif",                 # 6
            "#else",                  # 7
            "int posix = 1;",         # 8
            "#endif",                 # 9
            "#ifndef _WIN32",         # 10
            "int posix_too = 1;",     # 11
            "#else",                  # 12
            "int windows_too = 1;",   # 13
            "#endif",                 # 14
            "#if defined(_WIN32)",    # 15
            "int windows_again = 1;", # 16
            "#endif",                 # 17
            "#ifdef HOLVA_Y",         # 18
            "int other = 1;",         # 19
            "#else",                  # 20
            "int other_else = 1;",    # 21
            "#endif",                 # 22
        ]
        systems = mutate.systems_of(line + "\n" for line in source)
        expected = {1: "both", 3: "windows", 5: "windows", 8: "posix", 11: "posix",
                    13: "windows", 16: "windows", 19: "both", 21: "both"}
        for line, system in expected.items():
            with self.subTest(line=source[line - 1]):
                self.assertEqual(systems[line - 1], system)

    def test_a_change_only_windows_compiles_is_left_to_the_windows_sweep(self):
        cases = [("platform/win32_files.cpp", "both", True),
                 ("platform/console_buffer.cpp", "windows", True),
                 ("platform/console_buffer.cpp", "posix", False),
                 ("platform/posix_files.cpp", "both", False)]
        for path, system, windows in cases:
            with self.subTest(path=path, system=system):
                mutant = {"file": path, "system": system}
                self.assertEqual(mutate.windows_only(mutant), windows)
                self.assertEqual(mutate.WindowsSuite.sweeps(None, mutant), windows)
                self.assertEqual(mutate.NativeSuite.sweeps(None, mutant), not windows)


class TestsOfALine(unittest.TestCase):
    MAP_DATA = {
        "tests": [{"name": "Slow.Test", "seconds": 9.0},
                  {"name": "Fast.Test", "seconds": 0.1},
                  {"name": "P/Param.Test/0  # GetParam() = 8-byte object <00-83>", "seconds": 1}],
        "code": {"core/a.cpp": [3, 4, 5]},
        "reached": {"core/a.cpp": {"3": [0, 1], "4": [2]}},
    }
    MAP = mutation_tests.TestMap(MAP_DATA)

    def test_a_line_gets_the_tests_that_run_it(self):
        cases = [(3, ["Slow.Test", "Fast.Test"]),
                 (4, ["P/Param.Test/0"]),  # a parameter's bytes are no part of a name
                 (5, []),                  # code that no test runs
                 (9, ["Slow.Test", "Fast.Test", "P/Param.Test/0"])]  # no code of its own
        for line, tests in cases:
            with self.subTest(line=line):
                self.assertEqual(self.MAP.tests_of("core/a.cpp", line), tests)

    def test_a_test_that_fails_in_the_coverage_build_is_given_to_no_line(self):
        failing = mutation_tests.TestMap(dict(self.MAP_DATA, failed=["Fast.Test"]))
        self.assertEqual(failing.tests_of("core/a.cpp", 3), ["Slow.Test"])
        self.assertEqual(failing.tests_of("core/a.cpp", 9), ["Slow.Test", "P/Param.Test/0"])

    def test_the_fastest_run_first_and_a_file_not_built_is_known(self):
        self.assertEqual(self.MAP.fastest_first(["Slow.Test", "Fast.Test"]),
                         ["Fast.Test", "Slow.Test"])
        self.assertTrue(self.MAP.builds("core/a.cpp"))
        self.assertFalse(self.MAP.builds("platform/win32_files.cpp"))


class ListingTests(unittest.TestCase):
    # A build's test file as CMake writes it: the Wine server's start and
    # stop are the set-up and clean-up of the tests that need the server.
    CTEST_FILE = """
add_test(Wine.A "true")
set_tests_properties(Wine.A PROPERTIES FIXTURES_REQUIRED wine WORKING_DIRECTORY "/tmp")
add_test(WineServer.Start "true")
set_tests_properties(WineServer.Start PROPERTIES FIXTURES_SETUP wine)
add_test(WineServer.Stop "false")
set_tests_properties(WineServer.Stop PROPERTIES FIXTURES_CLEANUP wine)
add_test(Wine.B "true")
add_test(Host.C "true")
set_tests_properties(Host.C PROPERTIES LABELS host)
"""

    def test_a_fixtures_set_up_and_clean_up_are_no_tests_of_the_sweep(self):
        with tempfile.TemporaryDirectory() as build:
            with open(os.path.join(build, "CTestTestfile.cmake"), "w", encoding="utf-8") as f:
                f.write(self.CTEST_FILE)
            cases = [(None, [("Wine.A", "/tmp"), ("Wine.B", build)]),
                     (r"^Wine\.", [("Wine.A", "/tmp"), ("Wine.B", build)]),
                     (r"Server", [])]
            for only, listed in cases:
                with self.subTest(only=only):
                    tests = mutation_tests.fast_tests(build, build, only=only)
                    self.assertEqual([(t["name"], t["cwd"]) for t in tests], listed)


class RunningTests(unittest.TestCase):
    def test_the_first_failure_stops_the_run_and_a_stray_program_is_ended(self):
        passing = {"name": "ok", "command": ["true"], "cwd": "/"}
        failing = {"name": "bad", "command": ["false"], "cwd": "/"}
        self.assertTrue(mutation_tests.all_pass([passing] * 3, 2, lambda _: 10))
        self.assertFalse(mutation_tests.all_pass([passing, failing, passing], 1, lambda _: 10))
        # A test whose program it started outlives it: the whole group goes.
        with tempfile.TemporaryDirectory() as scratch:
            pid_file = os.path.join(scratch, "stray")
            stray = {"name": "stray", "cwd": "/",
                     "command": ["sh", "-c", f"sleep 300 & echo $! > {pid_file}; wait"]}
            passed, _ = mutation_tests.run_test(stray, 0.5)
            self.assertFalse(passed)
            with open(pid_file, encoding="utf-8") as f:
                pid = int(f.read())
        self.assertTrue(ended(pid), f"the test's sleep {pid} still runs")

    def test_a_failing_baseline_test_says_its_last_lines_and_how_it_ended(self):
        noisy = {"name": "noisy", "cwd": "/",
                 "command": ["sh", "-c", "seq 1 50; echo why it failed >&2; exit 3"]}
        said = mutation_tests.failure_output(noisy, 10, lines=3).splitlines()
        self.assertEqual(said, ["49", "50", "why it failed", "(exit status 3)"])
        hung = {"name": "hung", "cwd": "/", "command": ["sh", "-c", "echo started; exec sleep 30"]}
        self.assertEqual(mutation_tests.failure_output(hung, 0.5).splitlines()[-1],
                         "(no end within 0.5 s)")


def ended(pid):
    """Gone, or a zombie that nobody has reaped yet."""
    for _ in range(50):
        try:
            with open(f"/proc/{pid}/stat", encoding="utf-8") as f:
                if f.read().rsplit(")", 1)[1].split()[0] == "Z":
                    return True
        except FileNotFoundError:
            return True
        time.sleep(0.05)
    return False


if __name__ == "__main__":
    unittest.main()
