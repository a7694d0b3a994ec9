#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "album/filling/plan_template.h"
#include "persist/persist_manager.h"
#include "sources/drag/drag_object2.h"

namespace sources {

// A page template of the template browsers: its thumbnail "x.jpg" in a folder "thumbs" stands for
// the package "x" with the album-package extension in the folder above; a drop fills the current
// page (the half under the point on a spread) from it. The automatic fillings and the cover
// designs apply it to a page without a drag through ApplyToPage, the viewer's file then being
// the package itself.
class TDOPageTemplate : public TDragObject2, public album::IPlanTemplate {
 public:
  static constexpr const char* kApplyError = "Create content exception:";

  explicit TDOPageTemplate(const TViewerOptions& options);
  TKind Kind() const override { return TKind::PageTemplate; }

  // The package a template thumbnail stands for.
  static std::filesystem::path TemplateFileOf(const std::filesystem::path& thumbnail);

  // Handed to the persistence manager for the time of an apply.
  persist::TPersistManager::TMessageEvent OnMessage;
  persist::TPersistManager::TQuestionEvent onLessBitmapShapes;

  // Fills the page (on a spread its first or second half) from the viewer's own file; with ask
  // the manager asks before photos of the page would be lost. The template's photo frames come
  // back in frames, in its order.
  void ApplyToPage(bool firstSide, std::vector<album::TBitmapShape*>& frames, bool ask,
                   album::TPage& page);

  // album::IPlanTemplate
  std::string FileName() const override { return TDragObject2::FileName(); }
  void SetThumbnailFile(const std::string& file) override { SetFileName(file); }
  void SetDropPosition(platform::TPoint position) override { FDropPosition = position; }
  void ApplyToPage(album::TPage& page, bool firstSide,
                   std::vector<album::TBitmapShape*>& frames) override {
    ApplyToPage(firstSide, frames, false, page);
  }
  void ApplyAsDrop() override { DoDrop(FDropPosition.X, FDropPosition.Y); }

 protected:
  void PrepareTarget() override;
  void LoadItem() override {}
  void InsertShape() override {}
  bool AcceptsDrop(uint16_t dropMask, const album::TPage& page) const override;

 private:
  void Apply(album::TPage& page, const std::filesystem::path& package, bool ask,
             std::vector<engine::TdtpShape*>* created);

  platform::TPoint FDropPosition{0, 0};
};

}  // namespace sources
