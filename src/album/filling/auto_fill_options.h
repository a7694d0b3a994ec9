#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/color.h"

namespace album {

class TPag;

// What a composition wizard asks of the automatic filling of an album.
struct TAutoFillOptions {
  int PageCount = 1;
  // One plan per editable logical page, in page order; the wizard owns them.
  std::vector<TPag*> Plans;
  bool PlacePhotos = true;
  // Photos are placed as they are, not re-encoded.
  bool NoConversion = false;
  // Told before each page is filled: the page index and the page count.
  std::function<void(int page, int pageCount)> Progress;
  // Each frame takes the shape of its picture inside its grid cell.
  bool FitWholePhoto = false;
  // The text of the text boxes marked for the automatic filling.
  std::string MemoText;
  bool Frames = false;
  platform::TColor FrameColor = 0;
  bool BackgroundIsColor = true;
  platform::TColor BackgroundColor = 0xFFFFFF;
  std::string BackgroundFile;
};

}  // namespace album
