#!/usr/bin/env bash
# Completes a staged sample installation with what is made rather than kept in the sources: the
# button and title-bar pictures of "recursos/" from Debian's Adwaita icon theme, the labelled
# stand-in artwork (logos, cliparts, frames, masks, vector shapes, textures), the resource
# folders' "index.rec" as the program writes them, and the sample product templates in the lab
# stand-in's FTP albums tree and, for the batch mode, in "batch/Álbumes/"; and the stand-in's TLS
# certificate. The made pictures and packages go through pbtool, so they are the project's own
# encoders' and writers'.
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

# The program's buttons, toolbars, menus and title bars: pictures of Debian's Adwaita icon theme
# (adwaita-icon-theme), with its licence beside them, at the sizes and under the names the
# program loads. The theme's full-colour pictures come at 24 and 48 pixels; those of 32 are its
# 48-pixel ones box-averaged down.
theme=/usr/share/icons/Adwaita
# themed FOLDER SIZE NAME=ICON... (ICON: a picture of the theme's legacy folder, or a path below
# the theme of the size)
themed() {
  local folder="$res/$1" size=$2
  shift 2
  mkdir -p "$folder"
  cp /usr/share/doc/adwaita-icon-theme/copyright "$folder/ICONOS-LICENCIA.txt"
  for pair in "$@"; do
    local name=${pair%%=*} icon=${pair#*=}
    case "$icon" in
      */*) cp "$theme/${size}x${size}/$icon" "$folder/$name" ;;
      *)
        if [ "$size" = 32 ]; then
          "$pbtool" bitmap downsample 32 32 "$theme/48x48/legacy/$icon.png" "$folder/$name" \
            >/dev/null
        else
          cp "$theme/${size}x${size}/legacy/$icon.png" "$folder/$name"
        fi
        ;;
    esac
  done
}
themed ico 48 manual.png=help-contents mail.png=mail-message-new arrow_prior.png=go-previous \
  arrow_next.png=go-next a_mano.png=insert-image automatico.png=system-run \
  grabar_cd.png=media-record grabaar_unidad.png=document-save \
  enviar_internet.png=document-send aceptar.png=emblem-default
# The editor window's page navigation, toolbar, resource tabs, menus and shape menu.
themed ico 32 primera.png=go-first siguiente.png=go-previous siguiente_1.png=go-next \
  ultima.png=go-last deshacer.png=edit-undo rehacer.png=edit-redo comprar.png=document-send \
  guardar.png=document-save guardar_como.png=document-save-as salir.png=application-exit \
  zoom_in.png=zoom-in zoom_out.png=zoom-out previsualizar.png=document-print-preview \
  fotos_propias.png=emblem-photos tapas.png=emblem-documents plantillas.png=document-new \
  fondos.png=preferences-desktop-wallpaper cliparts.png=emblem-favorite marcos.png=insert-image \
  forma.png=insert-object mascaras.png=applications-graphics nueva_casilla.png=insert-text \
  paginas.png=edit-copy opciones.png=preferences-system entera.png=zoom-fit-best \
  ancho_pagina.png=view-fullscreen guia.png=format-justify-fill guies.png=format-justify-center \
  numero_paginas.png=format-indent-more ajustar_a_guia.png=zoom-original \
  rotacion_pasos.png=object-rotate-right real.png=zoom-original eliminar.png=edit-delete \
  bordes.png=view-fullscreen atras.png=go-bottom adelante.png=go-top \
  bloquear.png=system-lock-screen derecha.png=go-next izquierda.png=go-previous
# The property frame's tabs and buttons.
themed ico 32 encuadre.png=zoom-fit-best posicion.png=view-fullscreen edicion.png=document-properties \
  sombre.png=preferences-desktop-theme ajustar.png=zoom-fit-best \
  rotar_izquierda.png=object-rotate-left rotar_derecha.png=object-rotate-right \
  espejo_vertical.png=object-flip-horizontal espejo_horizontal.png=object-flip-vertical \
  reducir_zoom.png=zoom-out aumentar_zoom.png=zoom-in reset_zoom.png=zoom-original \
  encuadrar_izquierda.png=go-previous encuadrar_derecha.png=go-next encuadrar_arriba.png=go-up \
  encuadrar_abajo.png=go-down predeterminar.png=edit-clear negrita.png=format-text-bold \
  cursiva.png=format-text-italic subrayado.png=format-text-underline \
  sombra_texto.png=format-text-strikethrough aplicar_toda.png=edit-select-all \
  aplicar_todo.png=edit-paste aplicar.png=emblem-default color.png=applications-graphics \
  corrector.png=tools-check-spelling ojos_rojos.png=edit-find-replace superior.png=go-top \
  centrar.png=format-justify-center inferior.png=go-bottom
# The title bars' minimise and close marks; their bar, the title's background, is plain.
themed maquetador 24 minimizar.png=ui/window-minimize-symbolic.symbolic.png \
  minimizar2.png=ui/window-minimize-symbolic.symbolic.png cerrar.png=window-close \
  cerrar2.png=window-close
picture "$res/maquetador/barra_prog.png" 400 24 B7E1CD " "
picture "$res/maquetador/alert1.jpg" 100 100 FFE599 "pliegue"
picture "$res/maquetador/alert2.jpg" 100 100 FFE599 "márgenes"
themed principal 48 abrir.png=document-open
mkdir -p "$res/logos"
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

# Each photo frame of the definition gets a stand-in photo of its own proportions: a frame shows
# its photo from the top-left corner, so a square one in a wide frame would lose the lower half
# of its label. Writes the definition with the photos to standard output, the photos into DIR.
# framed_photos DEFINITION DIR
framed_photos() {
  local definition=$1 scratch=$2
  # A frame's element, then its photo's settings (on the same line or the next).
  local frame='<elem clase="TBitmapShape"[^>]* width="([0-9]+)" height="([0-9]+)"'
  local line width height photo=""
  while IFS= read -r line || [ -n "$line" ]; do
    if [[ $line =~ $frame ]]; then
      width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
      photo="foto_${width}x${height}.jpg"
      if [ ! -f "$scratch/$photo" ]; then
        if [ "$width" -ge "$height" ]; then
          picture "$scratch/$photo" 480 $((480 * height / width)) 9FC5E8 "foto"
        else
          picture "$scratch/$photo" $((480 * width / height)) 480 9FC5E8 "foto"
        fi
      fi
    fi
    if [ -n "$photo" ] && [[ $line == *'<TBitmapShape '*'fitxer=""'* ]]; then
      line=${line/fitxer=\"\"/fitxer=\"$photo\"}
      photo=""
    fi
    printf '%s\n' "$line"
  done <"$definition"
}

# The thumbnail of a page template or cover design shows the design with a photo in its frames,
# as a lab's does (empty frames draw nothing on a thumbnail): the design saved again from a copy
# whose frames hold a stand-in photo, and that copy's thumbnail put into the design.
# design_thumbnail DEFINITION PAGE DESIGN.nvb WORK_DIR
design_thumbnail() {
  local definition=$1 page=$2 design=$3 scratch=$4
  local name
  name=$(basename "$design")
  mkdir -p "$scratch/photo" "$scratch/design"
  framed_photos "$definition" "$scratch" >"$scratch/foto.def"
  "$pbtool" sample page-template "$scratch/foto.def" "$page" "$scratch/photo/$name" \
    --images "$scratch" --bin "$bin" >/dev/null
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
  # upright, for the automatic composition too), the cover's single frame as a page template for
  # one half ("Simples", left to the user: the automatic composition keeps to the spreads), the
  # cover as the covers' one.
  "$pbtool" sample page-template "$resources/$stem.def" 1 "$content/plantilles/doble_3fotos.nvb" \
    --bin "$bin" >/dev/null
  "$pbtool" nvb index-add "$content/plantilles/index.xml" doble_3fotos.nvb 2 1 1 1 1 \
    --bin "$bin" >/dev/null
  design_thumbnail "$resources/$stem.def" 1 "$content/plantilles/doble_3fotos.nvb" \
    "$work/$stem/spread"
  "$pbtool" sample page-template "$resources/$stem.def" 0 "$content/plantilles/simple_1foto.nvb" \
    --bin "$bin" >/dev/null
  "$pbtool" nvb index-add "$content/plantilles/index.xml" simple_1foto.nvb 0 1 0 \
    --bin "$bin" >/dev/null
  design_thumbnail "$resources/$stem.def" 0 "$content/plantilles/simple_1foto.nvb" \
    "$work/$stem/single"
  "$pbtool" sample page-template "$resources/$stem.def" 0 "$content/tapes/tapa_1foto.nvb" \
    --bin "$bin" >/dev/null
  design_thumbnail "$resources/$stem.def" 0 "$content/tapes/tapa_1foto.nvb" "$work/$stem/cover"
  # A background put across a spread shows the upper half of its picture.
  for background in azul:CFE2F3 verde:D9EAD3; do
    picture "$work/$stem/fondo_${background%:*}.jpg" 600 600 "${background#*:}" \
      "fondo ${background%:*}" --label-top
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

# The lab stand-in serves https under a certificate of its own, made once per installation;
# connect.cfg trusts it ([SOAP] CAFILE) and tools/run-sample.sh hands it and its key to labsim.
tls="$dist/labsim-tls"
if [ ! -s "$bin/lab-certificate.pem" ] || [ ! -s "$tls/key.pem" ]; then
  mkdir -p "$tls"
  chmod 700 "$tls"
  openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout "$tls/key.pem" \
    -out "$bin/lab-certificate.pem" >/dev/null 2>&1
fi
