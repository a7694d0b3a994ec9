#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/document/double_tapa.h"
#include "album/document/tapa_simple.h"
#include "album/shapes/bitmap_shape.h"
#include "packages/package.h"
#include "support/temp_dir.h"

namespace albumtest {

// One page of an album description: "DC" a double cover, "SC" a single cover, "P" a single page,
// and a spread as the editable flags of its halves ("EE", "NE", "EN", "NN").
inline std::unique_ptr<album::TPage> MakePage(const std::string& kind) {
  if (kind == "DC") return std::make_unique<album::TDoubleTapa>();
  if (kind == "SC") return std::make_unique<album::TTapaSimple>();
  if (kind == "P") return std::make_unique<album::TPage>();
  return std::make_unique<album::TDoublePage>();
}

inline void AddPages(album::TDocument& document, const std::vector<std::string>& kinds) {
  for (const std::string& kind : kinds) {
    const int index = document.AddPage(MakePage(kind));
    album::TPage& page = *document.GetPage(index);
    if (kind.size() == 2 && kind != "DC" && kind != "SC")
      for (int i = 0; i < 2; ++i) page.GetLogicPage(i).SetEditable(kind[i] == 'E');
  }
}

// The logical page numbers, pages separated by "|": "0 0|0 1|2 3".
inline std::string Numbers(const album::TDocument& document) {
  std::string text;
  for (int k = 0; k < document.GetPageCount(); ++k) {
    if (k > 0) text += "|";
    const album::TPage& page = *document.GetPage(k);
    for (int i = 0; i < page.GetLogicPagesCnt(); ++i)
      text += (i > 0 ? " " : "") + std::to_string(page.GetLogicPage(i).PageNumber());
  }
  return text;
}

// The editable flags in the form of the descriptions: "DC|NE|EE|EN".
inline std::string Kinds(const album::TDocument& document) {
  std::string text;
  for (int k = 0; k < document.GetPageCount(); ++k) {
    if (k > 0) text += "|";
    const album::TPage& page = *document.GetPage(k);
    if (page.IsCover()) {
      text += page.IsSinglePage() ? "SC" : "DC";
      continue;
    }
    if (page.IsSinglePage()) {
      text += "P";
      continue;
    }
    for (int i = 0; i < page.GetLogicPagesCnt(); ++i)
      text += page.GetLogicPage(i).Editable() ? "E" : "N";
  }
  return text;
}

// Points the frame at a working file without loading it, as an opened album's frames are before
// their first paint; an empty name leaves the frame empty.
inline void PointAt(album::TBitmapShape& frame, const std::string& file) {
  frame.RebaseFileName(file);
  frame.SetEmpty(file.empty());
}

// A fresh album of spreads 600 x 300 mm with the package folders in a test folder.
class AlbumTest : public ::testing::Test {
 protected:
  AlbumTest() {
    album::InitAlbum();
    packages::TPackage::SetWorkDir(dir_ / "work");
    NewDocument();
  }

  void NewDocument() {
    document_ = std::make_unique<album::TDocument>();
    document_->SetDefaultPageWidth(600);
    document_->SetDefaultPageHeight(300);
  }

  album::TDocument& Document() { return *document_; }

  testsupport::TempDir dir_;
  std::unique_ptr<album::TDocument> document_;
};

}  // namespace albumtest
