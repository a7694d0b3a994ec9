/*
 * Serves the web-page channel by copying the compiled package under a fixed name into the desktop
 * folder and building the upload page's address from the caller's settings.
 */
#include "order/send/web_order.h"

#include <fstream>
#include <vector>

#include "order/upload/order_error.h"
#include "platform/safe_file.h"

namespace order {
namespace {

constexpr const char* kCopyFailed = "Error al copiar archivo";
constexpr size_t kChunk = size_t{1} << 20;

}  // namespace

std::filesystem::path TWebOrder::DesktopCopy(const std::filesystem::path& desktop,
                                             const std::string& compiledExt) {
  return desktop / ("pedido" + compiledExt);
}

void TWebOrder::CopyToDesktop(const std::filesystem::path& package,
                              const std::filesystem::path& copy) {
  try {
    std::ifstream in(package, std::ios::binary);
    if (!in) throw EOrderError(kCopyFailed);
    // A user who never had a desktop folder gets one for the copy.
    std::filesystem::create_directories(copy.parent_path());
    platform::TSafeFile out(copy);
    std::vector<char> chunk(kChunk);
    // The last read may come up short and fail, yet its bytes count: 2.5 MiB gives two full
    // chunks, a failed read with gcount 524288, then gcount 0, which ends the loop.
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
      out.Write(chunk.data(), static_cast<size_t>(in.gcount()));
    // End of file and a read error both end the loop, so bad() has to tell them apart before
    // Commit replaces the earlier copy.
    if (in.bad()) throw EOrderError(kCopyFailed);
    out.Commit();
  } catch (const EOrderError&) {
    throw;
  } catch (const std::exception&) {
    throw EOrderError(kCopyFailed);
  }
}

std::string TWebOrder::UploadUrl(const std::string& scheme, const std::string& payServices,
                                 const std::string& distributorId, int copies,
                                 const std::string& language) {
  // "host/path" gives "host"; without a slash, find returns npos and substr keeps the whole text.
  const std::string host = payServices.substr(0, payServices.find('/'));
  return scheme + host + "/httpuploads/entrada.aspx?dst=" + distributorId +
         "&copies=" + std::to_string(copies) + "&idm=" + language;
}

}  // namespace order
