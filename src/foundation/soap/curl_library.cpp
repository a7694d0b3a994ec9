#include "foundation/soap/curl_library.h"

#include <dlfcn.h>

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

TCurlLibrary::TCurlLibrary(const std::string& soname)
    : FHandle(dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (!FHandle)
    throw ECurlUnavailable("The network library " + soname + " cannot be loaded: " + dlerror());
  Resolve(GlobalInit, "curl_global_init", soname);
  Resolve(EasyInit, "curl_easy_init", soname);
  Resolve(EasySetopt, "curl_easy_setopt", soname);
  Resolve(EasyPerform, "curl_easy_perform", soname);
  Resolve(EasyGetinfo, "curl_easy_getinfo", soname);
  Resolve(EasyCleanup, "curl_easy_cleanup", soname);
  Resolve(EasyStrerror, "curl_easy_strerror", soname);
  Resolve(SlistAppend, "curl_slist_append", soname);
  Resolve(SlistFreeAll, "curl_slist_free_all", soname);
  Resolve(MimeInit, "curl_mime_init", soname);
  Resolve(MimeAddpart, "curl_mime_addpart", soname);
  Resolve(MimeData, "curl_mime_data", soname);
  Resolve(MimeType, "curl_mime_type", soname);
  Resolve(MimeEncoder, "curl_mime_encoder", soname);
  Resolve(MimeFree, "curl_mime_free", soname);
}

void TCurlLibrary::TCloser::operator()(void* handle) const { dlclose(handle); }

template <class TFunction>
void TCurlLibrary::Resolve(TFunction& function, const char* name, const std::string& soname) {
  function = reinterpret_cast<TFunction>(dlsym(FHandle.get(), name));
  if (function == nullptr)
    throw ECurlUnavailable("The network library " + soname + " has no function " + name + ".");
}

}  // namespace foundation
