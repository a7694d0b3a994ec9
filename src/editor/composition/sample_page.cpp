/*
 * Lays out one page with three generated pictures in place of its own content. Prepare writes the
 * missing picture files, empties the page through ClearPage and GivesWay, then adds frames sized
 * from the page. kSamples and kPhotos are matched by index, so both need the same length and
 * order.
 */
#include "editor/composition/sample_page.h"

#include <typeinfo>

#include "album/document/document.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/memo_shape.h"
#include "editor/composition/loading_scope.h"
#include "foundation/images/image_files.h"
#include "platform/bitmap32.h"

namespace editor {
namespace {

// Landscape, landscape and portrait, each of its own colours, so that the page shows the three
// frames apart.
struct TSample {
  int Width, Height;
  platform::TColor32 Top, Bottom;
};
constexpr TSample kSamples[] = {{480, 320, 0xFF4A90C8, 0xFFE8D8A0},
                                {480, 320, 0xFF5AA05A, 0xFFF0E0C0},
                                {320, 480, 0xFFC86040, 0xFF404860}};

platform::TBitmap32 SamplePicture(const TSample& sample) {
  platform::TBitmap32 picture(sample.Width, sample.Height);
  picture.Clear(sample.Bottom);
  picture.FillRectS({0, 0, sample.Width, sample.Height / 2}, sample.Top);
  return picture;
}

// What the page brought that the samples replace: its free photo frames and its texts.
bool GivesWay(engine::TdtpShape& shape) {
  if (dynamic_cast<album::TMemoShape*>(&shape)) return true;
  // The exact type is compared, so shapes derived from TBitmapShape stay, whereas the cast above
  // also catches types derived from TMemoShape.
  if (typeid(shape) != typeid(album::TBitmapShape)) return false;
  const auto& frame = static_cast<album::TBitmapShape&>(shape);
  return !frame.GetFixedContent() && !frame.IsVirtualImage();
}

void ClearPage(album::TPage& page) {
  // Runs backwards so that a deletion does not shift the shapes still to be visited.
  for (int i = page.GetShapeCount() - 1; i >= 0; --i)
    if (GivesWay(*page.GetShapes(i))) page.DeleteShape(i);
  if (page.IsCover()) return;
  for (int i = 0; i < page.GetBackgroundCount(); ++i) page.GetBackground(i)->ClearContent();
}

void AddFrame(album::TPage& page, float left, float top, float width, float height,
              const std::filesystem::path& photo) {
  auto frame = std::make_unique<album::TBitmapShape>();
  // Taken before the move below, which leaves frame empty.
  album::TBitmapShape& added = *frame;
  page.AddShape(std::move(frame));
  added.SetDocBounds(left, top, width, height);
  added.SetFileName(photo.string());
}

}  // namespace

void TSamplePage::WritePhotos(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // An existing file is kept, so a change to kSamples does not show until the old files are gone.
  for (size_t i = 0; i < std::size(kPhotos); ++i)
    if (!std::filesystem::exists(folder / kPhotos[i]))
      foundation::SaveBitmap32ToFile(SamplePicture(kSamples[i]), folder / kPhotos[i], ".JPG");
}

void TSamplePage::Prepare(album::TDocument& document, const std::filesystem::path& folder) {
  album::TPage* page = document.GetPage(kPage);
  // Tested before WritePhotos, so no files are written for an album without the page.
  if (!page) return;
  WritePhotos(folder);
  const TLoadingScope loading(document);
  ClearPage(*page);
  const float w = page->DocWidth(), h = page->DocHeight();
  // On a 200 x 100 page, width is 65 and quarter 32.5: the left frames start at 17.5 across and at
  // 8.75 and 58.75 down, the right one at 117.5 across and 17.5 down, 65 high.
  const float width = kShare * w / 2, quarter = kShare * h / 2;
  // Each frame centred in its quarter or half of the page.
  AddFrame(*page, (w / 2 - width) / 2, (h / 2 - quarter) / 2, width, quarter, folder / kPhotos[0]);
  AddFrame(*page, (w / 2 - width) / 2, h / 2 + (h / 2 - quarter) / 2, width, quarter,
           folder / kPhotos[1]);
  AddFrame(*page, w / 2 + (w / 2 - width) / 2, (h - kShare * h) / 2, width, kShare * h,
           folder / kPhotos[2]);
}

}  // namespace editor
