#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "editor/properties/property_editor.h"
#include "editor/properties/property_frame_model.h"
#include "editor/properties/shape_arrangement.h"

class QCheckBox;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace editor {

class TFramingTab;
class TBubblePanel;
class TMemoPanel;
class TTextPanel;
class TFrameCommands;

// The single property frame beside the page: a column of tabs that edit the selected shape.
// The album document reaches it through IPropertyEditor; its decisions are the model's, and it
// writes the model's values into its controls with their signals blocked.
class TFrameBitmapHE : public QWidget, public IPropertyEditor, private IPropertyFrameView {
  Q_OBJECT

 public:
  // The one frame, created inside the panel on the first call.
  static TFrameBitmapHE* GetPropertyEditor(QWidget* panel,
                                           TPropertyFrameModel::TDiagnosticMail mail = {});
  static TFrameBitmapHE* GetInstance() { return FInstance; }
  ~TFrameBitmapHE() override;

  void SetDocument(album::TDocument* document) { FModel.SetDocument(document); }
  void LoadShape(engine::TdtpShape* shape) { FModel.LoadShape(shape); }
  TPropertyFrameModel& Model() { return FModel; }
  // "Eliminar", also the editor window's Delete key: only while its tab is offered and the button
  // is enabled.
  void btnTrashClick();
  // The three font combos get the system's font names.
  void FillFontLists();
  // After a drop: "Ajustes" active, the kind's text box focused with its whole text selected.
  void FocusMemoText();
  void FocusTextContent();
  void FocusBubbleText();
  // The text-size advice, after a size change of a memo or text in an album with a cover.
  std::function<void()> OnTextSizeAdvice;
  TFrameCommands& Commands() { return *FCommands; }
  // Its designed width, whatever it shows.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // IPropertyEditor
  engine::TdtpShape* GetShape() const override { return FModel.GetShape(); }
  void SetShape(engine::TdtpShape* shape) override { FModel.SetShape(shape); }
  void Refresh() override {}
  void SetActive(bool active) override { FModel.SetActive(active); }
  bool GetVisible() const override { return isVisible(); }
  void FocusEditor(bool focus) override;
  bool Focused() const override { return hasFocus(); }
  int GetLeft() const override { return x(); }
  void SetLeft(int left) override { move(left, y()); }
  int GetTop() const override { return y(); }
  void SetTop(int top) override { move(x(), top); }
  void Repaint() override { repaint(); }

 private:
  TFrameBitmapHE(QWidget* panel, TPropertyFrameModel::TDiagnosticMail mail);
  void BuildTabs();
  QWidget* PositionTab();
  QWidget* SettingsTab();
  QWidget* PicturePanel(QWidget* owner);
  QWidget* BorderTab();
  QWidget* ShadowTab();
  QWidget* TrashTab();
  void FocusPanelText(QWidget& panel, const std::function<void()>& focus);

  // IPropertyFrameView
  void ShowFrame() override;
  void ForgetMemoGradient() override;
  TPropertyTab ActiveTab() const override;
  void ShowLayout(const TPropertyLayout& layout) override;
  void ShowBitmapValues(const TBitmapValues& values) override;
  void ShowFormaColors(platform::TColor brush, platform::TColor pen) override;
  void ShowPanel(TShapeKind kind, engine::TdtpShape& shape) override;
  void ShowCommonValues(const TCommonValues& values) override;
  void ShowPosition(const TShapePosition& position) override;

  static TFrameBitmapHE* FInstance;
  TPropertyFrameModel FModel;
  TShapeArrangement FArrangement{FModel};
  TFramingTab* FFramingTab = nullptr;
  QPushButton* FTrash = nullptr;
  TFrameCommands* FCommands = nullptr;  // a child QObject
  QTabWidget* FPager = nullptr;
  std::array<QWidget*, kPropertyTabCount> FTabs{};
  QSpinBox *FLeft = nullptr, *FTop = nullptr, *FWidth = nullptr, *FHeight = nullptr;
  QSlider *FAngle = nullptr, *FTransparency = nullptr;
  QSlider *FBrightness = nullptr, *FSaturation = nullptr, *FContrast = nullptr;
  QSlider *FBorderWidth = nullptr, *FShadowX = nullptr, *FShadowY = nullptr;
  QSlider *FShadowBlur = nullptr, *FShadowIntensity = nullptr, *FBlur = nullptr;
  QCheckBox *FLock = nullptr, *FBorder = nullptr, *FShadow = nullptr;
  TMemoPanel* FMemoPanel = nullptr;
  TTextPanel* FTextPanel = nullptr;
  TBubblePanel* FBubblePanel = nullptr;
};

}  // namespace editor
