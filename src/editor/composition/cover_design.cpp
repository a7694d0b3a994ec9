/*
 * Puts a cover design on page 0 and reports which frames can receive photos. Apply resolves the
 * thumbnail to its template, empties the first background, applies the design under the loading
 * flag, and then sorts the resulting frames into front and back.
 */
#include "editor/composition/cover_design.h"

#include <typeinfo>

#include "album/document/document.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/composition/loading_scope.h"
#include "sources/drag/do_page_template.h"

namespace editor {

std::filesystem::path TCoverDesign::TemplateOf(const std::filesystem::path& thumbnail) {
  const std::filesystem::path folder = thumbnail.parent_path().parent_path();
  const std::filesystem::path design = folder / (thumbnail.stem().string() + kExtension);
  std::error_code error;
  if (std::filesystem::exists(design, error)) return design;
  // The package path is returned without checking that it exists, so a missing design shows up
  // only when it is used.
  return folder / (thumbnail.stem().string() + kPackageExtension);
}

TCoverDesign::TFrames TCoverDesign::Apply(album::TDocument& document,
                                          const std::filesystem::path& thumbnail) {
  album::TPage& cover = *document.GetPage(0);
  {
    const TLoadingScope loading(document);
    if (album::TBackGround* background = cover.GetBackground(0)) background->ClearContent();
    sources::TDOPageTemplate design{sources::TViewerOptions{}};
    design.SetFileName(TemplateOf(thumbnail).string());
    std::vector<album::TBitmapShape*> created;
    design.ApplyToPage(true, created, false, cover);
  }
  return FramesOf(cover);
}

TCoverDesign::TFrames TCoverDesign::FramesOf(album::TPage& cover) {
  TFrames frames;
  for (int i = 0; i < cover.GetShapeCount(); ++i) {
    engine::TdtpShape* shape = cover.GetShapes(i);
    // The exact type is compared, so shapes of classes derived from TBitmapShape are left out too.
    if (typeid(*shape) != typeid(album::TBitmapShape) || !shape->Visible()) continue;
    auto* frame = static_cast<album::TBitmapShape*>(shape);
    if (frame->IsVirtualImage()) continue;
    // With a cover 400 wide, a left edge at 200 counts as back and one at 201 as front.
    const bool back = !cover.IsSinglePage() && frame->DocLeft() <= cover.DocWidth() / 2;
    (back ? frames.Back : frames.Front).push_back(frame);
  }
  return frames;
}

}  // namespace editor
