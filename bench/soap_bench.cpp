#include <benchmark/benchmark.h>
#include <cryptopp/aes.h>
#include <cryptopp/gcm.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "foundation/settings/app_folders.h"
#include "foundation/settings/user_protection.h"
#include "foundation/soap/soap_cache.h"
#include "foundation/soap/soap_cache_codec.h"
#include "foundation/soap/soap_service_holder.h"
#include "platform/safe_file.h"
#include "ratio.h"

// Goals: a cache file of a few MB decodes and encodes at 200 MB/s or more (bytes/s below);
// a call to a closed local port is answered from the cache within 50 ms (time below).
// The decode's ratio is against the cipher library's own AES-GCM decryption of the same bytes:
// that runs at 1.6 GB/s or more with AES instructions, so 8 times its time is 200 MB/s.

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

// An installation in a temporary folder with the cache's secrets and a per-user key.
class BenchInstallation {
 public:
  BenchInstallation() {
    fs::create_directories(dir_ / "bin");
    platform::SafeSaveFile(
        dir_ / "bin" / "secrets.cfg",
        std::string("[SOAP]\r\nCachePass=") + kPass +
            "\r\nCacheSalt=VORTA MIL DUNE RAS OKEL PLUMEWIND_90817263548qwrtzp\r\n");
    foundation::TAppFolders::SetExecutableDir(dir_ / "bin");
    foundation::TSoapC::SetCacheFolder(dir_ / "bin" / "XMLSOAP");
    foundation::TSoapC::SetUserCacheFolder(dir_ / "cache");
    foundation::TSoapC::SetProtection(std::make_shared<foundation::TUserProtection>(
        dir_ / "user.key", dir_ / "bin" / "secrets.cfg"));
  }
  ~BenchInstallation() {
    foundation::TSoapC::SetCacheFolder({});
    std::error_code error;
    fs::remove_all(dir_, error);
  }

 private:
  fs::path dir_ = fs::temp_directory_path() / ("pb_soap_bench_" + std::to_string(getpid()));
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

// The reference: Crypto++ alone deciphers and checks an answer of the same size.
void BM_SoapCacheGcmReference(benchmark::State& state) {
  const std::string answer = SampleAnswer(kAnswerBytes);
  const std::string key(32, 'k'), nonce(12, 'n');
  const auto* k = reinterpret_cast<const CryptoPP::byte*>(key.data());
  const auto* n = reinterpret_cast<const CryptoPP::byte*>(nonce.data());
  std::string sealed(answer.size() + 16, '\0');
  auto* out = reinterpret_cast<CryptoPP::byte*>(sealed.data());
  CryptoPP::GCM<CryptoPP::AES>::Encryption encryption;
  encryption.SetKeyWithIV(k, key.size(), n, nonce.size());
  encryption.EncryptAndAuthenticate(out, out + answer.size(), 16, n, nonce.size(), nullptr, 0,
                                    reinterpret_cast<const CryptoPP::byte*>(answer.data()),
                                    answer.size());
  for (auto _ : state) {
    std::string clear(answer.size(), '\0');
    CryptoPP::GCM<CryptoPP::AES>::Decryption decryption;
    decryption.SetKeyWithIV(k, key.size(), n, nonce.size());
    if (!decryption.DecryptAndVerify(reinterpret_cast<CryptoPP::byte*>(clear.data()),
                                     out + answer.size(), 16, n, nonce.size(), nullptr, 0, out,
                                     answer.size()))
      state.SkipWithError("does not verify");
    benchmark::DoNotOptimize(clear);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_SoapCacheGcmReference)->Unit(benchmark::kMillisecond);
PB_RATIO(soap_cache_decode_vs_gcm, "BM_SoapCacheDecode", "BM_SoapCacheGcmReference", 8.0);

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

// The catalogue browser's offline path: connect time-out 1 ms to a closed port, answered from
// the cache (the answer written once by the write hook).
void BM_SoapClosedPortServedFromCache(benchmark::State& state) {
  const BenchInstallation installation;
  foundation::TSoapServiceHolder service("urn:bench/");
  const std::string url = "http://127.0.0.1:1/dbinterface.asmx";
  foundation::THTTPRIOEx* proxy =
      service.Get(url, 1, 10000, foundation::TSoapC::ReadCache, foundation::TSoapC::WriteCache);
  const TGetListaTapas request{"ALB2020"};
  // The request text the handlers build, to store an answer under its key.
  proxy->OnBeforeExecute("GetListaTapas",
                         foundation::TSoapEnvelope::BuildRequest(
                             "urn:bench/", "GetListaTapas", [&request](pugi::xml_node call) {
                               foundation::TSoapWriter::WriteObject(call, request);
                             }));
  std::string answer =
      "<?xml version=\"1.0\"?><soap:Envelope "
      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
      "<GetListaTapasResponse xmlns=\"urn:bench/\"><GetListaTapasResult>" +
      SampleItems(64 << 10) +
      "</GetListaTapasResult></GetListaTapasResponse></soap:Body></soap:Envelope>";
  foundation::TSoapC::WriteCache(proxy->RequestText(), answer);
  for (auto _ : state) {
    proxy->Call<std::optional<std::string>>(request);
    if (!proxy->ServedLocally()) state.SkipWithError("not served from the cache");
  }
  service.Release();
}
BENCHMARK(BM_SoapClosedPortServedFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
