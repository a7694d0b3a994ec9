/*
 * Sends signed requests to the lab's SOAP services over a list of hosts. A wrapper hands a
 * callable that encodes and signs its arguments to Attempt, mostly through CallFolianto; Attempt
 * picks a host with NextHost, borrows the service's shared proxy, makes the call, gives the proxy
 * back and starts over once if that fails. The host position is process-wide, so all objects take
 * turns on one index. GetCatalog does the same steps by itself with a single attempt. Several
 * wrappers turn an unassigned answer into an empty string, an empty list or a default record.
 */
#include "foundation/soap/soap_funcs.h"

#include <random>
#include <type_traits>

#include "foundation/settings/settings.h"
#include "foundation/soap/soap_cache.h"
#include "foundation/soap/soap_errors.h"
#include "platform/base64.h"
#include "platform/cp1252.h"

namespace foundation {
namespace {

// Counts the first try too: 2 means one retry.
constexpr int kAttempts = 2;

namespace clients = folianto_services;
namespace db = dbinterface;

// Each form field in Base64, and the fields joined as they are signed.
TsoapFuncs::TPerson Encoded(const TsoapFuncs::TPerson& p) {
  const auto e = [](const std::string& text) { return TsoapFuncs::Base64Latin1(text); };
  // The values are matched by position, so the order must follow the declaration of TPerson. All
  // members are strings, and a swap of provincia and cpostal would still compile.
  return {e(p.nombre),    e(p.apellidos), e(p.direccion), e(p.localidad),
          e(p.provincia), e(p.cpostal),   e(p.telfijo),   e(p.telmovil)};
}

std::string Joined(const TsoapFuncs::TPerson& p) {
  // No separator stands between the fields, and their order is part of the signed text: reordering
  // them changes the signature of ModifyUserData and RegistroUsuario.
  return p.nombre + p.apellidos + p.direccion + p.localidad + p.provincia + p.cpostal + p.telfijo +
         p.telmovil;
}

// Turns a null proxy into an exception, so that a failed set-up takes the same path as a failed
// call. TSoapServiceHolder::Get has already given up its lock when it returns null, so no Release
// is due then.
THTTPRIOEx& Configured(THTTPRIOEx* proxy, const std::string& url) {
  if (proxy == nullptr) throw ESoapError("The web service cannot be set up for " + url);
  return *proxy;
}

}  // namespace

TsoapFuncs::TsoapFuncs(std::string urlPrefix, int32_t tag, std::string dbInterfacePath,
                       std::string clientServicesPath, const std::vector<std::string>& hosts)
    : FDbInterfacePath(std::move(dbInterfacePath)),
      FUrlPrefix(std::move(urlPrefix)),
      FClientServicesPath(std::move(clientServicesPath)),
      FTag(tag) {
  for (const std::string& host : hosts) {
    if (!host.empty()) FHosts.push_back(host);
  }
  int32_t start = 0;
  // An empty list must skip the draw, since its upper bound would be -1, below the lower bound of
  // 0.
  if (!FHosts.empty()) {
    std::random_device seed;
    start =
        std::uniform_int_distribution<int32_t>(0, static_cast<int32_t>(FHosts.size()) - 1)(seed);
  }
  // Sets the index for every TsoapFuncs of the process, not just this one. NextHost steps before
  // it reads, so with 3 hosts and a start of 2 the first host used is FHosts[0].
  SoapHostIndex = start;
}

std::vector<std::string> TsoapFuncs::ListServers(bool hostsOnly) const {
  if (hostsOnly) return FHosts;
  std::vector<std::string> urls;
  // The parts are joined as they are, so any slash between host and path has to come from the
  // strings themselves.
  for (const std::string& host : FHosts) urls.push_back(FUrlPrefix + host + FClientServicesPath);
  return urls;
}

std::string TsoapFuncs::NextHost() const {
  if (FHosts.empty()) throw ENoSoapHost("No server is configured for the web services");
  // A 64-bit count makes the sums below 64-bit as well, so adding to an index near the int32_t
  // limit cannot overflow.
  const int64_t count = static_cast<int64_t>(FHosts.size());
  // When the exchange below fails, it stores the index it found in current, so the next turn works
  // from the fresh value and each successful call makes exactly one step.
  int32_t current = SoapHostIndex.load();
  int32_t next = 0;
  // Another object may have left an index past this list's end.
  do {
    // The inner part brings any index, even a negative one, into 0..count-1 before the step. With
    // 3 hosts, 7 becomes 1 and gives 2, while -1 becomes 2 and gives 0.
    next = static_cast<int32_t>(((current % count + count) % count + 1) % count);
  } while (!SoapHostIndex.compare_exchange_weak(current, next));
  return FHosts[static_cast<size_t>(next)];
}

std::string TsoapFuncs::Sign(std::string_view text) { return HashWithSeed(text); }

// Encodes the 40 hexadecimal digits as text, not the bytes they denote, which makes 56 Base64
// characters.
std::string TsoapFuncs::SignBase64(std::string_view text) const {
  return platform::Base64Encode(Sign(text));
}

std::string TsoapFuncs::Base64Latin1(std::string_view utf8) {
  std::string bytes;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t cp = 0;
    const size_t length = platform::DecodeUtf8At(utf8, pos, cp);
    // One character yields one byte: "ñ" (two bytes in UTF-8) becomes F1, and "€" (three bytes,
    // U+20AC) becomes a single "?".
    bytes.push_back(length != 0 && cp <= 0xFF ? static_cast<char>(cp) : '?');
    // A length of 0 marks a byte that cannot be decoded; stepping over it alone keeps the loop
    // moving and resumes decoding at the next byte.
    pos += length != 0 ? length : 1;
  }
  return platform::Base64Encode(bytes);
}

