"""The fast tests of a build, run one by one, and the map of which of them
reach each line of the product's code: tools/mutate runs only the tests
that reach a changed line, fastest first, and stops at the first failure.

A test that never runs a line cannot notice a change to it, so running
only the tests that reach it decides the same as running them all, at a
fraction of the cost. The map is made from a coverage build (gcov, at -O0
so that every line keeps its own count), one test at a time, each with a
directory of its own for the counts of every process it starts.
"""

import concurrent.futures
import hashlib
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time

FAST = "host|network|source"
# What the map is made of: a change to any of these files may move a line
# or change what a test reaches.
MAPPED_SUFFIXES = (".cpp", ".h", ".txt", ".cmake")


# What makes a test a fixture's set-up or clean-up, not a test of its own.
FIXTURE_STEPS = ("FIXTURES_SETUP", "FIXTURES_CLEANUP")


def fast_tests(build, cwd, only=None):
    """The build's fast tests as ctest lists them: name, command, folder.

    ctest lists with the tests the set-up and clean-up of every fixture
    they need (the Wine server's start and stop), and each is left out
    here: run as a test among the others, the stop would end the server
    under the tests still running, and every run after it would start and
    set up a server of its own. What a fixture provides, the sweep's suite
    provides itself, once, around all the tests."""
    listing = subprocess.run(["ctest", "--test-dir", build, "-N", "-LE", FAST,
                              "--show-only=json-v1"] + (["-R", only] if only else []),
                             cwd=cwd, check=True,
                             stdout=subprocess.PIPE).stdout
    tests = []
    for test in json.loads(listing)["tests"]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        if any(step in properties for step in FIXTURE_STEPS):
            continue
        folder = properties.get("WORKING_DIRECTORY", build)
        tests.append({"name": test_name(test["name"]), "command": test["command"],
                      "cwd": folder})
    return tests


def gtest_tests(program, cwd, environment, prefix):
    """Each test of a GoogleTest program as a test of its own, as the
    program lists them."""
    listing = subprocess.run(program + ["--gtest_list_tests"], cwd=cwd, env=environment,
                             check=True, stdout=subprocess.PIPE, text=True).stdout
    tests, suite = [], ""
    for line in listing.splitlines():
        if not line.strip() or line.startswith("Running main()"):
            continue
        if not line.startswith(" "):
            suite = line.split("#")[0].strip()
            continue
        name = suite + line.split("#")[0].strip()
        tests.append({"name": prefix + name, "command": program + ["--gtest_filter=" + name],
                      "cwd": cwd, "env": environment})
    return tests


def test_name(listed):
    """A test's name without what ctest adds of its parameter: GoogleTest
    prints a parameter it has no printer for as its bytes, pointers and
    all, which differ from one build to the next."""
    return listed.split("  # GetParam() = ")[0]


