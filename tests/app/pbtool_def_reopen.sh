#!/usr/bin/env bash
# pbtool def reopen: a definition opened into an album and saved again stores a thumbnail per page
# under its label, and the saved album reopened comes out byte for byte the same; an unknown page
# class is refused with its text and leaves no file.
set -eu
pbtool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
page='    <pag classe="CLASS">\r\n      <LogicPages>\r\n        <LogicPage editable="-1" virtual_cover="0"/>\r\n      </LogicPages>\r\n      <nom><![CDATA[1]]></nom>\r\n      <size width="210" height="297" dpi="300"/>\r\n      <automatic active="0"/>\r\n      <plant_despl active="0"/>\r\n      <margins margeInf="1" margeSup="1" margeEsq="1" margeDret="1"/>\r\n      <DoubleBackground doblebck="0"/>\r\n      <fondo filename=""/>\r\n      <formes>\r\n      </formes>\r\n    </pag>\r\n'
definition() {
  printf '<?xml version="1.0" encoding="UTF-8"?>\r\n<prj>\r\n  <nom><![CDATA[Viaje]]></nom>\r\n  <desc><![CDATA[]]></desc>\r\n  <tm data="1" hora="2"/>\r\n  <format nMaxImas="3" IsTemplate="0"/>\r\n  <size width="210" height="297" dpi="300"/>\r\n  <margins margeEsq="1" margeDret="1" margeInf="1" margeSup="1"/>\r\n  <pages>\r\n'
  printf "${page//CLASS/$1}"
  printf "${page//CLASS/TPage}"
  printf '  </pages>\r\n</prj>\r\n'
}
definition TTapaSimple >"$work/album.def"
"$pbtool" def reopen "$work/album.def" "$work/saved.def" --thumbs "$work/thumbs" |
  grep -q "reopened from .*album.def, 2 pages"
test -s "$work/thumbs/#000@TAPA.jpg"
test -s "$work/thumbs/#001@Página 1.jpg"
"$pbtool" def reopen "$work/saved.def" "$work/again.def" >/dev/null
cmp "$work/saved.def" "$work/again.def"
definition TNoPage >"$work/bad.def"
if "$pbtool" def reopen "$work/bad.def" "$work/x.def" 2>"$work/err"; then exit 1; fi
grep -q "Clase de página desconocida" "$work/err"
test ! -e "$work/x.def"
exit 0
