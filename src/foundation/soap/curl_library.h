#pragma once

#include <curl/curl.h>

#include <string>

#include "platform/shared_library.h"

namespace foundation {

// libcurl or one of its functions cannot be loaded, or libcurl cannot be initialised.
using ECurlUnavailable = platform::ELibraryUnavailable;

// The functions of libcurl the program calls, loaded on the first transfer rather than at start:
// libcurl and the libraries it needs cost the start-up a tenth of its time, and nothing transfers
// before the user's first action. curl/curl.h gives only the types and constants.
class TCurlLibrary {
 public:
  static constexpr const char* kSoname = "libcurl.so.4";

  // The process's library, loaded and globally initialised on the first call from any thread.
  // It stays loaded until the process ends: transfers may still run on threads of their own.
  // Raises ECurlUnavailable while it cannot be loaded (a later call tries again).
  static const TCurlLibrary& Shared();
  // Starts loading the shared library on a thread of its own, for a transfer that comes soon:
  // the load then overlaps the caller's work. A failure is left to that transfer to report.
  static void LoadAhead();

  // Loads the library of that name and resolves every function; raises ECurlUnavailable naming
  // the library, and the function when one is missing. The library is closed with this.
  explicit TCurlLibrary(const std::string& soname);
  TCurlLibrary(const TCurlLibrary&) = delete;
  TCurlLibrary& operator=(const TCurlLibrary&) = delete;

  decltype(&curl_global_init) GlobalInit = nullptr;
  decltype(&curl_easy_init) EasyInit = nullptr;
  decltype(&curl_easy_setopt) EasySetopt = nullptr;
  decltype(&curl_easy_perform) EasyPerform = nullptr;
  decltype(&curl_easy_getinfo) EasyGetinfo = nullptr;
  decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
  decltype(&curl_easy_strerror) EasyStrerror = nullptr;
  decltype(&curl_slist_append) SlistAppend = nullptr;
  decltype(&curl_slist_free_all) SlistFreeAll = nullptr;
  decltype(&curl_mime_init) MimeInit = nullptr;
  decltype(&curl_mime_addpart) MimeAddpart = nullptr;
  decltype(&curl_mime_data) MimeData = nullptr;
  decltype(&curl_mime_type) MimeType = nullptr;
  decltype(&curl_mime_encoder) MimeEncoder = nullptr;
  decltype(&curl_mime_free) MimeFree = nullptr;

 private:
  platform::TSharedLibrary FLibrary;
};

// The shared library for a transfer whose failures raise TError: one that cannot load libcurl
// fails as that transfer, and its caller tells the user as it does of any other failure.
template <class TError>
const TCurlLibrary& CurlFor() {
  return platform::LoadedFor<TCurlLibrary, TError>();
}

}  // namespace foundation
