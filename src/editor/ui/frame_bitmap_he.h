#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "editor/properties/property_editor.h"
#include "editor/properties/property_frame_model.h"

class QCheckBox;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace editor {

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
  TFrameCommands& Commands() { return *FCommands; }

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
  QWidget* BorderTab();
  QWidget* ShadowTab();

  // IPropertyFrameView
  void ShowFrame() override;
  void ForgetMemoGradient() override {}
  TPropertyTab ActiveTab() const override;
  void ShowLayout(const TPropertyLayout& layout) override;
  void ShowBitmapValues(const TBitmapValues& values) override;
  void ShowFormaColors(platform::TColor brush, platform::TColor pen) override;
  void ShowPanel(TShapeKind kind, engine::TdtpShape& shape) override;
  void ShowCommonValues(const TCommonValues& values) override;
  void ShowPosition(const TShapePosition& position) override;

  static TFrameBitmapHE* FInstance;
  TPropertyFrameModel FModel;
  TFrameCommands* FCommands = nullptr;  // a child QObject
  QTabWidget* FPager = nullptr;
  std::array<QWidget*, kPropertyTabCount> FTabs{};
  QSpinBox *FLeft = nullptr, *FTop = nullptr, *FWidth = nullptr, *FHeight = nullptr;
  QSlider *FAngle = nullptr, *FTransparency = nullptr;
  QSlider *FBrightness = nullptr, *FSaturation = nullptr, *FContrast = nullptr;
  QSlider *FBorderWidth = nullptr, *FShadowX = nullptr, *FShadowY = nullptr;
  QSlider *FShadowBlur = nullptr, *FShadowIntensity = nullptr, *FBlur = nullptr;
  QCheckBox *FLock = nullptr, *FBorder = nullptr, *FShadow = nullptr;
};

}  // namespace editor
