#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/color.h"

namespace album {

class TPag;

// What a composition wizard asks of the automatic filling of an album, the current one
// (TAutoFill) and the older one (TAutoFillOld) alike; fields only one of them reads say so.
struct TAutoFillOptions {
  int PageCount = 1;
  // One plan per editable logical page, in page order; the wizard owns them.
  std::vector<TPag*> Plans;
  bool PlacePhotos = true;
  // Photos are placed as they are, not re-encoded.
  bool NoConversion = false;
  // The current filling tells it before each page is filled, the older one after each editable
  // logical page: the page index and the page count.
  std::function<void(int page, int pageCount)> Progress;
  // The current filling calls it once the pages are cleared, with the files it is about to
  // load in placing order and whether it converts them, so that they can be imported ahead
  // (TDocument::ImportAhead).
  std::function<void(const std::vector<std::string>& files, bool convert)> ImportAhead;
  // Each frame takes the shape of its picture inside its grid cell.
  bool FitWholePhoto = false;
  // The text of the text boxes marked for the automatic filling.
  std::string MemoText;
  bool Frames = false;
  platform::TColor FrameColor = 0;
  bool BackgroundIsColor = true;
  platform::TColor BackgroundColor = 0xFFFFFF;
  std::string BackgroundFile;

  // --- the older filling ---
  // The first plan fills the cover.
  std::vector<TPag*> CoverPlans;
  // The cover's title and the text of the non-automatic text boxes it prepares pages with.
  std::string TitleText;
  bool UseTemplates = false;
  // Templates are asked by plan only, never from the file lists.
  bool SkipTemplateFiles = false;
  // The template files to use in turn, for spreads and for single sides: each one used goes to
  // the end of its list, an empty entry where no template was used. The wizard owns the lists.
  std::vector<std::string>* SpreadTemplateFiles = nullptr;
  std::vector<std::string>* SingleTemplateFiles = nullptr;
};

}  // namespace album