// Runs one operation with its retry. The loop has no end condition: it is left by returning the
// result or by throwing on the last attempt.
template <class TResult>
TResult TsoapFuncs::Attempt(const TAttempts& how, const std::function<TResult(THTTPRIOEx&)>& call) {
  for (int attempt = 1;; ++attempt) {
    // Tells the handler whether the proxy was obtained in this attempt. It starts false each time,
    // because a failure in NextHost or Configured leaves nothing to release.
    bool held = false;
    try {
      // Asking for the host inside the loop is what sends the second attempt to the next one. An
      // empty host list also fails here, and so passes through the handler like any other failure.
      const std::string url = FUrlPrefix + NextHost() + how.Path;
      THTTPRIOEx& proxy = Configured(
          how.Service.Get(url, kConnectTimeout, how.ReceiveTimeout, how.ReadHook, how.WriteHook),
          url);
      held = true;
      // The result is held in a local so that the proxy can be released before returning.
      TResult result = call(proxy);
      how.Service.Release();
      return result;
    } catch (const std::exception& e) {
      // Must come before the retry, whose Get locks the same holder again.
      if (held) how.Service.Release();
      // The first failure is dropped; the caller learns only of the last one.
      if (attempt < kAttempts) continue;
      // New keeps the message but not the type, so callers can catch only a plain
      // std::runtime_error. Same rethrows the original, for example an ENoSoapHost.
      if (how.Last == TLastFailure::New) throw std::runtime_error(e.what());
      throw;
    }
  }
}

// Derives the answer type from the request that build returns, through its Result alias, so a
// wrapper names the operation only once.
template <class TBuild>
auto TsoapFuncs::CallFolianto(const TBuild& build, TLastFailure last, int receiveTimeout) {
  using TResult = typename std::invoke_result_t<TBuild>::Result;
  // build runs inside the attempt: the request is made and signed anew each time, and an exception
  // from it counts as a failed attempt. The two empty hooks mean no response cache.
  return Attempt<TResult>(
      {FoliantoServicesSoapService(), FClientServicesPath, last, receiveTimeout, {}, {}},
      [&build](THTTPRIOEx& proxy) { return proxy.Call<TResult>(build()); });
}

int32_t TsoapFuncs::IsUserRegistred(const std::string& idDistribuidor, const std::string& mail) {
  return CallFolianto([&] {
    const std::string mail64 = Base64Latin1(mail);
    // The signature covers the encoded address, exactly as it is sent, not the typed one.
    return clients::isUserRegistred{idDistribuidor, mail64, SignBase64(idDistribuidor + mail64)};
  });
}

std::optional<clients::clientData> TsoapFuncs::GetClientData(const std::string& idCliente,
                                                             const std::string& idDistribuidor) {
  return CallFolianto([&] {
    return clients::getClientData{idCliente, idDistribuidor,
                                  SignBase64(idCliente + idDistribuidor)};
  });
}

