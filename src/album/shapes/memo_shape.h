#pragma once

#include <string>

#include "engine/text/dtp_polygon_memo.h"

namespace album {

// A text box of several lines on a page.
class TMemoShape : public engine::TdtpPolygonMemo {
 public:
  static constexpr const char* kClassName = "TMemoShape";
  static constexpr const char* kDefaultText = "Texto Multilínea";

  const char* ClassName() const override { return kClassName; }
  // Still the text a new box starts with, or empty: nothing of the user's to keep.
  bool HasDefaultText() const { return Text().empty() || Text() == kDefaultText; }
  // The automatic filling writes its title into boxes that have this set.
  bool UseInAutoMatic() const { return FUseInAutoMatic; }
  void SetUseInAutoMatic(bool value) { FUseInAutoMatic = value; }
  // The box widens with a wrap-around cover.
  bool VarDocwidth() const { return FVarDocwidth; }
  void SetVarDocwidth(bool value) { FVarDocwidth = value; }

 private:
  bool FUseInAutoMatic = false;
  bool FVarDocwidth = false;
};

}  // namespace album
