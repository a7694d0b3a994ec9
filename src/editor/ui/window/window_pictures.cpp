/*
 * Puts pictures on the editor window's controls from a fixed table of place, object name and file.
 * Apply walks the table, loads each file and hands it to SetIcon, which chooses where to search by
 * the entry's place. The tab scroller's arrows get their pictures through a style sheet instead,
 * and the header logo goes into the menu bar's corner. A control that is not found or a picture
 * that does not load is passed over without an error, so Apply can run again once more controls
 * exist.
 */
#include "editor/ui/window/window_pictures.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

#include "foundation/settings/app_folders.h"
#include "foundation/ui/picture_files.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

using TPlace = TWindowPictures::TPlace;

// The folder lies beside the program's own: with the program in "app/bin" this gives
// "app/bin/../recursos", which is "app/recursos".
fs::path Resources() { return foundation::TAppFolders::ExecutableDir() / ".." / "recursos"; }

QString Name(const char* control) { return QString::fromUtf8(control); }

void SetIcon(QMainWindow& window, QTabWidget& pager, const TWindowPictures::TPicture& picture,
             const QIcon& icon) {
  switch (picture.Place) {
    case TPlace::Navigation:
    case TPlace::Toolbar: {
      // The property frame has buttons of the same names: only the window's own bars count.
      const char* bar = picture.Place == TPlace::Navigation ? "contBottom" : "tbMain";
      auto* button = static_cast<QPushButton*>(nullptr);
      if (QWidget* parent = window.findChild<QWidget*>(Name(bar)))
        button = parent->findChild<QPushButton*>(Name(picture.Control));
      if (!button) return;
      button->setIcon(icon);
      // The page buttons are pictures alone, their names shown as hints: the bar stays narrow.
      if (picture.Place == TPlace::Navigation && !button->text().isEmpty()) {
        // The text moves to the hint on the first call only. A later Apply finds the text empty
        // and leaves the hint as it is, where copying again would wipe it.
        button->setToolTip(button->text());
        button->setText(QString());
      }
      return;
    }
    case TPlace::Tab:
      // The search also reaches widgets nested inside a page. For those indexOf gives -1, since
      // they are not pages themselves, and no tab is touched.
      if (QWidget* page = pager.findChild<QWidget*>(Name(picture.Control)))
        if (const int index = pager.indexOf(page); index >= 0) pager.setTabIcon(index, icon);
      return;
    case TPlace::Menu:
      if (auto* action = window.menuBar()->findChild<QAction*>(Name(picture.Control)))
        action->setIcon(icon);
      return;
    case TPlace::ShapeMenu:
      // The search goes through all levels, so it also finds the two ordering actions, which sit
      // in the submenu and not in "PUMDoc" itself.
      if (auto* menu = window.findChild<QMenu*>(QStringLiteral("PUMDoc")))
        if (auto* action = menu->findChild<QAction*>(Name(picture.Control))) action->setIcon(icon);
      return;
    // The scroll arrows have no object name to look up here; ScrollerStyle handles these entries.
    case TPlace::TabScroller:
      return;
  }
}

}  // namespace

