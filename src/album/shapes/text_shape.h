#pragma once

#include <string>

#include "engine/text/dtp_polygon_text.h"

namespace album {

// A line of text on a page.
class TTextShape : public engine::TdtpPolygonText {
 public:
  static constexpr const char* kClassName = "TTextShape";
  static constexpr const char* kDefaultText = "Texto";

  const char* ClassName() const override { return kClassName; }
  // Still the text a new line starts with, or empty: nothing of the user's to keep.
  bool HasDefaultText() const { return Text().empty() || Text() == kDefaultText; }
};

}  // namespace album
