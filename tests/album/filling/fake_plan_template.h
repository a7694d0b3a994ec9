/*
 * Plays the page template in the filling tests: a request handler returns one, the filling applies
 * it, and the frames it adds receive the photos. The log belongs to the test and is held by
 * reference, so it must outlive the template.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "album/document/page.h"
#include "album/filling/plan_template.h"
#include "album/shapes/bitmap_shape.h"
#include "platform/geometry.h"

namespace albumtest {

// A page template of landscape frames 80 x 40 mm, one per photo, down the left of the page;
// what the filling does with it goes to the shared log.
class TFakePlanTemplate : public album::IPlanTemplate {
 public:
  TFakePlanTemplate(std::string file, int frames, std::vector<std::string>& log)
      : FFile(std::move(file)), FFrames(frames), FLog(log) {}

  std::string FileName() const override { return FFile; }
  void SetThumbnailFile(const std::string& file) override { FThumbnail = file; }
  void SetDropPosition(platform::TPoint position) override { FPosition = position; }
  void ApplyToPage(album::TPage& page, bool firstSide,
                   std::vector<album::TBitmapShape*>& frames) override {
    FLog.push_back(std::string("apply ") + (firstSide ? "first" : "second"));
    for (int i = 0; i < FFrames; ++i) {
      auto frame = std::make_unique<album::TBitmapShape>();
      // The caller gets a plain pointer, taken before the page becomes the owner.
      frames.push_back(frame.get());
      page.AddShape(std::move(frame));
      // Tops run 10, 60, 110 and so on, which leaves 10 mm between frames.
      frames.back()->SetDocBounds(10, 10 + 50.0f * static_cast<float>(i), 80, 40);
    }
  }
  void ApplyAsDrop() override {
    // Thrown before the log entry, so a failed drop leaves no trace in the log.
    if (FailDrop) throw std::runtime_error("Create content exception:broken");
    FLog.push_back("drop " + FFile + " from " + FThumbnail + " at " + std::to_string(FPosition.X) +
                   "," + std::to_string(FPosition.Y));
  }

  bool FailDrop = false;

 private:
  std::string FFile;
  int FFrames;
  std::vector<std::string>& FLog;
  std::string FThumbnail;
  platform::TPoint FPosition;
};

}  // namespace albumtest
