#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/soap/db_interface_soap.h"
#include "foundation/soap/folianto_services_soap.h"

namespace foundation {

// The round-robin index into a host list, shared by every TsoapFuncs of the process; each
// attempt advances it by one step.
inline std::atomic<int32_t> SoapHostIndex{0};
// The connect time-out (ms) of the shell's direct calls of the lab's services.
inline std::atomic<int32_t> SoapConnectTimeout{10000};

// A wrapper call without any host to send it to.
class ENoSoapHost : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The signed calls of the customer, order and distributor operations: each wrapper takes the
// next host round robin, encodes and signs its arguments, calls the operation and, when that
// fails, tries once more on the next host.
class TsoapFuncs {
 public:
  // Empty entries of the host list (an unset IP2) are left out.
  TsoapFuncs(std::string urlPrefix, int32_t tag, std::string dbInterfacePath,
             std::string clientServicesPath, const std::vector<std::string>& hosts);

  // The hosts, or for each host the URL of the customer and order service.
  std::vector<std::string> ListServers(bool hostsOnly) const;
  // What goes before every host: the installation's scheme.
  const std::string& UrlPrefix() const { return FUrlPrefix; }
  // Advances SoapHostIndex as one atomic step and returns the host there.
  std::string NextHost() const;
  // The request signature: 40 upper-case hexadecimal digits.
  static std::string Sign(std::string_view text);
  // Base64 of the text's characters as single bytes: U+0000..U+00FF as themselves, any other
  // character (and a byte that is not UTF-8) as "?".
  static std::string Base64Latin1(std::string_view utf8);

  int32_t IsUserRegistred(const std::string& idDistribuidor, const std::string& mail);
  std::optional<folianto_services::clientData> GetClientData(const std::string& idCliente,
                                                             const std::string& idDistribuidor);
  // The splash's login: the e-mail and password travel as typed, signed in hexadecimal.
  std::optional<folianto_services::dt_cliente> GetCliente(const std::string& idDistribuidor,
                                                          const std::string& email,
                                                          const std::string& password);
  std::string GetClientId(const std::string& idDistribuidor, const std::string& email,
                          const std::string& password);
  std::string GetProfClientId(const std::string& idDistribuidor, const std::string& usuario,
                              const std::string& password, std::string& token, bool& creditoActivo);
  std::string NuevoPedido(const std::string& idDistribuidor, const std::string& idCliente,
                          const std::string& idProducto, int32_t numCopias,
                          const std::string& codigoColeccion, const std::string& nombre,
                          const std::string& direccion, const std::string& localidad,
                          const std::string& cpostal, const std::string& provincia,
                          const std::string& codigoRuta, int32_t idTienda);
  bool PedidoEnviado(const std::string& idDistribuidor, const std::string& idPedido,
                     const std::string& ficheros, bool checkCrc);

  // The customer's form data of ModifyUserData and RegistroUsuario.
  struct TPerson {
    std::string nombre, apellidos, direccion, localidad, provincia, cpostal, telfijo, telmovil;
  };
  int32_t ModifyUserData(const std::string& idCliente, const std::string& idDistribuidor,
                         const TPerson& person, const std::string& clave, bool aceptaMarketing);
  int32_t RegistroUsuario(const std::string& idDistribuidor, const TPerson& person,
                          const std::string& email, const std::string& clave, bool aceptaMarketing,
                          std::string& message);
  std::optional<folianto_services::ftpData> GetDadesFtp(const std::string& idProducto);
  std::vector<folianto_services::dt_provincia> GetListaProvincias();
  // Answered from the response cache or the installation answer when the network fails.
  std::optional<dbinterface::distribuidorData> GetDistribData(const std::string& idDistribuidor);
  int32_t EnviaPassword(const std::string& idDistribuidor, const std::string& mail);
  int32_t ValidaCodigoVDist(const std::string& idDistribuidor, const std::string& codigo);
  // One attempt, waiting extraReceive ms longer than the others for the answer.
  std::vector<dbinterface::albumData> GetCatalog(const std::string& idDistribuidor,
                                                 int32_t extraReceive);

  // Time-outs (ms) of the wrappers.
  static constexpr int kConnectTimeout = 8000;
  static constexpr int kReceiveTimeout = 8000;
  static constexpr int kPedidoEnviadoReceiveTimeout = 25000;

 private:
  enum class TLastFailure { Same, New };
  struct TAttempts {
    TSoapServiceHolder& Service;
    const std::string& Path;
    TLastFailure Last = TLastFailure::Same;
    int ReceiveTimeout = kReceiveTimeout;
    TSoapCacheHook ReadHook;
    TSoapCacheHook WriteHook;
  };

  template <class TResult>
  TResult Attempt(const TAttempts& how, const std::function<TResult(THTTPRIOEx&)>& call);
  // Two attempts of a foliantoServicesSoap request made by `build` (which encodes and signs).
  template <class TBuild>
  auto CallFolianto(const TBuild& build, TLastFailure last = TLastFailure::Same,
                    int receiveTimeout = kReceiveTimeout);
  std::string SignBase64(std::string_view text) const;

  std::string FDbInterfacePath;
  std::string FUrlPrefix;
  std::string FClientServicesPath;
  std::vector<std::string> FHosts;
  int32_t FTag;
};

}  // namespace foundation
