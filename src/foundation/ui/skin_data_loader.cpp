/*
 * Builds the application's style sheet from a template and the screen's resolution, and
 * re-polishes single windows on request. LoadSkinData needs an existing QApplication; until it has
 * run, ApplySkin does nothing.
 */
#include "foundation/ui/skin_data_loader.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "foundation/settings/data_module.h"

namespace foundation {
namespace {

// Set by LoadSkinData and not cleared here; ApplySkin and Loaded read it.
bool gLoaded = false;

// The pager tabs' font size in points before scaling.
constexpr int kTabFontSize = 8;

// Office 2007 "Luna" blue with vertical gradients, hot tabs lighter; XP buttons in the
// Office XP manner, the Down state drawn as pressed.
constexpr const char* kSkin = R"(
QDialog, QFrame#JvXPContainer1 { background: #ffffff; }
QTabWidget::pane { border: 1px solid #8db2e3; background: #ffffff; top: -1px; }
QTabBar::tab {
  font-size: %1pt; color: #15428b; padding: 3px 12px; border: 1px solid #8db2e3;
  border-bottom: none; border-top-left-radius: 3px; border-top-right-radius: 3px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f8fd, stop:1 #c3daf5);
}
QTabBar::tab:selected { background: #ffffff; }
QTabBar::tab:hover {
  background: qradialgradient(cx:0.5, cy:1, radius:1, fx:0.5, fy:1, stop:0 #ffe7a2, stop:1 #fff4d6);
}
QPushButton {
  color: #000000; border: 1px solid #003c74; border-radius: 3px; padding: 2px 6px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d6e4f5);
}
QPushButton:hover { border-color: #e5c365; }
QPushButton:focus { border-color: #7da2ce; }
QPushButton:pressed {
  padding-left: 7px; padding-top: 3px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #b9d1ee, stop:1 #e8f0fa);
}
QPushButton:default { border-width: 2px; }
QProgressBar {
  border: 1px solid #8db2e3; border-radius: 2px; background: #ffffff; text-align: center;
}
QProgressBar::chunk {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #a8e6a1, stop:0.5 #4dbf44, stop:1 #2e9a27);
}
QCheckBox { color: #15428b; }
)";

}  // namespace

QString TSkinDataLoader::StyleSheet(int pixelsPerInch) {
  // The template's one marker, %1, takes the tab font size in points; the other sizes are in
  // pixels and stay unscaled.
  return QString::fromUtf8(kSkin).arg(TDataModule1::ScaleFontSize(kTabFontSize, pixelsPerInch));
}

void TSkinDataLoader::LoadSkinData() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // The fraction is cut off, so 96.9 becomes 96; without a screen 96 is assumed.
  const int ppi = screen != nullptr ? static_cast<int>(screen->logicalDotsPerInch()) : 96;
  qApp->setStyleSheet(StyleSheet(ppi));
  gLoaded = true;
}

bool TSkinDataLoader::Loaded() { return gLoaded; }

void TSkinDataLoader::ApplySkin(QWidget& control) {
  if (!gLoaded) return;
  QStyle* style = control.style();
  // Unpolishing first lets the style drop what it had set on the widget before the current rules
  // are applied.
  style->unpolish(&control);
  style->polish(&control);
  // findChildren searches recursively, so widgets nested at any depth are polished again, not just
  // the direct children.
  for (QWidget* child : control.findChildren<QWidget*>()) {
    style->unpolish(child);
    style->polish(child);
  }
}

}  // namespace foundation
