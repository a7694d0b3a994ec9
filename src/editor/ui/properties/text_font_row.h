#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "editor/properties/text_panel_values.h"

class QComboBox;
class QDoubleSpinBox;
class QToolButton;

namespace editor {

class TTextCommands;

// The "Fuente" page of a text panel: "Nombre:", "Tamaño:" and the toggles "Negrita",
// "Cursiva", "Subrayado" and "Sombra". Loading writes with the signals blocked.
class TTextFontRow : public QWidget {
  Q_OBJECT

 public:
  // The object names of the font combo, the size edit and the four toggles, in that order.
  using TNames = std::array<const char*, 6>;
  TTextFontRow(const TNames& names, int sizeDecimals, QWidget* owner);

  void FillFonts(const QStringList& families);
  void Show(const TFontValues& values);
  void SetFontEnabled(bool enabled);
  void ShowSize(float points);
  QDoubleSpinBox& SizeEdit() const { return *FSize; }
  // After a size was applied: the size shown, the arrow released behind the page-fold alert,
  // then the advice (when given) with another release.
  void SizeApplied(float points, const std::function<void()>& advice = {});
  // Sends the row's changes to a memo's or a text line's commands; the size advice is read
  // when a size is applied, so it may be set after this call.
  void Drive(TTextCommands& commands, const std::function<void()>& sizeAdvice);
  bool Down(engine::TFontStyles bit) const;
  bool ShadowDown() const;

  std::function<void(const std::string& name)> OnFont;
  std::function<void(float points)> OnSize;
  std::function<void(engine::TFontStyles bit, bool down)> OnStyle;
  std::function<void(bool down)> OnShadow;

 private:
  QToolButton* Toggle(const char* name, const char* text);

  QComboBox* FFont;
  QDoubleSpinBox* FSize;
  std::array<QToolButton*, 3> FStyles{};  // bold, italic, underline
  QToolButton* FShadow;
};

}  // namespace editor
