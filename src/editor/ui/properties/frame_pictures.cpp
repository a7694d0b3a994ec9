/*
 * Gives the property frame's tabs and buttons their pictures from a table of control names and
 * file names. Apply loads each file from the window's icon folder and passes it to SetIcon, which
 * decides whether the name means a tab of the main pager or one or more buttons. It then styles
 * the text panels' own pagers. The controls must exist and have their names before Apply runs;
 * names that match nothing are passed over.
 */
#include "editor/ui/properties/frame_pictures.h"

#include <QAbstractButton>
#include <QIcon>
#include <QTabWidget>
#include <QToolButton>

#include "editor/properties/text_edit_texts.h"
#include "editor/ui/window/window_pictures.h"
#include "foundation/ui/picture_files.h"

namespace editor {
namespace {

QString Name(const char* control) { return QString::fromLatin1(control); }

// The text panels' own pagers take the window's scroll pictures on their tab arrows.
constexpr const char* kTextPagers[] = {"PCMemo", "PCText", "PCBubble"};

void SetIcon(QWidget& frame, QTabWidget& pager, const char* control, const QIcon& icon,
             bool alone) {
  // The search goes through all levels, so it also finds a button lying inside a page. For such a
  // widget indexOf gives -1, and the name is treated as a button's below.
  if (auto* page = pager.findChild<QWidget*>(Name(control)))
    if (const int index = pager.indexOf(page); index >= 0) {
      pager.setTabIcon(index, icon);
      return;
    }
  // A name may stand for a button in each of the three text panels.
  for (QAbstractButton* button : frame.findChildren<QAbstractButton*>(Name(control))) {
    button->setIcon(icon);
    // The text style toggles and the vertical alignment, three to a row, show their picture
    // alone to stay within the frame: their text becomes their hint.
    if (qobject_cast<QToolButton*>(button) || alone) {
      // The text is copied to the hint before it is cleared, or the hint would be empty. A hint
      // already set is kept. Tool buttons marked as not alone keep their text, which Qt's default
      // tool button style does not draw beside an icon.
      if (button->toolTip().isEmpty()) button->setToolTip(button->text());
      if (alone) button->setText(QString());
    }
  }
}

}  // namespace

std::vector<TFramePictures::TPicture> TFramePictures::Pictures() {
  // Names must match the controls' object names exactly. Only the three vertical alignment entries
  // set the last field, which removes a button's text. Two file names come from TextEditText, so
  // those pictures are changed there and not in this table.
  return {
      {"PEncuadre", "encuadre.png"},
      {"PPosition", "posicion.png"},
      {"PEditar", "edicion.png"},
      {"PMarc", "bordes.png"},
      {"PShadow", "sombre.png"},
      {"PFondos", "fondos.png"},
      {"PTrash", "eliminar.png"},
      {"BSendtoback", "atras.png"},
      {"BBringtofront", "adelante.png"},
      {"BArea2Foto", "ajustar.png"},
      {"btnRotEsq", "rotar_izquierda.png"},
      {"btnRotaDre", "rotar_derecha.png"},
      // The mirror buttons' pictures are crossed over.
      {"btnMirror", "espejo_vertical.png"},
      {"btnFlip", TextEditText("IDS_15")},
      {"btnZoomOut", TextEditText("IDS_16")},
      {"btnZoomin", "aumentar_zoom.png"},
      {"btnResetZoom", "reset_zoom.png"},
      {"btnTrash", "eliminar.png"},
      {"BtnDitL", "encuadrar_izquierda.png"},
      {"BtnDitR", "encuadrar_derecha.png"},
      {"BtnDitT", "encuadrar_arriba.png"},
      {"BtnDitB", "encuadrar_abajo.png"},
      {"BFontDefault", "predeterminar.png"},
      {"bold", "negrita.png"},
      {"boldtext", "negrita.png"},
      {"boldbubble", "negrita.png"},
      {"italic", "cursiva.png"},
      {"italictext", "cursiva.png"},
      {"italicbubble", "cursiva.png"},
      {"underline", "subrayado.png"},
      {"underlinetext", "subrayado.png"},
      {"underlinebubble", "subrayado.png"},
      {"shadow", "sombra_texto.png"},
      {"shadowtext", "sombra_texto.png"},
      {"shadowbubble", "sombra_texto.png"},
      {"BApliBorde", "aplicar_toda.png"},
      {"BApliShadow", "aplicar_toda.png"},
      {"BApliBordes", "aplicar_todo.png"},
      {"BApliShadows", "aplicar_todo.png"},
      {"BApplyFondo", "aplicar.png"},
      {"BColorMemo", "color.png"},
      {"BColorText", "color.png"},
      {"BColor1", "color.png"},
      {"BColor2", "color.png"},
      {"BColor3", "color.png"},
      {"BBrushColor", "color.png"},
      {"BPenColor", "color.png"},
      {"BColorBorde", "color.png"},
      {"BColorSombra", "color.png"},
      {"BwordSpellCheck", "corrector.png"},
      {"BtnRedeye", "ojos_rojos.png"},
      {"btnAlignSup", "superior.png", true},
      {"btnAlignMid", "centrar.png", true},
      {"btnAlignInf", "inferior.png", true},
  };
}

void TFramePictures::Apply(QWidget& frame, QTabWidget& pager) {
  const std::filesystem::path folder = TWindowPictures::IconFolder();
  for (const TPicture& picture : Pictures()) {
    const QPixmap pixmap = foundation::LoadPicture(folder / picture.File);
    // A picture that cannot be loaded leaves its control untouched. This matters for the alignment
    // buttons, which then keep their text and do not end up blank.
    if (!pixmap.isNull()) SetIcon(frame, pager, picture.Control, QIcon(pixmap), picture.Alone);
  }
  const QString scrollers = TWindowPictures::ScrollerStyle();
  // These pagers are looked up in the whole frame, and one that is not there is skipped.
  for (const char* name : kTextPagers)
    if (auto* pages = frame.findChild<QTabWidget*>(Name(name))) pages->setStyleSheet(scrollers);
}

}  // namespace editor
