#!/usr/bin/env bash
# pbtool's options and failures: "--name value", "--name=value" and "--" work alike everywhere;
# "--bin DIR" is taken in any position by the groups that read the installation (so pkg and nvb
# work from the build folder) and refused by the others; passwords only come from files; a
# failure is one line that names its file, exit 1, and bad input is a failure, never a success;
# progress shows on a terminal only.
set -eu
pbtool="$1"
installation="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

run() {
  set +e
  "$pbtool" "$@" >out 2>err </dev/null
  status=$?
  set -e
}

# The command words, the file the line must name, then the arguments.
expect_failure() {
  local command="$1" file="$2"
  shift 2
  run "$@"
  [ "$status" = 1 ] || fail "$*: exit $status, not 1"
  [ "$(wc -l <err)" = 1 ] || fail "$*: $(wc -l <err) lines on stderr"
  grep -q "^pbtool: $command: .*$file" err || fail "$*: $(cat err)"
  if grep -qE "stoi|std::|[A-Z][A-Za-z]+::" err; then fail "$*: internal text $(cat err)"; fi
}

expect_usage_error() {
  local reason="$1"
  shift
  run "$@"
  [ "$status" = 2 ] || fail "$*: exit $status, not 2"
  head -n 1 err | grep -qF -- "$reason" || fail "$*: $(head -n 1 err)"
}

# Both option forms, before and after the operands.
"$pbtool" sfs create a.nvc2 --page-size=1024 >/dev/null
"$pbtool" sfs create --extent-size 4 --page-size 2048 b.nvc2 >/dev/null
grep -Eq "page size +1024$" <("$pbtool" sfs header a.nvc2)
grep -Eq "page size +2048$" <("$pbtool" sfs header b.nvc2)
grep -Eq "extent size +4$" <("$pbtool" sfs header b.nvc2)
expect_usage_error "--page-size takes a whole number from 544 to" sfs create x.nvc2 --page-size 12abc
expect_usage_error "--raw takes no value" sfs cat a.nvc2 name --raw=1
expect_usage_error "--level needs N" sfs put a.nvc2 file --level
test ! -e x.nvc2

# "--bin DIR" anywhere, in either form; "--" makes "--help" a text to sign.
signature=$("$pbtool" sign --bin "$installation" hello)
[ "$("$pbtool" --bin "$installation" sign hello)" = "$signature" ]
[ "$("$pbtool" sign hello --bin="$installation")" = "$signature" ]
"$pbtool" sign --bin "$installation" -- --help | grep -Eqx "[0-9A-F]{40}"
expect_usage_error "pbtool: sfs info: unknown option --bin" sfs info a.nvc2 --bin "$installation"
expect_usage_error "pbtool: sfs info: unknown option --bin" --bin "$installation" sfs info a.nvc2
expect_failure "settings" "$work/none" settings --bin "$work/none"

# A package under the installation's password, made, unpacked and read from here.
mkdir project
printf '<album><info><prod>P77</prod><collection>Col</collection></info></album>' >project/album.def
"$pbtool" pkg zip project album.nvb --bin "$installation"
"$pbtool" pkg unpack --bin "$installation" album.nvb unpacked | grep -q "^result 0$"
cmp project/album.def unpacked/album.def
"$pbtool" nvb info album.nvb --bin="$installation" | grep -q "^prod: P77$"
# An installation without the password is told as such, before anything is unpacked.
mkdir emptybin
expect_failure "pkg unpack" "emptybin/secrets.cfg lacks" pkg unpack album.nvb unpacked2 --bin emptybin
test ! -e unpacked2

# Passwords come from files only.
expect_usage_error "unknown option --password" sfs create p.nvc2 --password secret
test ! -e p.nvc2
expect_failure "sfs info" "no-password-file" sfs info a.nvc2 --password-file no-password-file

# Failures name their file; bad input is a failure.
head -c 300 /dev/urandom >random.xml
: >empty.sil
mkdir tree
head -c 200000 /dev/urandom >tree/photo.jpg
"$pbtool" nvb index-add index.xml t1.nvt 1 0 1
expect_failure "sfs header" "none.nvc2" sfs header none.nvc2
expect_failure "sfs import" "no-tree" sfs import a.nvc2 no-tree
expect_failure "stor list" "none.stor" stor list none.stor
expect_failure "hck unpack" "none.pk" hck unpack none.pk out.bin
expect_failure "image info" "none.jpg" image info none.jpg
expect_failure "fonts dump" "none.dat" fonts dump none.dat
expect_failure "lang check" "empty.sil" lang check empty.sil
expect_failure "soap cache-decode" "random.xml" soap cache-decode random.xml --bin "$installation"
expect_failure "nvb index-remove" "index.xml" nvb index-remove index.xml nothing.nvt
expect_failure "nvb index" "none-index.xml" nvb index none-index.xml
expect_failure "pkg list" "none.zip" pkg list none.zip
expect_failure "nvb project" "none.nvc2" nvb project none.nvc2 opened --bin "$installation"
expect_failure "pkg save" "no-work" pkg save store.nvc2 no-work --bin "$installation"
test ! -e store.nvc2 -a ! -e none-index.xml -a ! -e out.bin -a ! -e opened
expect_failure "sfs get" "a.nvc2" sfs get a.nvc2 nothing
# Bytes that are no picture, font, shape, document, archive or package: each reader's text is
# told with the file's name, and nothing is written.
while IFS='|' read -r command operands; do
  # shellcheck disable=SC2086 # the command and its operands are words
  expect_failure "$command" "random.xml" $command $operands
done <<'TABLE'
image encode|random.xml made.jpg
bitmap rotate|left random.xml made.png
fonts dump|random.xml
render|random.xml 1 made.png
doc show|random.xml
nvb show|random.xml
nvb extract|random.xml made
pkg list|random.xml
TABLE
test -z "$(ls -d made* 2>/dev/null)"
"$pbtool" nvb index-remove index.xml T1.NVT
grep -q "^Simples (0)$" <("$pbtool" nvb index index.xml)

# Progress on a terminal, not in a redirected stderr.
script -qec "'$pbtool' sfs import a.nvc2 tree shown" /dev/null >terminal
grep -q "importing 100% tree/photo.jpg" terminal
"$pbtool" sfs import a.nvc2 tree hidden 2>err >/dev/null
[ ! -s err ] || fail "progress in a redirected stderr: $(cat err)"
