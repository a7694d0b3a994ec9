/*
 * Lets a Qt drag refer to a live object by number instead of carrying its data. A payload enters
 * its source in a process-wide table and writes the process id and its own id as text into the
 * MIME data. SourceOf reverses this on the receiving side, and the destructor removes the entry,
 * so a late lookup finds nothing. The table holds plain pointers without owning them, so a source
 * must outlive its payload.
 */
#include "sources/ui/drag_payload.h"

#include <unistd.h>

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>
#include <map>

#include "platform/ui/bitmap32_image.h"
#include "sources/drag/drag_image.h"

namespace sources {

namespace {

struct TRegistry {
  std::map<uint64_t, album::IDragSource*> Sources;
  uint64_t Last = 0;
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

// "<process id>:<drag id>": the process id keeps another run's drags out.
QString ProcessPrefix() { return QString::number(static_cast<qint64>(getpid())) + ':'; }

}  // namespace

// The counter is raised before use, so ids start at 1 and a later payload does not take over the
// id of an ended one. In process 4711 the first payload's text is "4711:1".
TDragPayload::TDragPayload(album::IDragSource& source) : FId(++Registry().Last) {
  Registry().Sources[FId] = &source;
}

TDragPayload::~TDragPayload() { Registry().Sources.erase(FId); }

QString TDragPayload::Text() const { return ProcessPrefix() + QString::number(FId); }

std::unique_ptr<QMimeData> TDragPayload::MimeData() const {
  auto data = std::make_unique<QMimeData>();
  data->setData(kMimeType, Text().toLatin1());
  return data;
}

Qt::DropAction TDragPayload::Exec(QWidget* from, const TDragImage& image) const {
  auto* drag = new QDrag(from);  // Qt frees it when the drag ends
  // QDrag takes ownership of the MIME data, hence the release().
  drag->setMimeData(MimeData().release());
  if (!image.Image.Empty())
    drag->setPixmap(QPixmap::fromImage(platform::Bitmap32AsQImage(image.Image).copy()));
  drag->setHotSpot(QPoint(image.HotSpot.X, image.HotSpot.Y));
  return drag->exec(Qt::CopyAction);
}

album::IDragSource* TDragPayload::SourceOf(const QMimeData* data) {
  if (!data || !data->hasFormat(kMimeType)) return nullptr;
  const QString text = QString::fromLatin1(data->data(kMimeType));
  const QString prefix = ProcessPrefix();
  // The prefix includes the colon, so process 12 does not mistake "123:4" for its own.
  if (!text.startsWith(prefix)) return nullptr;
  bool ok = false;
  // "4711:3" leaves "3" to parse. An empty, non-numeric or overflowing rest clears ok and is
  // refused.
  const uint64_t id = text.mid(prefix.size()).toULongLong(&ok);
  if (!ok) return nullptr;
  const auto found = Registry().Sources.find(id);
  return found == Registry().Sources.end() ? nullptr : found->second;
}

}  // namespace sources