const std::vector<TWindowPictures::TPicture>& TWindowPictures::Pictures() {
  // Built once, at the first call, and shared by Apply and ScrollerStyle. Each control name must
  // match the object name exactly, including its case. One file may serve several controls, as
  // "deshacer.png" does for "btnUndo" and "miDeshacer".
  static const std::vector<TPicture> pictures = {
      {TPlace::Navigation, "btnprimera", "primera.png"},
      {TPlace::Navigation, "BtnPrevia", "siguiente.png"},
      {TPlace::Navigation, "btnnext", "siguiente_1.png"},
      {TPlace::Navigation, "btnultima", "ultima.png"},
      {TPlace::Toolbar, "Volver", "arrow_prior.png"},
      {TPlace::Toolbar, "btnUndo", "deshacer.png"},
      {TPlace::Toolbar, "btnRedo", "rehacer.png"},
      {TPlace::Toolbar, "Encargar", "comprar.png"},
      {TPlace::Toolbar, "Guardar", "guardar.png"},
      {TPlace::Toolbar, "btnZoomin", "zoom_in.png"},
      {TPlace::Toolbar, "btnZoomOut", "zoom_out.png"},
      {TPlace::Toolbar, "Previsualizar", "previsualizar.png"},
      {TPlace::Tab, "tabimages", "fotos_propias.png"},
      {TPlace::Tab, "tstapes", "tapas.png"},
      {TPlace::Tab, "tstemplate", "plantillas.png"},
      {TPlace::Tab, "tsfondos", "fondos.png"},
      {TPlace::Tab, "tscliparts", "cliparts.png"},
      {TPlace::Tab, "tsframes", "marcos.png"},
      {TPlace::Tab, "tsformas", "forma.png"},
      {TPlace::Tab, "tsmascaras", "mascaras.png"},
      {TPlace::Tab, "tsNewtextosImas", "nueva_casilla.png"},
      {TPlace::Tab, "lvPages", "paginas.png"},
      {TPlace::Tab, "tsopciones", "opciones.png"},
      {TPlace::Menu, "miVolver", "arrow_prior.png"},
      {TPlace::Menu, "miGuardar", "guardar.png"},
      {TPlace::Menu, "miGuardarComo", "guardar_como.png"},
      {TPlace::Menu, "miSalir", "salir.png"},
      {TPlace::Menu, "miDeshacer", "deshacer.png"},
      {TPlace::Menu, "miRehacer", "rehacer.png"},
      {TPlace::Menu, "miAumentarZoom", "zoom_in.png"},
      {TPlace::Menu, "miReducirZoom", "zoom_out.png"},
      {TPlace::Menu, "miPaginaEntera", "entera.png"},
      {TPlace::Menu, "miAnchoPagina", "ancho_pagina.png"},
      {TPlace::Menu, "miPrevisualizar", "previsualizar.png"},
      {TPlace::Menu, "miEncargar", "comprar.png"},
      {TPlace::Menu, "miRejilla", "guia.png"},
      {TPlace::Menu, "miCuadricula", "guies.png"},
      {TPlace::Menu, "miInferiorCentro", "numero_paginas.png"},
      {TPlace::Menu, "miAjustarGuia", "ajustar_a_guia.png"},
      {TPlace::Menu, "miRotacionPasos", "rotacion_pasos.png"},
      {TPlace::Menu, "miTamanoReal", "real.png"},
      {TPlace::ShapeMenu, "MDelete", "eliminar.png"},
      {TPlace::ShapeMenu, "MBorde", "bordes.png"},
      {TPlace::ShapeMenu, "Enviaralfondo1", "atras.png"},
      {TPlace::ShapeMenu, "raeralfrente1", "adelante.png"},
      {TPlace::ShapeMenu, "MAnclat", "bloquear.png"},
      {TPlace::TabScroller, "right", "derecha.png"},
      {TPlace::TabScroller, "left", "izquierda.png"},
  };
  return pictures;
}

fs::path TWindowPictures::IconFolder() { return Resources() / "ico"; }

fs::path TWindowPictures::HeaderFile() { return Resources() / "logos" / "logo2.png"; }

void TWindowPictures::Apply(QMainWindow& window, QTabWidget& pager) {
  const fs::path folder = IconFolder();
  for (const TPicture& picture : Pictures()) {
    const QPixmap pixmap = foundation::LoadPicture(folder / picture.File);
    // A null pixmap must not reach SetIcon: it would replace an icon already on the control with
    // an empty one and could still take the text off a page button, leaving it blank.
    if (!pixmap.isNull()) SetIcon(window, pager, picture, QIcon(pixmap));
  }
  // This replaces the pager's whole style sheet, so rules set directly on the pager before this
  // call are dropped.
  pager.setStyleSheet(ScrollerStyle());
  ApplyHeader(window);
}

QString TWindowPictures::ScrollerStyle() {
  QString style;
  for (const TPicture& picture : Pictures()) {
    if (picture.Place != TPlace::TabScroller) continue;
    const fs::path file = IconFolder() / picture.File;
    // With an error code the check does not throw for a path that cannot be read; such a file
    // counts as absent and its arrow keeps the default look.
    std::error_code error;
    if (!fs::is_regular_file(file, error)) continue;
    // The entry "right" becomes a rule for "QTabBar QToolButton::right-arrow". The path is
    // normalised as text, which turns "bin/../recursos" into "recursos" before it goes into the
    // url.
    style +=
        QStringLiteral("QTabBar QToolButton::%1-arrow { image: url(\"%2\"); }")
            .arg(Name(picture.Control), QString::fromStdString(file.lexically_normal().string()));
  }
  return style;
}

void TWindowPictures::ApplyHeader(QMainWindow& window) {
  const QPixmap logo = foundation::LoadPicture(HeaderFile());
  if (logo.isNull()) return;
  // The label is looked up by name first, so a repeated Apply renews its picture and does not make
  // a second label.
  auto* header = window.findChild<QLabel*>(Name(kHeaderName));
  if (!header) {
    header = new QLabel(&window);
    header->setObjectName(Name(kHeaderName));
    // The menu bar becomes the label's parent here. The label is still a descendant of the window,
    // so the search above finds it the next time.
    window.menuBar()->setCornerWidget(header, Qt::TopRightCorner);
  }
  header->setPixmap(logo);
}

}  // namespace editor
