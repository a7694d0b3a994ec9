#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace foundation {

// libcurl's global initialisation, once per process, before the first transfer of any thread.
void EnsureCurlInitialised();

struct TCurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct TCurlListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using TCurlHandle = std::unique_ptr<CURL, TCurlDeleter>;
using TCurlList = std::unique_ptr<curl_slist, TCurlListDeleter>;

void AppendCurlList(TCurlList& list, const std::string& line);

}  // namespace foundation
