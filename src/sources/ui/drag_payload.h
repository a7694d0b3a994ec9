#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <memory>

class QMimeData;
class QWidget;

namespace album {
class IDragSource;
}

namespace sources {

struct TDragImage;

// The program's own drags between its windows. The drag's data is an id under the program's
// MIME type naming a drag object of this process while the payload lives; data of another
// program, or of another run of ours, names none, so the album refuses such drops.
// User-interface thread only.
//
//   TDragObjectColor drag(swatch);
//   TDragPayload payload(drag);
//   payload.Exec(widget, drag.GetDragImages());
class TDragPayload {
 public:
  static constexpr const char* kMimeType = "application/x-photobook-drag-object";

  explicit TDragPayload(album::IDragSource& source);
  ~TDragPayload();
  TDragPayload(const TDragPayload&) = delete;
  TDragPayload& operator=(const TDragPayload&) = delete;

  std::unique_ptr<QMimeData> MimeData() const;
  // Runs the Qt drag from the widget showing the image; returns when the drag has ended.
  Qt::DropAction Exec(QWidget* from, const TDragImage& image) const;

  // The drag object a drag's data names; nullptr for anything else.
  static album::IDragSource* SourceOf(const QMimeData* data);

 private:
  QString Text() const;

  uint64_t FId;
};

}  // namespace sources
