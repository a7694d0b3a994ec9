#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sources/browser/frame_entrada_single.h"
#include "sources/websearch/foto_fb.h"

namespace sources {

// The web photo search's model: the words asked of the photo service's public Atom feed, each
// result's thumbnail kept in a cache folder of this search and shown as a photo that is
// fetched in full at its first drop. Each search replaces the previous one's cache.
class TFrmPicasa {
 public:
  static constexpr const char* kEmptySearch = "Introduce primero un término a buscar";
  static constexpr const char* kUnavailable =
      "La búsqueda de fotos en Internet no está disponible en esta instalación.";
  static constexpr const char* kFeedPath = "/data/feed/api/all";
  static constexpr int kMaxResults = 30;
  static constexpr size_t kMaxFeedBytes = size_t{4} << 20;
  static constexpr int kConnectTimeoutMs = 10000;
  static constexpr int kReceiveTimeoutMs = 30000;
  static constexpr int kThumbnailQuality = 80;

  // The feed's scheme and host from "connect.cfg" [PICASA] FEED.
  static std::string InstalledFeedBase();

  // feedBase: the service's scheme and host ("https://host"); tempDir: the application's
  // temporary working folder, where "PICASA" holds the thumbnails.
  TFrmPicasa(std::string feedBase, std::filesystem::path tempDir);

  TFrameEntradaSingle& FrameEntradaSingle1() { return FFrame; }

  // "-", ".", "_", digits and ASCII letters as they are; every other character "%" and its
  // UTF-16 code in upper-case hexadecimal, at least two digits (ñ is %F1, € is %20AC).
  static std::string EncodeWords(const std::string& text);
  std::string QueryAddress(const std::string& words) const;

  // Without a feed address the user is told that the search is not available here; raises the
  // HTTP layer's error when the feed cannot be fetched and std::runtime_error when it cannot be
  // read; the frame stays empty.
  void BPicasaSearchClick(const std::string& searchText);
  // The cache folder of the last search.
  const std::filesystem::path& CacheFolder() const { return FCacheFolder; }

  // Told when the search text is empty, in the window's language.
  std::string EmptySearchText = kEmptySearch;
  std::function<void(const std::string& message)> OnMessage;
  std::function<void(bool busy)> OnBusy;

 private:
  std::vector<TFoto_FB> ReadEntries(const std::string& feed);
  void NewCacheFolder();

  std::string FFeedBase;
  std::filesystem::path FTempDir;
  std::filesystem::path FCacheFolder;
  TFrameEntradaSingle FFrame;
  bool FBusy = false;
};

}  // namespace sources