std::optional<clients::dt_cliente> TsoapFuncs::GetCliente(const std::string& idDistribuidor,
                                                          const std::string& email,
                                                          const std::string& password) {
  return CallFolianto([&] {
    // idDistribuidor is sent but is not part of the signed text here, unlike in GetClientId.
    return clients::getCliente{idDistribuidor, email, password, Sign(email + password)};
  });
}

std::string TsoapFuncs::GetClientId(const std::string& idDistribuidor, const std::string& email,
                                    const std::string& password) {
  return CallFolianto([&] {
           const std::string email64 = Base64Latin1(email);
           const std::string password64 = Base64Latin1(password);
           return clients::getClientId{idDistribuidor, email64, password64,
                                       SignBase64(idDistribuidor + email64 + password64)};
         })
      .value_or(std::string());
}

std::string TsoapFuncs::GetProfClientId(const std::string& idDistribuidor,
                                        const std::string& usuario, const std::string& password,
                                        std::string& token, bool& creditoActivo) {
  // token and creditoActivo are written only after the call has succeeded; if it throws, they keep
  // the caller's values.
  const std::optional<clients::id_token> answer = CallFolianto([&] {
    const std::string usuario64 = Base64Latin1(usuario);
    const std::string password64 = Base64Latin1(password);
    return clients::getProfClientId{idDistribuidor, usuario64, password64,
                                    SignBase64(idDistribuidor + usuario64 + password64)};
  });
  // A default record stands in for an unassigned answer, so the reads below need no case of their
  // own.
  const clients::id_token result = answer.value_or(clients::id_token{});
  token = result.token.value_or(std::string());
  creditoActivo = result.is_credito_activo;
  return result.id_cliente.value_or(std::string());
}

std::string TsoapFuncs::NuevoPedido(const std::string& idDistribuidor, const std::string& idCliente,
                                    const std::string& idProducto, int32_t numCopias,
                                    const std::string& codigoColeccion, const std::string& nombre,
                                    const std::string& direccion, const std::string& localidad,
                                    const std::string& cpostal, const std::string& provincia,
                                    const std::string& codigoRuta, int32_t idTienda) {
  return CallFolianto([&] {
           // idDistribuidor, idCliente and codigoRuta go as given; the other texts are encoded.
           clients::nuevoPedido request{
               .idDistribuidor = idDistribuidor,
               .idCliente = idCliente,
               .idProducto = Base64Latin1(idProducto),
               .numCopias = numCopias,
               .codigo_coleccion = Base64Latin1(codigoColeccion),
               .Nombre = Base64Latin1(nombre),
               .Direccion = Base64Latin1(direccion),
               .Localidad = Base64Latin1(localidad),
               .CPostal = Base64Latin1(cpostal),
               .Provincia = Base64Latin1(provincia),
               .idtienda = idTienda,
               .codigoRuta = codigoRuta,
           };
           // Signed last, because it reads the encoded values back from the request; they were
           // assigned just above, so dereferencing them is valid. CPostal comes before Provincia
           // here, the reverse of Joined. The collection code, shop and route are not signed.
           request.signature =
               SignBase64(idDistribuidor + idCliente + *request.idProducto +
                          std::to_string(numCopias) + *request.Nombre + *request.Direccion +
                          *request.Localidad + *request.CPostal + *request.Provincia);
           return request;
         })
      .value_or(std::string());
}

bool TsoapFuncs::PedidoEnviado(const std::string& idDistribuidor, const std::string& idPedido,
                               const std::string& ficheros, bool checkCrc) {
  // The longer receive time-out applies to each attempt, so two unanswered ones can wait about 50
  // seconds. checkCrc is sent unsigned.
  return CallFolianto(
      [&] {
        return clients::pedidoEnviado{idDistribuidor, idPedido, ficheros, checkCrc,
                                      SignBase64(idDistribuidor + idPedido + ficheros)};
      },
      TLastFailure::New, kPedidoEnviadoReceiveTimeout);
}

int32_t TsoapFuncs::ModifyUserData(const std::string& idCliente, const std::string& idDistribuidor,
                                   const TPerson& person, const std::string& clave,
                                   bool aceptaMarketing) {
  return CallFolianto([&] {
    // Encoded once and used for both the fields and the signature, so the two cannot differ.
    const TPerson p = Encoded(person);
    // Filled by position. The password and the marketing flag are sent but not signed, and two
    // fields go out as empty strings.
    return clients::modifyUserData{
        idCliente,     idDistribuidor,  p.nombre,
        p.apellidos,   p.direccion,     p.localidad,
        p.provincia,   p.cpostal,       p.telfijo,
        p.telmovil,    aceptaMarketing, Base64Latin1(clave),
        std::string(), std::string(),   SignBase64(idCliente + idDistribuidor + Joined(p))};
  });
}

