#!/usr/bin/env bash
# tools/fuzz, tools/mutate and tools/host-matrix take a wrong word as a
# usage error: the usage
# line on standard error, status 64, nothing on standard output, and nothing
# else done. Each runs in a copy of the tree's tools and product folders,
# with stand-ins for cmake, ctest, make and the compilers that write down
# every call: a build started is a call written down, and no file of the
# copy may change, go or come. A right word must reach the stand-ins, or
# they would prove nothing.
#   tool_usage_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/holva-tool-usage.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir -p "$tree" "$work/bin"
for folder in tools platform core alarm mode dialogue server setup app; do
  cp -R "$source_dir/$folder" "$tree/"
done
for program in cmake ctest make ninja cc c++ gcc g++ clang clang++ debootstrap unshare chroot; do
  printf '#!/bin/sh\necho "%s $*" >> "%s"\nexit 99\n' "$program" "$work/calls" > "$work/bin/$program"
  chmod +x "$work/bin/$program"
done
PATH=$work/bin:$PATH

# Every file and directory of the copy, with its size and its time of change.
snapshot() {
  (cd "$tree" && find . -printf '%y %p %s %T@\n' | sort)
}
snapshot > "$work/before"

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
run() {
  local tool=$1
  shift
  rm -f "$work/calls"
  status=0
  (cd "$work" && "$tree/tools/$tool" "$@") > "$work/out" 2> "$work/err" || status=$?
}

# A wrong word: status 64, the usage line, and nothing else.
refused() {
  local tool=$1 line
  run "$@"
  line="tools/$*"
  [ "$status" -eq 64 ] || fail "$line: status $status, not 64"
  grep -q "^usage: tools/$tool " "$work/err" || fail "$line: no usage line: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$line: wrote to standard output: $(cat "$work/out")"
  [ ! -e "$work/calls" ] || fail "$line: started a build: $(cat "$work/calls")"
  snapshot | cmp -s - "$work/before" || fail "$line: changed the tree"
}

# A right word gets as far as the build, which the stand-ins refuse.
accepted() {
  run "$@"
  [ "$status" -ne 64 ] || fail "tools/$*: refused: $(cat "$work/err")"
  [ -e "$work/calls" ] || fail "tools/$*: reached no build: the stand-ins catch nothing"
}

refused fuzz --bogus
refused fuzz 0
refused fuzz 12x
refused fuzz --runs
refused fuzz --runs abc
refused fuzz --time 0
refused fuzz --workers -1
refused fuzz --long
refused fuzz --long --cost --runs 3
refused fuzz --only
refused fuzz --only ''
refused fuzz --only nosuch
refused fuzz --only dispatch,nosuch
refused fuzz --only ,dispatch
accepted fuzz 1
accepted fuzz --long --runs 5 --workers 2 --only dispatch,dos_text_file

refused mutate --bogus
refused mutate --jobs
refused mutate --jobs 0
refused mutate --jobs x
refused mutate --sample -1
refused mutate --shard 3/2
refused mutate --shard 0/2
refused mutate --shard x
refused mutate nosuch
refused mutate drill
refused mutate ../alarm
refused mutate alarm/nosuch.cpp
refused mutate alarm/code_index_test.cpp
refused mutate alarm/code_index.h
refused mutate --again "$work/no-report.txt"
refused mutate --report "$work/no-directory/report.txt"
refused mutate --map "$work/no-directory/map.json"
refused mutate --progress "$work/no-directory/progress.jsonl"
accepted mutate --jobs 1 alarm/code_index.cpp
accepted mutate --jobs 1 --shard 2/4 --report "$work/report.txt" server

# The host matrix refuses before it makes a root or enters one.
refused host-matrix --bogus
refused host-matrix sid
refused host-matrix --jobs
refused host-matrix --jobs 0
refused host-matrix --jobs x
refused host-matrix --network sid
refused host-matrix --deb "$work/holva.deb" forky
refused host-matrix --walk
refused host-matrix --walk trixie --deb "$work/holva.deb"
refused host-matrix --walk --deb "$work/no-such.deb"

[ "$failed" -eq 0 ] || exit 1
echo "tools/fuzz, tools/mutate and tools/host-matrix: every wrong word refused before any build"
