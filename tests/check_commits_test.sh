#!/usr/bin/env bash
# tools/check-commits on a throwaway repository: the commits since the base
# pass when each has a subject of at most 72 characters, a blank line and a
# body, and a single planted commit that breaks the rule fails the check with
# its reason; the commits before the base and git's merge commits never count.
#   check_commits_test.sh SOURCE_DIR
set -euo pipefail
check=$1/tools/check-commits
work=$(mktemp -d "${TMPDIR:-/tmp}/holva-check-commits.XXXXXX")
trap 'rm -rf "$work"' EXIT
repository=$work/repository
export GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=test@example.invalid
export GIT_COMMITTER_NAME=Test GIT_COMMITTER_EMAIL=test@example.invalid
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
git init -q -b main "$repository"

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
commit() {
  git -C "$repository" commit -q --allow-empty --cleanup=verbatim -m "$1"
}
# The check passes (expect 0) or fails (expect 1) with `expected` in its output.
expect() {
  local want=$1 expected=$2 base=$3 status=0 output
  output=$("$check" "$repository" "$base" 2>&1) || status=$?
  if [ "$status" -ne "$want" ]; then
    fail "status $status, not $want, for: $(git -C "$repository" log -1 --format=%s)"
  fi
  if [[ "$output" != *"$expected"* ]]; then
    fail "'$expected' not in: $output"
  fi
}

# History before the rule: bad messages that stay as they are.
commit "an old subject that runs on and on well past the seventy-two characters of the rule"
commit "old, and no body"
base=$(git -C "$repository" rev-parse HEAD)
expect 0 "0 commits since" "$base"

commit "$(printf 'Name the call words\n\nA number says nothing of what the host passed.')"
# Exactly 72 characters, two of them Finnish letters of two bytes each.
commit "$(printf '%s\n\nThe longest subject the rule takes.' \
  "Kerää sanat yhteen: $(printf 'x%.0s' $(seq 1 52))")"
git -C "$repository" checkout -q -b side
commit "$(printf 'A change on a side branch\n\nMerged below with the message git writes.')"
git -C "$repository" checkout -q main
git -C "$repository" merge -q --no-ff --no-edit side
expect 0 "3 commits since" "$base"

# Each bad message planted alone on top of the good history.
good=$(git -C "$repository" rev-parse HEAD)
planted=(
  "$(printf '%s\n\nA body.' "$(printf 'y%.0s' $(seq 1 73))")|73 characters, more than 72"
  "$(printf 'A subject\nwrapped onto a second line\n\nA body.')|not followed by a blank line"
  "A subject alone|no body that says why"
  "$(printf 'A subject\n\n   \n')|no body that says why"
  "$(printf '  \n\nA body under an empty subject.')|the subject line is empty"
)
for case in "${planted[@]}"; do
  git -C "$repository" reset -q --hard "$good"
  commit "${case%|*}"
  expect 1 "${case##*|}" "$base"
done

# A base that is not there, or not behind HEAD, is an error, not a pass.
git -C "$repository" reset -q --hard "$good"
expect 1 "is not in" "0123456789012345678901234567890123456789"
git -C "$repository" checkout -q --orphan elsewhere
commit "$(printf 'Another root\n\nNot behind main.')"
git -C "$repository" checkout -q main
expect 1 "not an ancestor of HEAD" "$(git -C "$repository" rev-parse elsewhere)"

# The rule's base is this repository's own commit.
source_repository=$1
if git -C "$source_repository" rev-parse --git-dir >/dev/null 2>&1; then
  base_of_rule=$(sed -n 's/^readonly kRuleBase=//p' "$check")
  if ! git -C "$source_repository" cat-file -e "$base_of_rule^{commit}" 2>/dev/null; then
    fail "the rule's base $base_of_rule is no commit of $source_repository"
  fi
fi

if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "check-commits: every case as expected"
