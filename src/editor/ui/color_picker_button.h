#pragma once

#include <QWidget>
#include <functional>

#include "platform/color32.h"

namespace editor {

class TColorPopup;

// A small button that shows a colour; its arrow part drops down the palette in which the user
// picks another. OnChange follows every change of SelectionColor.
class TColorPickerButton : public QWidget {
  Q_OBJECT

 public:
  explicit TColorPickerButton(QWidget* owner = nullptr);
  ~TColorPickerButton() override;

  platform::TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(platform::TColor value);
  const QString& CustomText() const { return FCustomText; }
  void SetCustomText(const QString& text);
  const QString& DefaultText() const { return FDefaultText; }
  void SetDefaultText(const QString& text);
  bool ShowSystemColors() const { return FShowSystemColors; }
  void SetShowSystemColors(bool value);
  int PopupSpacing() const { return FPopupSpacing; }
  void SetPopupSpacing(int value);
  int DropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(int value);

  bool DroppedDown() const { return FDroppedDown; }
  void SetDroppedDown(bool value);
  TColorPopup& Popup() { return *FPopup; }

  std::function<void()> OnChange;
  std::function<void()> OnDefaultSelect;
  std::function<void(bool& allowed)> OnDropChanging;
  std::function<void()> OnDropChanged;
  std::function<void()> OnClick;

  // Its designed size, so that a layout never squeezes the arrow away.
  QSize sizeHint() const override { return kDesignedSize; }
  QSize minimumSizeHint() const override { return kDesignedSize; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  static constexpr QSize kDesignedSize{45, 22};
  void Relayout();
  void Closed(bool accepted, platform::TColor color, bool isDefault);
  QPoint PopupPlace() const;
  QRect ArrowRect() const;

  TColorPopup* FPopup;
  platform::TColor FSelectionColor = 0;
  QString FCustomText, FDefaultText;
  bool FShowSystemColors = false;
  int FPopupSpacing = 8;
  int FDropDownWidth = 15;
  bool FDroppedDown = false;
  bool FPressed = false;
};

}  // namespace editor
