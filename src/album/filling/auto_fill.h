#pragma once

#include <string>
#include <vector>

#include "album/filling/auto_fill_options.h"
#include "platform/geometry.h"

namespace album {

class TBitmapShape;
class TDocument;
class TPag;
class TPage;

// Builds an album from the wizard's page plans in one go: the page count, cleared pages, a
// background on every page, the photos of each plan in a grid of frames on its logical page,
// frames, default shadows, page numbers and thumbnails. The cover keeps its shapes.
class TAutoFill {
 public:
  static constexpr const char* kPlansExhausted = "error #au.@3";
  static constexpr const char* kNoEmptyFrame = "s=nil:#e23";
  static constexpr const char* kBackgroundCopyError = "CopyBacK:";
  static constexpr int kFrameBorderWidth = 2;

  TAutoFill(TDocument& document, const TAutoFillOptions& options);
  // Undo, the document's bulk switch and its undo lists are restored also when the filling
  // fails; the album is then partly built.
  void Run();

  static void ClearPageForAutoFill(TPage& page);
  static void AddDefaultShadows(TPage& page);
  static void SetAutomaticMemoText(TPage& page, const std::string& text);
  // The first empty plain photo frame of the orientation (landscape includes square).
  static TBitmapShape* FindEmptyFrameByOrientation(const std::vector<TBitmapShape*>& frames,
                                                   bool landscape);
  static TBitmapShape* FindEmptyFrame(const std::vector<TBitmapShape*>& frames);
  // Whether a photo of the record's size shows wider than high once turned by its rotation.
  static bool ShowsLandscape(int width, int height, int rotation);

 private:
  void Fill();
  void PrepareBackground();
  void FillPage(int index);
  void SetPageBackground(TPage& page);
  void FillLogicPage(TPage& page, int logicPage);
  void CreatePlanFrames(TPage& page, int logicPage, int count, std::vector<TBitmapShape*>& frames);
  void PlaceCell(TPage& page, const platform::TFloatRect& cell, std::vector<TBitmapShape*>& frames);
  void PlacePhotos(const TPag& plan, const std::vector<TBitmapShape*>& frames);
  void AddFrameBorder(TBitmapShape& frame) const;
  void FinishPage(TPage& page);
  TPag& NextPlan();

  TDocument& FDocument;
  const TAutoFillOptions& FOptions;
  size_t FNextPlan = 0;
  std::string FBackgroundFile;
  platform::TFloatPoint FBackgroundSize{1, 1};
};

}  // namespace album
