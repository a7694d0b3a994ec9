#include "foundation/soap/curl_library.h"

#include <memory>
#include <thread>

namespace foundation {

const TCurlLibrary& TCurlLibrary::Shared() {
  // Never closed: a mail thread may still be in a transfer while the statics are destroyed.
  static const TCurlLibrary* library = [] {
    auto loaded = std::make_unique<TCurlLibrary>(kSoname);
    if (loaded->GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      throw ECurlUnavailable(std::string("The network library ") + kSoname +
                             " cannot be initialised.");
    return loaded.release();
  }();
  return *library;
}

void TCurlLibrary::LoadAhead() {
  std::thread([] {
    try {
      Shared();
    } catch (const ECurlUnavailable&) {
      // The next call of Shared() tries again and raises it where it is reported.
    }
  }).detach();
}

TCurlLibrary::TCurlLibrary(const std::string& soname) : FLibrary(soname, "network library") {
  FLibrary.Resolve(GlobalInit, "curl_global_init");
  FLibrary.Resolve(EasyInit, "curl_easy_init");
  FLibrary.Resolve(EasySetopt, "curl_easy_setopt");
  FLibrary.Resolve(EasyPerform, "curl_easy_perform");
  FLibrary.Resolve(EasyGetinfo, "curl_easy_getinfo");
  FLibrary.Resolve(EasyCleanup, "curl_easy_cleanup");
  FLibrary.Resolve(EasyStrerror, "curl_easy_strerror");
  FLibrary.Resolve(SlistAppend, "curl_slist_append");
  FLibrary.Resolve(SlistFreeAll, "curl_slist_free_all");
  FLibrary.Resolve(MimeInit, "curl_mime_init");
  FLibrary.Resolve(MimeAddpart, "curl_mime_addpart");
  FLibrary.Resolve(MimeData, "curl_mime_data");
  FLibrary.Resolve(MimeType, "curl_mime_type");
  FLibrary.Resolve(MimeEncoder, "curl_mime_encoder");
  FLibrary.Resolve(MimeFree, "curl_mime_free");
}

}  // namespace foundation
