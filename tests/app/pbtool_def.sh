#!/usr/bin/env bash
# pbtool def: a definition is checked, summarised and pumped into a copy that gains the defaults
# of what it lacks and then pumps into itself byte for byte; a file with another root is refused
# with its text and leaves no copy.
set -eu
pbtool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '<?xml version="1.0" encoding="UTF-8"?>\r\n<prj>\r\n  <nom><![CDATA[Viaje]]></nom>\r\n  <desc><![CDATA[]]></desc>\r\n  <tm data="1" hora="2"/>\r\n  <format nMaxImas="3" IsTemplate="0"/>\r\n  <size width="210" height="297" dpi="300"/>\r\n  <margins margeEsq="1" margeDret="1" margeInf="1" margeSup="1"/>\r\n  <pages>\r\n    <pag classe="TPage">\r\n      <LogicPages>\r\n        <LogicPage editable="-1" virtual_cover="0"/>\r\n      </LogicPages>\r\n      <nom><![CDATA[1]]></nom>\r\n      <size width="210" height="297" dpi="300"/>\r\n      <automatic active="0"/>\r\n      <plant_despl active="0"/>\r\n      <margins margeInf="1" margeSup="1" margeEsq="1" margeDret="1"/>\r\n      <DoubleBackground doblebck="0"/>\r\n      <fondo filename=""/>\r\n      <formes>\r\n        <elem clase="TClipartShape" x="1" y="2" width="3" height="4" alpha="255" fixedParams="0" fixedContent="0" alwaysprint="0" flipped="0" mirrored="0" angle="0">\r\n          <TClipartShape fitxer="sol.emf" widthSrc="1" heightSrc="1"/>\r\n          <efecte nom="Shadow" clase="TShadow"/>\r\n        </elem>\r\n      </formes>\r\n    </pag>\r\n  </pages>\r\n</prj>\r\n' >"$work/album.def"
"$pbtool" def check "$work/album.def" | grep -q "album.def: 1 pages, 1 shapes"
"$pbtool" def tree "$work/album.def" >"$work/tree"
grep -q '^page 1 "1" TPage$' "$work/tree"
grep -q '^  TClipartShape$' "$work/tree"
grep -q '^    effect TShadow$' "$work/tree"
"$pbtool" def pump "$work/album.def" "$work/copy.def" | grep -q "pumped from"
grep -q $'^  <alerts margins="-1" middle="-1"/>\r$' "$work/copy.def"
"$pbtool" def pump "$work/copy.def" "$work/again.def" --kind 0 >/dev/null
cmp "$work/copy.def" "$work/again.def"
sed 's/<prj>/<album>/; s/<\/prj>/<\/album>/' "$work/album.def" >"$work/other.def"
if "$pbtool" def pump "$work/other.def" "$work/x.def" 2>"$work/err"; then exit 1; fi
grep -q "Root tag = album" "$work/err"
test ! -e "$work/x.def"
exit 0
