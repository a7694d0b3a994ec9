#include <benchmark/benchmark.h>
#include <cryptopp/aes.h>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/gcm.h>
#include <curl/curl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include <pugixml.hpp>

#include "foundation/settings/user_protection.h"
#include "foundation/soap/soap_cache.h"
#include "foundation/soap/soap_cache_codec.h"
#include "foundation/soap/soap_service_holder.h"
#include "installation_scope.h"
#include "platform/safe_file.h"
#include "ratio.h"

// Goals: a cache file of a few MB encodes and decodes within 1.2 times Crypto++'s own AES-256-GCM
// and Base64 of the same answer; a call to a closed local port is answered from the cache within
// 50 ms, and as a ratio no slower than the libraries' own failed connect, file read, opening and
// parse of the same answer (about 1 ms here; ratios below).

namespace {

namespace fs = std::filesystem;

constexpr const char* kPass = "560817265103958146079";
constexpr size_t kAnswerBytes = 4u << 20;

// Catalogue entries of varied content, at least `size` bytes of them.
std::string SampleItems(size_t size) {
  std::mt19937 random(7);
  std::string text;
  while (text.size() < size)
    text += "<albumData><idProducto>ALB" + std::to_string(random() % 10000) +
            "</idProducto><precio>" + std::to_string(random() % 100) + ".50</precio></albumData>";
  return text;
}

// An answer of the catalogue's kind.
std::string SampleAnswer(size_t size) {
  return "<?xml version=\"1.0\"?><catalog>" + SampleItems(size) + "</catalog>";
}

// The installation's folder, made with the cache's secrets before the installation uses it.
fs::path MadeInstallationDir() {
  const fs::path dir = fs::temp_directory_path() / ("pb_soap_bench_" + std::to_string(getpid()));
  fs::create_directories(dir / "bin");
  platform::SafeSaveFile(
      dir / "bin" / "secrets.cfg",
      std::string("[SOAP]\r\nCachePass=") + kPass +
          "\r\nCacheSalt=VORTA MIL DUNE RAS OKEL PLUMEWIND_90817263548qwrtzp\r\n");
  return dir;
}

// An installation in a temporary folder with the cache's secrets and a per-user key, for as long
// as a benchmark runs: it puts the cache's folders and protection back as they were and removes
// its folder.
class BenchInstallation {
 public:
  BenchInstallation() {
    foundation::TSoapC::SetCacheFolder(dir_ / "bin" / "XMLSOAP");
    foundation::TSoapC::SetUserCacheFolder(dir_ / "cache");
    foundation::TSoapC::SetProtection(std::make_shared<foundation::TUserProtection>(
        dir_ / "user.key", dir_ / "bin" / "secrets.cfg"));
  }
  ~BenchInstallation() {
    foundation::TSoapC::SetCacheFolder(savedCacheFolder_);
    foundation::TSoapC::SetUserCacheFolder(savedUserCacheFolder_);
    foundation::TSoapC::SetProtection(nullptr);
    std::error_code error;
    fs::remove_all(dir_, error);
  }

 private:
  fs::path dir_ = MadeInstallationDir();
  fs::path savedCacheFolder_ = foundation::TSoapC::CacheFolder();
  fs::path savedUserCacheFolder_ = foundation::TSoapC::UserCacheFolder();
  bench::TInstallationScope installation_{dir_ / "bin", dir_ / "work"};
};

void BM_SoapCacheEncode(benchmark::State& state) {
  const BenchInstallation installation;
  const std::string answer = SampleAnswer(kAnswerBytes);
  for (auto _ : state) benchmark::DoNotOptimize(foundation::TSoapC::EncodeFile("KEY", answer));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_SoapCacheEncode)->Unit(benchmark::kMillisecond);

void BM_SoapCacheDecode(benchmark::State& state) {
  const BenchInstallation installation;
  const std::string answer = SampleAnswer(kAnswerBytes);
  const std::string file = foundation::TSoapC::EncodeFile("KEY", answer);
  for (auto _ : state) benchmark::DoNotOptimize(foundation::TSoapC::DecodeFile("KEY", file));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_SoapCacheDecode)->Unit(benchmark::kMillisecond);

// The reference: the same sealing with Crypto++'s own calls, its Base64 coder included.
constexpr size_t kNonce = 12;
constexpr size_t kTag = 16;
const CryptoPP::byte kKey[32] = {7, 1, 4};

std::string LibrarySeal(const std::string& clear) {
  std::string sealed(kNonce + clear.size() + kTag, '\0');
  auto* bytes = reinterpret_cast<CryptoPP::byte*>(sealed.data());
  CryptoPP::GCM<CryptoPP::AES>::Encryption cipher;
  cipher.SetKeyWithIV(kKey, sizeof kKey, bytes, kNonce);
  cipher.EncryptAndAuthenticate(bytes + kNonce, bytes + kNonce + clear.size(), kTag, bytes, kNonce,
                                bytes, 0, reinterpret_cast<const CryptoPP::byte*>(clear.data()),
                                clear.size());
  std::string text;
  CryptoPP::StringSource(sealed, true,
                         new CryptoPP::Base64Encoder(new CryptoPP::StringSink(text), false));
  return text;
}

std::string LibraryOpen(const std::string& text) {
  std::string sealed;
  CryptoPP::StringSource(text, true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(sealed)));
  const size_t length = sealed.size() - kNonce - kTag;
  const auto* bytes = reinterpret_cast<const CryptoPP::byte*>(sealed.data());
  std::string clear(length, '\0');
  CryptoPP::GCM<CryptoPP::AES>::Decryption cipher;
  cipher.SetKeyWithIV(kKey, sizeof kKey, bytes, kNonce);
  if (!cipher.DecryptAndVerify(reinterpret_cast<CryptoPP::byte*>(clear.data()),
                               bytes + kNonce + length, kTag, bytes, kNonce, bytes, 0,
                               bytes + kNonce, length))
    throw std::runtime_error("the reference cannot open its own sealing");
  return clear;
}

