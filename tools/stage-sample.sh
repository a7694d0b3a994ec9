#!/usr/bin/env bash
# Completes a staged sample installation with what is made rather than kept in the sources: the
# labelled stand-in artwork of "recursos/" (icons, logos, cliparts, frames, masks, vector shapes,
# textures), the resource folders' "index.rec" as the program writes them, and the sample product
# templates in the lab stand-in's FTP albums tree and, for the batch mode, in "batch/Álbumes/".
# Everything goes through pbtool, so the
# pictures and packages are the project's own encoders' and writers'.
# usage: tools/stage-sample.sh PBTOOL DIST_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pbtool=${1:?pbtool executable}
dist=${2:?installation folder}
bin="$dist/bin"
res="$dist/recursos"
albums="$dist/labsim-ftp/albums"
test -f "$bin/secrets.cfg" -a -f "$res/data.sign" || {
  echo "stage-sample: $dist is no installed sample (cmake --install first)" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# picture FILE WIDTH HEIGHT RRGGBB LABEL [pbtool options]
picture() { "$pbtool" sample picture "$@" --bin "$bin" >/dev/null; }

icons() {
  local folder="$res/$1" side=$2 colour=$3
  shift 3
  mkdir -p "$folder"
  for name in "$@"; do picture "$folder/$name" "$side" "$side" "$colour" "${name%.*}"; done
}

# The program's buttons and windows.
icons ico 48 9FC5E8 manual.png mail.png arrow_prior.png arrow_next.png a_mano.png automatico.png \
  grabar_cd.png grabaar_unidad.png enviar_internet.png aceptar.png
# The editor window's toolbar, page navigation, resource tabs, menus and shape menu.
icons ico 32 9FC5E8 primera.png siguiente.png siguiente_1.png ultima.png deshacer.png rehacer.png \
  comprar.png guardar.png guardar_como.png salir.png zoom_in.png zoom_out.png previsualizar.png \
  fotos_propias.png tapas.png plantillas.png fondos.png cliparts.png marcos.png forma.png \
  mascaras.png nueva_casilla.png paginas.png opciones.png entera.png ancho_pagina.png guia.png \
  guies.png numero_paginas.png ajustar_a_guia.png rotacion_pasos.png real.png eliminar.png \
  bordes.png atras.png adelante.png bloquear.png derecha.png izquierda.png
icons maquetador 24 D9D9D9 minimizar.png minimizar2.png cerrar.png cerrar2.png
picture "$res/maquetador/barra_prog.png" 400 24 B7E1CD "barra_prog"
picture "$res/maquetador/alert1.jpg" 100 100 FFE599 "pliegue"
picture "$res/maquetador/alert2.jpg" 100 100 FFE599 "márgenes"
mkdir -p "$res/principal" "$res/logos"
picture "$res/principal/abrir.png" 48 48 9FC5E8 "abrir"
picture "$res/principal/logo.png" 320 120 F6B26B "Photobook (muestra)"
picture "$res/logos/logo.png" 320 120 F6B26B "Photobook (muestra)"
picture "$res/logos/logo2.png" 200 40 F6B26B "Photobook"

# Resource collections: only signed pictures are items; the index is made by the program's own
# writer, listing them in "predefinidos".
collection() {
  local kind=$1 shape=$2 colour=$3
  shift 3
  mkdir -p "$res/$kind"
  for name in "$@"; do
    picture "$res/$kind/$name.png" 200 200 "$colour" "$name" --shape "$shape" --sign
  done
  "$pbtool" sample index "$res/$kind" "$kind" --bin "$bin" >/dev/null
}
collection cliparts disc F4CCCC estrella corazon sol
collection frames ring 8E7CC3 marco_clasico marco_moderno
collection masks disc FFFFFF mascara_oval mascara_redonda
mkdir -p "$res/metafiles"
for shape in elipse_roja:E06666 elipse_azul:6FA8DC; do
  "$pbtool" sample shape "$res/metafiles/${shape%:*}.emf" 200 120 "${shape#*:}" --sign --bin "$bin" \
    >/dev/null
done
"$pbtool" sample index "$res/metafiles" metafiles --bin "$bin" >/dev/null

mkdir -p "$res/textures"
for texture in lino:D9EAD3 papel:FFF2CC madera:B45F06; do
  picture "$res/textures/${texture%:*}.jpg" 128 128 "${texture#*:}" "${texture%:*}"
done

# The thumbnail of a cover design shows the design with a photo in its frames, as a lab's does:
# the design saved again from a copy whose frames hold a stand-in photo, and that copy's
# thumbnail put into the design.
# cover_thumbnail DEFINITION DESIGN.nvb WORK_DIR
cover_thumbnail() {
  local definition=$1 design=$2 scratch=$3
  local name
  name=$(basename "$design")
  mkdir -p "$scratch/photo" "$scratch/design"
  picture "$scratch/foto.jpg" 480 480 9FC5E8 "foto"
  sed '/<TBitmapShape /s|fitxer=""|fitxer="foto.jpg"|' "$definition" >"$scratch/foto.def"
  "$pbtool" sample page-template "$scratch/foto.def" 0 "$scratch/photo/$name" --images "$scratch" \
    --bin "$bin" >/dev/null
  "$pbtool" pkg unpack "$scratch/photo/$name" "$scratch/photo/unpacked" --bin "$bin" >/dev/null
  "$pbtool" pkg unpack "$design" "$scratch/design" --bin "$bin" >/dev/null
  cp "$scratch/photo/unpacked/thumbs/${name%.*}.jpg" "$scratch/design/thumbs/"
  "$pbtool" pkg zip "$scratch/design" "$design" --bin "$bin" >/dev/null
}

# A product template: the album of its definition saved by the program with its page
# thumbnails as the resource package "<id>.nvb", beside "info.txt", the page templates'
# "plantilles", the covers' "tapes" and the backgrounds' image packages in "fondos"; packed as
# "<id>.nvt" and that again as "<id>.nvt2", the name the catalogue gives. The batch mode's copy
# also carries the "prodInfo.txt" its catalogue reads, outside the package password as there the
# catalogue is read from the package itself.
template() {
  local id=$1 stem=${1,,} side=$2
  local content="$work/$stem/content" resources="$work/$stem/resources"
  mkdir -p "$resources/thumbs" "$content/plantilles" "$content/tapes" "$content/fondos" \
    "$work/$stem/outer" "$albums"
  "$pbtool" def reopen "$root/resources/templates/$stem.def" "$resources/$stem.def" \
    --thumbs "$resources/thumbs" >/dev/null
  "$pbtool" pkg zip "$resources" "$content/$stem.nvb" --bin "$bin" >/dev/null
  printf 'id=%s\r\nversion=2\r\n' "$id" >"$content/info.txt"
  # The first spread's layout as a page template for both halves (two landscape frames and one
  # upright, for the automatic composition too), the cover as the covers' one.
  "$pbtool" sample page-template "$resources/$stem.def" 1 "$content/plantilles/doble_3fotos.nvb" \
    --bin "$bin" >/dev/null
  "$pbtool" nvb index-add "$content/plantilles/index.xml" doble_3fotos.nvb 2 1 1 1 1 \
    --bin "$bin" >/dev/null
  "$pbtool" sample page-template "$resources/$stem.def" 0 "$content/tapes/tapa_1foto.nvb" \
    --bin "$bin" >/dev/null
  cover_thumbnail "$resources/$stem.def" "$content/tapes/tapa_1foto.nvb" "$work/$stem/cover"
  for background in azul:CFE2F3 verde:D9EAD3; do
    picture "$work/$stem/fondo_${background%:*}.jpg" 600 600 "${background#*:}" \
      "fondo ${background%:*}"
    "$pbtool" pkg reduce "$work/$stem/fondo_${background%:*}.jpg" "$content/fondos" \
      --bin "$bin" --work "$work/$stem/reduce" >/dev/null
  done
  "$pbtool" pkg zip "$content" "$work/$stem/outer/$stem.nvt" --bin "$bin" >/dev/null
  "$pbtool" pkg zip "$work/$stem/outer" "$albums/$stem.nvt2.part" --bin "$bin" >/dev/null
  mv -f "$albums/$stem.nvt2.part" "$albums/$stem.nvt2"
  printf '[DATA]\r\nNAME=%s\r\nDESC=%s tapa dura\r\nISBOOK=1\r\nPROD_WIDTH=%s\r\nPROD_HEIGHT=%s\r\nPAGE_COUNT=24\r\nPAGS=24\r\nTAPAS=Tapa dura\r\nPRICE=29,90\r\n' \
    "$id" "$id" "$((side * 10))" "$((side * 10))" >"$work/$stem/outer/prodInfo.txt"
  "$pbtool" pkg zip "$work/$stem/outer" "$batch/$stem.nvt2" --plain --bin "$bin" >/dev/null
}
batch="$dist/batch/Álbumes"
mkdir -p "$batch"
picture "$batch/logo.png" 100 62 B85450 "Álbumes"
template ALB2020 200
template ALB3030 300