int32_t TsoapFuncs::RegistroUsuario(const std::string& idDistribuidor, const TPerson& person,
                                    const std::string& email, const std::string& clave,
                                    bool aceptaMarketing, std::string& message) {
  const std::optional<clients::registro_result> answer = CallFolianto([&] {
    const TPerson p = Encoded(person);
    const std::string email64 = Base64Latin1(email);
    // The signed text puts the e-mail after all the person's fields; the password and the
    // marketing flag stay outside it.
    return clients::RegistroUsuario{
        idDistribuidor, p.nombre,        p.apellidos,
        p.direccion,    p.localidad,     p.provincia,
        p.cpostal,      p.telfijo,       p.telmovil,
        email64,        aceptaMarketing, Base64Latin1(clave),
        std::string(),  std::string(),   SignBase64(idDistribuidor + Joined(p) + email64)};
  });
  const clients::registro_result result = answer.value_or(clients::registro_result{});
  message = result.message_.value_or(std::string());
  return result.id;
}

std::optional<clients::ftpData> TsoapFuncs::GetDadesFtp(const std::string& idProducto) {
  // The product id travels unencoded with a hexadecimal signature, whereas NuevoPedido sends it in
  // Base64.
  return CallFolianto([&] { return clients::getDadesFtp{idProducto, Sign(idProducto)}; });
}

std::vector<clients::dt_provincia> TsoapFuncs::GetListaProvincias() {
  // The request has no arguments and carries no signature.
  return CallFolianto([] { return clients::getListaProvincias{}; }, TLastFailure::New)
      .value_or(std::vector<clients::dt_provincia>());
}

std::optional<db::distribuidorData> TsoapFuncs::GetDistribData(const std::string& idDistribuidor) {
  using TResult = db::getDistribData::Result;
  // Calls Attempt directly, since CallFolianto is tied to the customer service and passes no cache
  // hooks.
  return Attempt<TResult>(
      {DbInterfaceSoapService(), FDbInterfacePath, TLastFailure::New, kReceiveTimeout,
       TSoapC::ReadCacheOrInstallDistrib, TSoapC::WriteCache},
      [&](THTTPRIOEx& proxy) {
        return proxy.Call<TResult>(db::getDistribData{idDistribuidor, Sign(idDistribuidor)});
      });
}

int32_t TsoapFuncs::EnviaPassword(const std::string& idDistribuidor, const std::string& mail) {
  return CallFolianto([&] {
    const std::string mail64 = Base64Latin1(mail);
    return clients::enviaPassword{idDistribuidor, mail64, SignBase64(idDistribuidor + mail64)};
  });
}

int32_t TsoapFuncs::ValidaCodigoVDist(const std::string& idDistribuidor,
                                      const std::string& codigo) {
  return CallFolianto([&] {
    // The code is sent and signed as typed, without Base64.
    return clients::validaCodigoVDist{idDistribuidor, codigo, Sign(idDistribuidor + codigo)};
  });
}

std::vector<db::albumData> TsoapFuncs::GetCatalog(const std::string& idDistribuidor,
                                                  int32_t extraReceive) {
  // Computed before the proxy is taken, so a failure here leaves nothing to release.
  const std::string signature = Sign(idDistribuidor);
  // Advances the shared index too, so the next call of any wrapper starts one host further on.
  const std::string url = FUrlPrefix + NextHost() + FDbInterfacePath;
  THTTPRIOEx& proxy =
      Configured(GetDbInterfaceSoap(url, kConnectTimeout, kReceiveTimeout + extraReceive), url);
  try {
    db::ArrayOfAlbumData albums =
        proxy.Call<db::getCatalog::Result>(db::getCatalog{idDistribuidor, signature});
    ReleaseDbInterfaceSoap();
    return albums.value_or(std::vector<db::albumData>());
  } catch (...) {
    // Gives the proxy back whatever was thrown, then lets the exception go on with its type
    // unchanged.
    ReleaseDbInterfaceSoap();
    throw;
  }
}

}  // namespace foundation
