#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "editor/properties/frame_dressing.h"
#include "editor/properties/image_adjustments.h"
#include "editor/properties/property_frame_model.h"
#include "platform/color32.h"

class QWidget;

namespace album {
class TCalendarShape;
}

namespace editor {

class TQtProgressView;

// Connects the property frame's picture, border, shadow, background and calendar controls,
// found in the frame by their names, to the commands on the edited shape, and writes the
// loaded shape's values into the controls the frame itself does not show.
class TFrameCommands : public QObject {
  Q_OBJECT

 public:
  using TColorChooser =
      std::function<std::optional<platform::TColor>(QWidget* parent, platform::TColor current)>;

  TFrameCommands(QWidget& frame, TPropertyFrameModel& model);
  ~TFrameCommands() override;

  void ShowLayout(const TPropertyLayout& layout);
  void ShowBitmapValues(const TBitmapValues& values);
  void ShowFormaColors(platform::TColor brush, platform::TColor pen);
  void ShowCalendar(album::TCalendarShape& calendar);

  // "Seleccionar color"; nothing when cancelled. The program's asks the colour dialog.
  TColorChooser ChooseColor;
  // Shows the retouch window for the photo, modally.
  std::function<void(album::TBitmapShape& shape)>& OnRetouch() { return FAdjust.OnRetouch; }

 private:
  template <class T = QWidget>
  T* Find(const char* name) const;
  void ConnectPicture();
  void ConnectBorder();
  void ConnectShadow();
  void ConnectBackground();
  void ConnectCalendar();
  void FillCalendarClips();
  void ApplyColourAdjustments();
  void ApplyBorder();
  void ApplyShadow();
  TFrameDressing Dressing();
  void ApplyBackground();
  // A slider moved with its box unticked ticks it first, without the box's handler.
  void Tick(const char* box);
  // The colour chosen for the LED, or nothing.
  std::optional<platform::TColor> ChooseFor(const char* led);
  void CalendarDayChanged();
  album::TCalendarShape* Calendar() const;

  QWidget& FFrame;
  TPropertyFrameModel& FModel;
  TImageAdjustments FAdjust;
  std::unique_ptr<TQtProgressView> FProgress;
};

}  // namespace editor
