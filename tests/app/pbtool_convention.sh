#!/usr/bin/env bash
# pbtool's one command-line convention, walked over every group and verb that "pbtool --help"
# lists, so that a new group is held to it as soon as it is listed: "--help" after the command
# (and after its operands) prints the command's usage on stdout and exits 0; a missing or unknown
# verb, an unknown option and a wrong number of operands print one line and the usage on stderr,
# exit 2 and write nothing; the README lists every group.
set -eu
pbtool="$1"
readme="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The commands run in an empty folder, which a usage error must leave empty.
mkdir "$work/cwd"
cd "$work/cwd"

fail() {
  echo "FAIL: pbtool $*" >&2
  exit 1
}

# Runs pbtool with the arguments; its stdout, stderr and exit status land in out, err, status.
run() {
  set +e
  "$pbtool" "$@" >"$work/out" 2>"$work/err"
  status=$?
  set -e
}

# The command words, then the arguments: the usage of the command words on stdout, nothing else.
expect_help() {
  local command="$1"
  shift
  run "$@"
  [ "$status" = 0 ] || fail "$*: exit $status, not 0"
  [ ! -s "$work/err" ] || fail "$*: writes on stderr"
  head -n 1 "$work/out" | grep -q "^usage: pbtool $command\b" || fail "$*: no usage of $command"
}

# The scope the one line names, its reason, then the arguments: exit 2, that line and the usage
# of the scope on stderr, nothing on stdout, no file made.
expect_usage_error() {
  local scope="$1" reason="$2"
  shift 2
  run "$@"
  [ "$status" = 2 ] || fail "$*: exit $status, not 2"
  [ ! -s "$work/out" ] || fail "$*: writes on stdout"
  head -n 1 "$work/err" | grep -qF "pbtool: $scope$reason" || fail "$*: first line $(head -n 1 "$work/err")"
  sed -n 2p "$work/err" | grep -q "^usage: pbtool" || fail "$*: no usage after the line"
  [ -z "$(ls -A)" ] || fail "$*: wrote $(ls -A)"
}

# The operands of a usage line "usage: pbtool WORDS OPERANDS [OPTIONS]" after the command words.
operands_of() {
  head -n 1 "$work/out" | sed -e "s/^usage: pbtool $1//" -e 's/ \[OPTIONS\]$//'
}

walk_command() {
  local command="$1"
  local -a words
  read -ra words <<<"$command"
  expect_help "$command" "${words[@]}" --help
  expect_help "$command" "${words[@]}" operand --help
  local operands required total
  operands=$(operands_of "$command")
  required=$(sed 's/\[.*//' <<<"$operands" | wc -w)
  total=$(tr -d '[]' <<<"$operands" | wc -w)
  local -a given=()
  for ((i = 1; i <= required; ++i)); do given+=("o$i"); done
  expect_usage_error "$command: " "unknown option --no-such-option" \
    "${words[@]}" "${given[@]}" --no-such-option
  if [ "$required" -gt 0 ]; then
    expect_usage_error "$command: " "wrong number of operands" "${words[@]}"
  fi
  if [[ "$operands" != *...* ]]; then
    local -a toomany=()
    for ((i = 0; i <= total; ++i)); do toomany+=("o$i"); done
    expect_usage_error "$command: " "wrong number of operands" "${words[@]}" "${toomany[@]}"
  fi
  commands=$((commands + 1))
}

expect_usage_error "" "missing group"
sed -n 2p "$work/err" | grep -q "^usage: pbtool GROUP" || fail "alone: no overview"
expect_usage_error "" 'unknown group "no-such-group"' no-such-group
run --help
[ "$status" = 0 ] && grep -q "^groups:" "$work/out" || fail "--help: no groups"
groups=$(sed -n '/^groups:/,/^$/p' "$work/out" | awk 'NR > 1 && NF { print $1 }')

commands=0
for group in $groups; do
  grep -q "^| \`$group\` |" "$readme" || fail "$group: not in the README's table of groups"
  run "$group" --help
  [ "$status" = 0 ] || fail "$group --help: exit $status"
  verbs=$(sed -n '/^verbs:/,/^$/p' "$work/out" | awk 'NR > 1 && NF { print $1 }')
  if [ -z "$verbs" ]; then
    walk_command "$group"
    continue
  fi
  expect_help "$group VERB" "$group" --help
  expect_usage_error "$group: " "missing verb" "$group"
  expect_usage_error "$group: " 'unknown verb "no-such-verb"' "$group" no-such-verb
  for verb in $verbs; do walk_command "$group $verb"; done
done
# The walk saw the groups and verbs that stand in the tables today.
[ "$(wc -w <<<"$groups")" -ge 15 ] || fail "--help lists $(wc -w <<<"$groups") groups"
[ "$commands" -ge 50 ] || fail "the walk found $commands commands"