def run_test(test, timeout, environment=None):
    """True when the test passes within the time; its seconds either way.
    The test runs in a process group of its own, ended whole afterwards:
    a program it started that a change made loop forever must not outlive
    it."""
    start = time.time()
    process = subprocess.Popen(test["command"], cwd=test["cwd"],
                               env=environment or test.get("env"), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        passed = process.wait(timeout=timeout) == 0
    except subprocess.TimeoutExpired:
        passed = False
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()
    return passed, time.time() - start


def failure_output(test, timeout, environment=None, lines=40):
    """The last lines a failing test wrote, run once more with its output
    kept: a baseline that fails must say why, not only which test."""
    try:
        done = subprocess.run(test["command"], cwd=test["cwd"], env=environment or test.get("env"),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout,
                              start_new_session=True)
        text = done.stdout.decode(errors="replace")
        ending = f"(exit status {done.returncode})"
    except subprocess.TimeoutExpired as expired:
        text = (expired.stdout or b"").decode(errors="replace")
        ending = f"(no end within {timeout} s)"
    return "\n".join(text.splitlines()[-lines:] + [ending])


def all_pass(tests, jobs, timeout_of):
    """Runs the tests, jobs at a time in the order given, and stops starting
    new ones at the first failure. True when every one passed."""
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        pending = set()
        for test in tests:
            if len(pending) >= jobs:
                done, pending = concurrent.futures.wait(
                    pending, return_when=concurrent.futures.FIRST_COMPLETED)
                if not all(f.result()[0] for f in done):
                    concurrent.futures.wait(pending)
                    return False
            pending.add(pool.submit(run_test, test, timeout_of(test["name"])))
        return all(f.result()[0] for f in concurrent.futures.as_completed(pending))


def tree_digest(root, folders):
    """What the map was made of: the contents of every source and build file
    of the folders, so that a map is never used for another tree."""
    digest = hashlib.sha256()
    for folder in sorted(folders):
        if os.path.isfile(os.path.join(root, folder)):
            with open(os.path.join(root, folder), "rb") as f:
                digest.update(folder.encode() + f.read())
        for top, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(MAPPED_SUFFIXES):
                    path = os.path.join(top, name)
                    digest.update(os.path.relpath(path, root).encode())
                    with open(path, "rb") as f:
                        digest.update(f.read())
    return digest.hexdigest()


def gcov_lines(counts_dir, gcov, root):
    """{product file: {line: count}} from one test's count files, each read
    beside the notes file that its object's compile left in its build (the
    count files lie under counts_dir at their object's own path)."""
    found = []
    for top, _, files in os.walk(counts_dir):
        for name in files:
            if name.endswith(".gcda"):
                counts = os.path.join(top, name)
                notes = os.path.join(os.sep, os.path.relpath(counts, counts_dir))
                os.symlink(notes[: -len(".gcda")] + ".gcno", counts[: -len(".gcda")] + ".gcno")
                found.append(counts)
    lines = {}
    if not found:
        return lines
    output = subprocess.run([gcov, "--json-format", "--stdout"] + found, cwd=counts_dir,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    for document in output.splitlines():
        for source in json.loads(document)["files"]:
            path = os.path.relpath(source["file"], root)
            if path.startswith("..") or not path.endswith(".cpp"):
                continue
            into = lines.setdefault(path, {})
            for line in source["lines"]:
                into[line["line_number"]] = into.get(line["line_number"], 0) + line["count"]
    return lines


def covered_by(test, gcov, root, scratch, index):
    """The lines one test reaches in every process it starts, and which
    lines have code at all."""
    counts_dir = os.path.join(scratch, str(index))
    environment = dict(test.get("env") or os.environ, GCOV_PREFIX=counts_dir,
                       GCOV_PREFIX_STRIP="0")
    # Under Wine at -O0 the crash sweep of one scenario takes many minutes.
    passed, seconds = run_test(test, 3600, environment)
    lines = gcov_lines(counts_dir, gcov, root)
    shutil.rmtree(counts_dir, ignore_errors=True)
    return passed, seconds, lines


def make_map(tests, gcov, root, folders, jobs, progress):
    """Runs every test of a coverage build alone and records, for each line
    of the product's code, the tests that run it."""
    reached, code_lines, seconds, failed = {}, {}, [], []
    with tempfile.TemporaryDirectory(prefix="holva-mutate-counts-") as scratch, \
            concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        futures = [pool.submit(covered_by, t, gcov, root, scratch, i) for i, t in enumerate(tests)]
        for index, future in enumerate(futures):
            passed, took, lines = future.result()
            seconds.append(round(took, 3))
            if not passed:
                failed.append(tests[index]["name"])
            for path, counts in lines.items():
                code = code_lines.setdefault(path, set())
                for line, count in counts.items():
                    code.add(line)
                    if count:
                        reached.setdefault(path, {}).setdefault(line, []).append(index)
            progress(index + 1, len(tests))
    return {"tree": tree_digest(root, folders), "failed": failed,
            "tests": [{"name": t["name"], "seconds": s} for t, s in zip(tests, seconds)],
            "code": {path: sorted(lines) for path, lines in code_lines.items()},
            "reached": {path: {str(line): ts for line, ts in sorted(lines.items())}
                        for path, lines in reached.items()}}


class TestMap:
    """Which tests reach a line: none when the line has code that no test
    runs, every test when the line has no code of its own (a declaration,
    a constant folded at compile time, the rest of a statement)."""

    def __init__(self, data):
        # A test that fails in the coverage build is given to no line: left
        # out, it can only let a change survive, never kill one wrongly.
        self.failed = {test_name(name) for name in data.get("failed", [])}
        self.names = [test_name(t["name"]) for t in data["tests"]
                      if test_name(t["name"]) not in self.failed]
        self.all_names = [test_name(t["name"]) for t in data["tests"]]
        self.seconds = {test_name(t["name"]): t["seconds"] for t in data["tests"]}
        self.code = {path: set(lines) for path, lines in data["code"].items()}
        self.reached = data["reached"]

    def builds(self, path):
        """Whether the build compiles the file at all (the Windows files are
        only in the Windows build)."""
        return path in self.code

    def tests_of(self, path, line):
        if line not in self.code.get(path, set()):
            return list(self.names)
        return [name for name in (self.all_names[i] for i in
                                  self.reached.get(path, {}).get(str(line), []))
                if name not in self.failed]

    def fastest_first(self, names):
        return sorted(names, key=lambda name: self.seconds.get(name, 0))


def load_map(path, root, folders):
    """The map in the file, or None when it was made of another tree."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    return TestMap(data) if data.get("tree") == tree_digest(root, folders) else None


def write_map(path, data):
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        json.dump(data, f)
        f.flush()
        os.fsync(f.fileno())
    os.replace(temporary, path)
