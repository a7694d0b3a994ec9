/*
 * Runs a photo search from words to thumbnails. BPicasaSearchClick builds the query address,
 * fetches the feed, renews the cache folder and has ReadEntries save a JPEG for each usable
 * result; the frame then loads the local files paired with the full photos' addresses. The calls
 * run one after another on the caller's thread, with the busy signal held throughout.
 */
#include "sources/websearch/frm_picasa.h"

#include <pugixml.hpp>

#include <cstdio>
#include <stdexcept>

#include "engine/raster/jpeg_helpers.h"
#include "foundation/settings/connect_settings.h"
#include "foundation/soap/http_get.h"
#include "foundation/util/folder_helpers.h"
#include "platform/guid.h"
#include "platform/ini_file.h"
#include "sources/browser/busy_signal.h"
#include "sources/browser/thumbnail_sort.h"
#include "sources/drag/do_bitmap_shape.h"
#include "sources/map/query_value.h"

namespace sources {

namespace fs = std::filesystem;

namespace {

// Accepts ASCII only, so EncodeWords can narrow an accepted code point to one char without loss.
bool IsPlain(char32_t c) {
  return c == '-' || c == '.' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}

// The code points of UTF-8 text; a byte that starts no valid sequence stands for itself.
std::u32string CodePoints(const std::string& text) {
  std::u32string points;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the sequence's length: 0xC3 >> 5 is 6, so two bytes. A length
    // of 0 marks a byte that cannot start a sequence.
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    bool valid = length > 0 && i + length <= text.size();
    // The mask keeps the lead byte's payload bits and each following byte adds six. For C3 B1 the
    // lead gives 3, and (3 << 6) | 0x31 is 0xF1, which is ñ.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      point = (point << 6) | (next & 0x3F);
    }
    points += valid ? point : char32_t{lead};
    // After an invalid sequence only one byte is passed over, so the next byte is tried as a new
    // start.
    i += valid ? length : 1;
  }
  return points;
}

void AppendCode(std::string& out, unsigned code) {
  // Codes here have at most four digits, so "%20AC" and its final zero fit.
  char hex[8];
  std::snprintf(hex, sizeof hex, "%%%02X", code);
  out += hex;
}

}  // namespace

std::string TFrmPicasa::InstalledFeedBase() {
  const platform::TIniFile connect(foundation::TConnectSettings::DefaultFile());
  return connect.ReadString("PICASA", "FEED", "");
}

TFrmPicasa::TFrmPicasa(std::string feedBase, fs::path tempDir)
    : FFeedBase(std::move(feedBase)), FTempDir(std::move(tempDir)) {
  FFrame.SetViewerClass(ViewerClassOf<TDOBitmapShape>());
}

std::string TFrmPicasa::EncodeWords(const std::string& text) {
  std::string out;
  for (const char32_t point : CodePoints(text)) {
    if (IsPlain(point)) {
      out += static_cast<char>(point);
    } else if (point > 0xFFFF) {
      // Above 0xFFFF the character is split into a surrogate pair: 0x1F600 leaves 0xF600, written
      // as %D83D%DE00.
      const char32_t v = point - 0x10000;
      AppendCode(out, 0xD800 + (v >> 10));
      AppendCode(out, 0xDC00 + (v & 0x3FF));
    } else {
      AppendCode(out, point);
    }
  }
  return out;
}

std::string TFrmPicasa::QueryAddress(const std::string& words) const {
  // The words "sol mar" end the address with "?q=sol%20mar&max-results=30".
  return FFeedBase + kFeedPath + "?q=" + EncodeWords(words) +
         "&max-results=" + std::to_string(kMaxResults);
}

void TFrmPicasa::NewCacheFolder() {
  const fs::path root = FTempDir / "PICASA";
  // The whole "PICASA" folder goes, with the thumbnails of earlier searches; the new GUID name
  // keeps this search's paths different from theirs.
  foundation::ForceDeleteFolder(root);
  FCacheFolder = root / platform::NewGuidString();
  fs::create_directories(FCacheFolder);
}

// FCacheFolder must already exist, as the thumbnails are written into it.
std::vector<TFoto_FB> TFrmPicasa::ReadEntries(const std::string& feed) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(feed.data(), feed.size());
  if (!parsed) throw std::runtime_error(std::string("XML: ") + parsed.description());
  std::vector<TFoto_FB> photos;
  int index = 0;
  for (const pugi::xpath_node& node : document.select_nodes("//entry")) {
    const pugi::xml_node entry = node.node();
    // The index advances before an entry can be skipped, so names follow the feed's order with
    // gaps: if the second of three fails, 0.jpg and 2.jpg remain.
    TFoto_FB photo(std::to_string(index++));
    const pugi::xml_node content = entry.child("content");
    if (!content) continue;
    photo.PhotoAddress = content.attribute("src").value();
    // In pugixml a missing child or attribute reads as empty, so the chain needs no checks between
    // its steps.
    photo.ThumbnailAddress =
        entry.child("media:group").child("media:thumbnail").attribute("url").value();
    std::unique_ptr<platform::TBitmap32> thumbnail;
    try {
      thumbnail = photo.DownloadBitmap();
    } catch (const std::exception&) {
      continue;  // a thumbnail that cannot be had leaves its result out
    }
    const fs::path file = FCacheFolder / (photo.Name + ".jpg");
    // This is outside the try block, so an exception while saving ends the search instead of
    // dropping one result.
    engine::SaveBitmap32ToJpegFile(*thumbnail, file, kThumbnailQuality);
    photo.LocalThumbnail = file.string();
    photos.push_back(std::move(photo));
  }
  return photos;
}

void TFrmPicasa::BPicasaSearchClick(const std::string& searchText) {
  if (searchText.empty()) {
    if (OnMessage) OnMessage(EmptySearchText);
    return;
  }
  if (!IsWebAddress(FFeedBase)) {
    if (OnMessage) OnMessage(kUnavailable);
    return;
  }
  const TBusySignal busy(OnBusy, FBusy);
  // Cleared before the request, so a failed fetch does not leave the previous results on show.
  FFrame.Clear();
  const std::string feed = foundation::HttpGet(QueryAddress(searchText), kConnectTimeoutMs,
                                               kReceiveTimeoutMs, kMaxFeedBytes);
  // Comes after the fetch, so a feed that cannot be had leaves the earlier cache folder in place.
  NewCacheFolder();
  std::vector<TWebPhotoEntry> entries;
  for (const TFoto_FB& photo : ReadEntries(feed))
    entries.push_back({photo.LocalThumbnail, photo.PhotoAddress});
  // Set before the load starts, so that the handler is there when the frame reports the end of
  // loading.
  FFrame.OnLoaded = [](TFrameEntradaSingle& frame, int) {
    frame.SortThumbnails(static_cast<int>(TSortKind::skNumber));
  };
  FFrame.LoadWebPhotoList(entries);
}

}  // namespace sources
