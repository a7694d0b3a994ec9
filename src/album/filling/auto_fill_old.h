#pragma once

#include <string>
#include <vector>

#include "album/filling/plan_filling.h"

namespace album {

struct Timapag;

// The older automatic filling: the cover gets the first cover plan's photos and a title, every
// other editable logical page the photos of its plan in a grid (two empty halves once the plans
// run out), optionally replaced by a page template chosen by file or by plan; then frames,
// default shadows, page numbers and thumbnails.
class TAutoFillOld : public TPlanFilling {
 public:
  static constexpr int kFrameBorderWidth = 3;
  // Of the title's height.
  static constexpr float kTitleFontRatio = 0.4f;

  TAutoFillOld(TDocument& document, const TAutoFillOptions& options);

  // "<folder>/.thumbs/<name>.jpg": the thumbnail a page-template drag object works from.
  static std::string TemplateThumbnail(const std::string& templateFile);

 private:
  struct TTemplateCounts {
    int Photos = 0;
    int Portraits = 0;
  };

  void Fill() override;
  void Finish() override;
  void FillCover(TPage& cover);
  void PlaceCoverPhoto(TPage& cover, const Timapag& record);
  void AddCoverTitle(TPage& cover);
  void FillPage(int index);
  const TPag* NextPlan();
  void LayoutPlanOnLogicalPage(TPage& page, int logicPage, const TPag* plan);
  TBitmapShape& NewPlanPhotoFrame(TPage& page, const std::string& file, int rotation);
  void ApplyTemplate(int pageIndex, int logicPage);
  std::unique_ptr<IPlanTemplate> ChooseTemplate(bool spread, const TTemplateCounts& counts);
  TTemplateCounts CountsOf(std::initializer_list<const TPag*> plans) const;

  size_t FNextPlan = 0;
};

}  // namespace album
