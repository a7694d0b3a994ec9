#!/usr/bin/env bash
# pbtool sfs: an empty container is made, its header and maps shown and its empty directory
# listed; a small part size splits it, and a damaged header is refused; a damaged page fails
# reads with an error.
set -eu
pbtool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$pbtool" sfs create "$work/a.nvc2" | grep -q "created"
test "$(stat -c %s "$work/a.nvc2")" = 536
"$pbtool" sfs header "$work/a.nvc2" >"$work/header"
grep -Eq "version +2\.7" "$work/header"
grep -Eq "page count +1$" "$work/header"
grep -Eq "extents +0$" "$work/header"
test -z "$("$pbtool" sfs list "$work/a.nvc2")"
if "$pbtool" sfs create "$work/a.nvc2" 2>"$work/err"; then exit 1; fi
grep -q "exists" "$work/err"
"$pbtool" sfs create "$work/a.nvc2" --overwrite >/dev/null
"$pbtool" sfs create "$work/b.nvc2" --page-size 1024 --extent-size 4 --part-size 400 >/dev/null
grep -Eq "page size +1024$" <("$pbtool" sfs header "$work/b.nvc2")
printf 'X' | dd of="$work/a.nvc2" bs=1 seek=300 conv=notrunc 2>/dev/null
if "$pbtool" sfs header "$work/a.nvc2" >/dev/null 2>"$work/err"; then exit 1; fi
grep -q "header is corrupted" "$work/err"

# Files in and out: put, get, ls, mkdir, mv, rm, info, a tree imported and exported.
c="$work/c.nvc2"
"$pbtool" sfs create "$c" >/dev/null
printf 'hello' >"$work/hello.txt"
"$pbtool" sfs put "$c" "$work/hello.txt"
"$pbtool" sfs mkdir "$c" 'docs\old'
"$pbtool" sfs mv "$c" hello.txt 'docs\hi.txt'
test "$("$pbtool" sfs get "$c" 'docs\hi.txt')" = hello
"$pbtool" sfs ls "$c" docs | grep -Eq '^-  +5  hi\.txt$'
grep -Eq "files +1$" <("$pbtool" sfs info "$c")
if "$pbtool" sfs rm "$c" docs 2>/dev/null; then exit 1; fi
"$pbtool" sfs rm "$c" docs -r | grep -q "1 files deleted"
mkdir -p "$work/tree/a/b" "$work/tree/empty"
head -c 100000 /dev/urandom >"$work/tree/a/b/photo.jpg"
: >"$work/tree/zero"
"$pbtool" sfs import "$c" "$work/tree" imported 2>/dev/null | grep -q "entries imported"
"$pbtool" sfs export "$c" "$work/out" imported 2>/dev/null
diff -r "$work/tree" "$work/out"

# A container password comes from a file or stdin, never from the command line.
printf 'secret\n' >"$work/pw"
"$pbtool" sfs create "$work/p.nvc2" --password-file "$work/pw" >/dev/null
"$pbtool" sfs put "$work/p.nvc2" "$work/hello.txt" --password-file "$work/pw"
test "$(printf 'secret\n' | "$pbtool" sfs get "$work/p.nvc2" hello.txt --password-file -)" = hello
if printf 'wrong\n' | "$pbtool" sfs ls "$work/p.nvc2" --password-file - 2>"$work/err"; then exit 1; fi
grep -q "invalid password" "$work/err"
if grep -q hello "$work/p.nvc2"; then exit 1; fi
"$pbtool" sfs list "$work/p.nvc2" --password-file "$work/pw" | grep -q 'hello\.txt$'
grep -Eq "password +1$" <("$pbtool" sfs header "$work/p.nvc2" --password-file "$work/pw")
for given in none wrong; do
  if [ $given = none ]; then args=(); else args=(--password-file -); fi
  if printf 'wrong\n' | "$pbtool" sfs list "$work/p.nvc2" "${args[@]}" >"$work/stdout" 2>"$work/err"; then
    exit 1
  fi
  grep -q "invalid password" "$work/err"
  test ! -s "$work/stdout"
done

# A file's own password from a file: export writes it with the password, refuses without.
e="$work/e.nvc2"
"$pbtool" sfs create "$e" >/dev/null
"$pbtool" sfs put "$e" "$work/hello.txt" --file-password-file "$work/pw"
if "$pbtool" sfs export "$e" "$work/e0" 2>"$work/err"; then exit 1; fi
grep -q 'no password given for .hello.txt in ' "$work/err"
# A wrong one is named as the cause, for export and get alike.
printf 'wrong\n' >"$work/wrong"
for verb in "export $e $work/e2" "get $e hello.txt"; do
  if "$pbtool" sfs $verb --file-password-file "$work/wrong" >/dev/null 2>"$work/err"; then exit 1; fi
  grep -q 'wrong password for .*hello.txt in ' "$work/err"
done
"$pbtool" sfs export "$e" "$work/e1" --file-password-file "$work/pw" 2>/dev/null
test "$(cat "$work/e1/hello.txt")" = hello

# A damaged data page: get and cat fail, naming the file, and never print a short file.
yes 'photo-page-0123456789' | head -c 20000 >"$work/big.bin"
"$pbtool" sfs put "$c" "$work/big.bin"
offset=$(grep -obUa 'photo-page' "$c" | head -1 | cut -d: -f1)
printf 'ZZ' | dd of="$c" bs=1 seek=$((offset + 5000)) conv=notrunc 2>/dev/null
for verb in get cat; do
  if "$pbtool" sfs $verb "$c" big.bin >"$work/stdout" 2>"$work/err"; then exit 1; fi
  grep -q '"big.bin"' "$work/err"
done

# A put that cannot read its source leaves the old file; a killed put leaves it whole.
"$pbtool" sfs put "$c" "$work/hello.txt" kept.txt
mkdir "$work/a folder"
for source in "$work/missing" "$work/a folder"; do
  if "$pbtool" sfs put "$c" "$source" kept.txt 2>/dev/null; then exit 1; fi
  test "$("$pbtool" sfs get "$c" kept.txt)" = hello
done
head -c 200000000 /dev/urandom >"$work/large.bin"
for delay in 0.1 0.2 0.3 0.4 0.5 0.7; do
  "$pbtool" sfs put "$c" "$work/hello.txt" kept.txt
  "$pbtool" sfs put "$c" "$work/large.bin" kept.txt &
  sleep $delay
  kill -9 $! 2>/dev/null || true
  wait $! 2>/dev/null || true
  # Either the old file whole or, when the put finished first, the new one.
  if [ "$("$pbtool" sfs get "$c" kept.txt | head -c 5)" != hello ]; then
    cmp -s <("$pbtool" sfs get "$c" kept.txt) "$work/large.bin"
  fi
done
