#pragma once

#include <functional>
#include <memory>
#include <string>

#include "album/interaction/property_editor.h"
#include "editor/properties/property_layout.h"
#include "engine/shapes/dtp_shape.h"
#include "platform/color32.h"

namespace album {
class TDocument;
class TBitmapShape;
}  // namespace album

namespace editor {

struct TShapePosition {
  float Left = 0, Top = 0, Width = 0, Height = 0;  // millimetres
  int Angle = 0;                                   // whole degrees
  bool operator==(const TShapePosition&) const = default;
};

// What the picture tabs show of a photo frame, clipart, background or barcode.
struct TBitmapValues {
  enum class TColorMode { Color, BlackWhite, Sepia };
  int Brightness = 0, Saturation = 0, Contrast = 0;
  TColorMode ColorMode = TColorMode::Color;
  bool Border = false;
  int BorderWidth = 1;
  platform::TColor BorderColor = 0xFFFFFF;
  bool Shadow = false;
  int ShadowX = 0, ShadowY = 0, ShadowBlur = 0, ShadowIntensity = 0;
  platform::TColor ShadowColor = 0;
  bool AutoEnhance = false;
  int Blur = 0;
};

struct TCommonValues {
  int Transparency = 0;  // percent
  bool Locked = false;
  TShapePosition Position;
};

// The property frame's controls as its model fills them. Every write happens with the
// control's change handler detached, so loading never feeds back into the shape.
class IPropertyFrameView {
 public:
  virtual ~IPropertyFrameView() = default;
  // Enabled and visible.
  virtual void ShowFrame() = 0;
  // The memo gradient frame edits nothing.
  virtual void ForgetMemoGradient() = 0;
  virtual TPropertyTab ActiveTab() const = 0;
  virtual void ShowLayout(const TPropertyLayout& layout) = 0;
  virtual void ShowBitmapValues(const TBitmapValues& values) = 0;
  virtual void ShowFormaColors(platform::TColor brush, platform::TColor pen) = 0;
  // Fills the memo, text, bubble or calendar panel from the shape.
  virtual void ShowPanel(TShapeKind kind, engine::TdtpShape& shape) = 0;
  virtual void ShowCommonValues(const TCommonValues& values) = 0;
  // Writes only the position editors whose value differs.
  virtual void ShowPosition(const TShapePosition& position) = 0;
};

// The model of the single property frame: which shapes it takes, loading one into the view,
// following its geometry, and reporting failures by the diagnostic mail with an empty editor.
class TPropertyFrameModel : public album::IPropertyEditor {
 public:
  using TDiagnosticMail = std::function<void(const std::string& text)>;

  // The mail defaults to the diagnostic log account.
  explicit TPropertyFrameModel(IPropertyFrameView& view, TDiagnosticMail mail = {});
  ~TPropertyFrameModel() override;
  TPropertyFrameModel(const TPropertyFrameModel&) = delete;
  TPropertyFrameModel& operator=(const TPropertyFrameModel&) = delete;

  // The frame listens to the album for shapes that leave it.
  void SetDocument(album::TDocument* document);
  album::TDocument* Document() const { return FDocument; }
  bool Loading() const { return FLoading; }

  // Raises EShapeClass for a shape of a class the frame does not edit.
  void SetShape(engine::TdtpShape* shape) override;
  engine::TdtpShape* GetShape() const override { return FShape; }
  void SetActive(bool active) override;
  void Refresh() override {}

  // Also called by the editor window after undo and redo. Catches nothing.
  void LoadShape(engine::TdtpShape* shape);
  // Off around the frame's own geometry writes, on again afterwards.
  void SetGeometryListener(bool on);
  // A command's failure: the diagnostic mail with the text, then an empty editor.
  void Fail(const std::string& text);

  std::function<void(bool active)> OnActiveChange;

 private:
  TLoadFacts Facts(engine::TdtpShape& shape, TShapeKind kind) const;
  void LoadBitmap(album::TBitmapShape& shape);
  TCommonValues CommonValues(const engine::TdtpShape& shape) const;
  void OnShapeGeometryChanged();
  // A shape leaves the album: the frame lets go of it, or of the child of it that it edits,
  // before it is freed.
  void ShapeRemoved(const engine::TdtpShape& shape);

  IPropertyFrameView& FView;
  TDiagnosticMail FMail;
  album::TDocument* FDocument = nullptr;
  engine::TdtpShape* FShape = nullptr;
  bool FLoading = false;
  // The album's hold on the frame: cleared when the frame leaves that album or goes, so that
  // neither needs the other to outlive it.
  std::shared_ptr<TPropertyFrameModel*> FListening;
};

// The position editors' values of a shape.
TShapePosition PositionOf(const engine::TdtpShape& shape);

// The frame's diagnostic mail through the log account; it never raises.
void SendPropertyFrameMail(const std::string& text);

}  // namespace editor
