#pragma once

#include <memory>
#include <string>
#include <vector>

#include "album/filling/auto_fill_options.h"
#include "platform/geometry.h"

namespace album {

class IPlanTemplate;
class TBitmapShape;
class TDocument;
class TPag;
class TPage;

// What both automatic fillings of an album share: the switches they run under, the pages'
// backgrounds, the grid frames, frame borders, default shadows and the finishing of a page.
class TPlanFilling {
 public:
  TPlanFilling(const TPlanFilling&) = delete;
  TPlanFilling& operator=(const TPlanFilling&) = delete;

  // Runs with undo off and gives undo, the bulk switch and the automatic page update back also
  // when the filling fails (the album is then partly built); the undo lists are emptied.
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
  // The frame's border (a TMarc, added when missing) on, in the colour and width.
  static void SetFrameBorder(TBitmapShape& frame, platform::TColor color, int width);

 protected:
  TPlanFilling(TDocument& document, const TAutoFillOptions& options);
  virtual ~TPlanFilling() = default;

  virtual void Fill() = 0;
  // The last step of a filling that went through.
  virtual void Finish() {}

  void DropPageNumbers();
  // Zone 0 on a single page; on a spread the whole spread, or the one editable half.
  void SetPageBackground(TPage& page, const std::string& file, platform::TFloatPoint size);
  // A new empty photo frame on the page, showing the placeholder.
  TBitmapShape& AddPhotoFrame(TPage& page);
  // Shapes the frame over the cell (with fit-whole-photo after its picture), locks it and
  // centres its crop. A cell the frame cannot take removes the frame, tells why through the
  // page message and answers false.
  bool PlaceGridFrame(TPage& page, TBitmapShape& frame, const platform::TFloatRect& cell);
  void AddFrameBorder(TBitmapShape& frame, int width) const;
  std::unique_ptr<IPlanTemplate> RequestPlanTemplate(int photos, int portraits, bool spread);
  // Page numbers, fixed shapes in front, default shadows, a fresh thumbnail; not modified.
  void FinishPage(TPage& page);
  static platform::TFloatRect LogicPageBounds(const TPage& page, int logicPage);

  TDocument& FDocument;
  const TAutoFillOptions& FOptions;

 private:
  void Restore(bool undo, bool autoPageUpdate);
};

}  // namespace album
