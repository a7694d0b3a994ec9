// Other copies of the program and the desktop browser.
#include <mutex>

#include "foundation/util/instance_lock.h"
#include "foundation/util/util.h"
#include "foundation/util/web_browser.h"

namespace foundation {
namespace {

// Guards gBrowser and stays held during OpenUrl, so SetWebBrowser(nullptr) returns only once a
// running call has ended. The mutex is not recursive: OpenUrl must not call SetWebBrowser on the
// same thread.
std::mutex gBrowserLock;
IWebBrowser* gBrowser = nullptr;

bool IsSchemeChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string LowerScheme(const std::string& url) {
  std::string scheme;
  for (char c : url) {
    if (!IsSchemeChar(c)) break;
    // Setting bit 0x20 lower-cases an ASCII letter: 'H' (0x48) becomes 'h' (0x68).
    scheme += char(c | 0x20);
  }
  return scheme;
}

// An address as an error names it: without its query, where a login may travel.
std::string ShownAddress(const std::string& url) { return url.substr(0, url.find('?')); }

}  // namespace

// The static lock lives until program end, and the guard serialises its use because TInstanceLock
// has no locking of its own. When this process holds the lock, processId is left untouched.
bool TUtil::FindOtherInstance(uint32_t& processId) {
  static TInstanceLock lock(TInstanceLock::DefaultLockFile());
  static std::mutex guard;
  const std::lock_guard<std::mutex> hold(guard);
  if (lock.Acquire()) return false;
  // May be 0 when the other copy has not yet written its id.
  processId = lock.OwnerProcessId();
  return true;
}

bool TUtil::IsWebAddress(const std::string& url) {
  const std::string scheme = LowerScheme(url);
  if (scheme != "http" && scheme != "https") return false;
  if (url.compare(scheme.size(), 3, "://") != 0 || url.size() == scheme.size() + 3) return false;
  // Taken as unsigned so that UTF-8 bytes from 0x80 up pass; as negative chars they would count as
  // below the blank.
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7F) return false;
  return true;
}

void TUtil::SetWebBrowser(IWebBrowser* browser) {
  const std::lock_guard<std::mutex> hold(gBrowserLock);
  gBrowser = browser;
}

void TUtil::OpenInInternetExplorer(const std::string& url) {
  if (!IsWebAddress(url)) throw EUtilError("Not a web address: " + ShownAddress(url));
  const std::lock_guard<std::mutex> hold(gBrowserLock);
  if (!gBrowser) throw EUtilError("No web browser available");
  if (!gBrowser->OpenUrl(url)) throw EUtilError("Cannot open " + ShownAddress(url));
}

}  // namespace foundation
