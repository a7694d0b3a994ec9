#pragma once

#include <string>
#include <utility>
#include <vector>

#include "album/filling/plan_filling.h"

namespace album {

// Builds an album from the wizard's page plans in one go: the page count, cleared pages, a
// background on every page, the photos of each plan in the frames of the editor's page template
// or in a grid of frames on its logical page, frames, default shadows, page numbers and
// thumbnails. The cover keeps its shapes; a plan without photos places nothing.
class TAutoFill : public TPlanFilling {
 public:
  static constexpr const char* kPlansExhausted = "error #au.@3";
  static constexpr const char* kNoEmptyFrame = "s=nil:#e23";
  static constexpr const char* kBackgroundCopyError = "CopyBacK:";
  static constexpr int kFrameBorderWidth = 2;

  TAutoFill(TDocument& document, const TAutoFillOptions& options);

 private:
  void Fill() override;
  void PrepareBackground();
  // The files the plans put on the album's editable logical pages, in placing order.
  std::vector<std::string> PlannedFiles() const;
  void FillPage(int index);
  void FillLogicPage(TPage& page, int logicPage);
  bool SpansSpread(int logicPage) const;
  void CreatePlanFrames(TPage& page, int logicPage, int count, std::vector<TBitmapShape*>& frames);
  void PlacePhotos(const TPag& plan, const std::vector<TBitmapShape*>& frames);
  // With fit-whole-photo a frame of the grid takes the shape of the photo it got, centred in
  // its cell.
  void FitToPhoto(TBitmapShape& frame) const;
  TPag& NextPlan();

  size_t FNextPlan = 0;
  // The frames of the logical page's grid with their cells.
  std::vector<std::pair<const TBitmapShape*, platform::TFloatRect>> FGridCells;
  std::string FBackgroundFile;
  platform::TFloatPoint FBackgroundSize{1, 1};
};

}  // namespace album