void BM_LibrarySealEncode(benchmark::State& state) {
  const std::string answer = SampleAnswer(kAnswerBytes);
  for (auto _ : state) benchmark::DoNotOptimize(LibrarySeal(answer));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_LibrarySealEncode)->Unit(benchmark::kMillisecond);

void BM_LibrarySealDecode(benchmark::State& state) {
  const std::string answer = SampleAnswer(kAnswerBytes);
  const std::string text = LibrarySeal(answer);
  for (auto _ : state) benchmark::DoNotOptimize(LibraryOpen(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_LibrarySealDecode)->Unit(benchmark::kMillisecond);

// The installation's older form (RC4).
void BM_SoapCacheEncodeLegacy(benchmark::State& state) {
  const std::string answer = SampleAnswer(kAnswerBytes);
  for (auto _ : state)
    benchmark::DoNotOptimize(foundation::TSoapCacheCodec::EncodeLegacy(answer, kPass));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_SoapCacheEncodeLegacy)->Unit(benchmark::kMillisecond);

void BM_SoapCacheDecodeLegacy(benchmark::State& state) {
  const std::string answer = SampleAnswer(kAnswerBytes);
  const std::string file = foundation::TSoapCacheCodec::EncodeLegacy(answer, kPass);
  for (auto _ : state)
    benchmark::DoNotOptimize(foundation::TSoapCacheCodec::DecodeLegacy(file, kPass));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_SoapCacheDecodeLegacy)->Unit(benchmark::kMillisecond);

struct TGetListaTapas {
  static constexpr const char* SoapName = "GetListaTapas";
  std::optional<std::string> codigo_producto;
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("codigo_producto", self.codigo_producto);
  }
};

// The answer the closed-port call finds in the cache.
std::string CachedAnswer() {
  return "<?xml version=\"1.0\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
         "<GetListaTapasResponse xmlns=\"urn:bench/\"><GetListaTapasResult>" +
         SampleItems(64 << 10) +
         "</GetListaTapasResult></GetListaTapasResponse></soap:Body></soap:Envelope>";
}

const char* const kClosedPortUrl = "http://127.0.0.1:1/dbinterface.asmx";

// The catalogue browser's offline path: connect time-out 1 ms to a closed port, answered from
// the cache (the answer written once by the write hook).
void BM_SoapClosedPortServedFromCache(benchmark::State& state) {
  const BenchInstallation installation;
  foundation::TSoapServiceHolder service("urn:bench/");
  foundation::THTTPRIOEx* proxy = service.Get(
      kClosedPortUrl, 1, 10000, foundation::TSoapC::ReadCache, foundation::TSoapC::WriteCache);
  const TGetListaTapas request{"ALB2020"};
  // The request text the handlers build, to store an answer under its key.
  proxy->OnBeforeExecute("GetListaTapas",
                         foundation::TSoapEnvelope::BuildRequest(
                             "urn:bench/", "GetListaTapas", [&request](pugi::xml_node call) {
                               foundation::TSoapWriter::WriteObject(call, request);
                             }));
  std::string answer = CachedAnswer();
  foundation::TSoapC::WriteCache(proxy->RequestText(), answer);
  for (auto _ : state) {
    proxy->Call<std::optional<std::string>>(request);
    if (!proxy->ServedLocally()) state.SkipWithError("not served from the cache");
  }
  service.Release();
}
BENCHMARK(BM_SoapClosedPortServedFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: what the offline path cannot do without, straight through the libraries. libcurl
// fails to connect to the same closed port under the same time-out, the sealed answer is read
// from its file, opened by Crypto++ and parsed by pugixml.
void BM_LibraryClosedPortFromFile(benchmark::State& state) {
  const fs::path file =
      fs::temp_directory_path() / ("pb_soap_bench_ref_" + std::to_string(getpid()));
  platform::SafeSaveFile(file, LibrarySeal(CachedAnswer()));
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, kClosedPortUrl);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  for (auto _ : state) {
    if (curl_easy_perform(curl) == CURLE_OK) state.SkipWithError("the closed port answered");
    std::ifstream in(file, std::ios::binary);
    const std::string sealed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    pugi::xml_document answer;
    const std::string clear = LibraryOpen(sealed);
    if (!answer.load_buffer(clear.data(), clear.size())) state.SkipWithError("no answer parsed");
    benchmark::DoNotOptimize(answer.first_child());
  }
  curl_easy_cleanup(curl);
  fs::remove(file);
}
BENCHMARK(BM_LibraryClosedPortFromFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

PB_RATIO(soap_cache_encode_vs_library, "BM_SoapCacheEncode", "BM_LibrarySealEncode", 1.2);
PB_RATIO(soap_cache_decode_vs_library, "BM_SoapCacheDecode", "BM_LibrarySealDecode", 1.2);
PB_RATIO(soap_closed_port_vs_library, "BM_SoapClosedPortServedFromCache/real_time",
         "BM_LibraryClosedPortFromFile/real_time", 1.0);
