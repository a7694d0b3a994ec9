// Web-service cache files and calls. The installation's secrets.cfg holds the cache's pass string,
// its connect.cfg the service namespaces and servers.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "argument_values.h"
#include "commands.h"
#include "foundation/settings/connect_settings.h"
#include "foundation/settings/secrets.h"
#include "foundation/settings/settings.h"
#include "foundation/soap/http_rio.h"
#include "foundation/soap/soap_cache.h"
#include "foundation/soap/soap_cache_codec.h"
#include "foundation/soap/soap_funcs.h"
#include "foundation/soap/soap_secrets.h"
#include "foundation/soap/soap_settings.h"
#include "platform/ini_file.h"
#include "platform/safe_file.h"

namespace pbtool {
namespace {

// Used when --timeout is not given. The help text in SoapGroup repeats the number in words of its
// own, so change both together.
constexpr int kDefaultTimeoutMs = 10000;

// Writes by length, so a zero byte in an answer does not end the output, and adds no line end.
void WriteOut(const std::string& bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

// An answer is XML; a damaged file or one of another installation deciphers to bytes that are
// not.
bool IsAnswer(const std::string& text) {
  // Both tests must hold: the text parses without error and has a root element. Empty text
  // therefore counts as no answer.
  pugi::xml_document document;
  return document.load_buffer(text.data(), text.size()) && document.document_element();
}

// The file's stem is an input of the decoding beside its bytes: "abc.dat" is decoded with "abc". A
// copy under another name is thus not the same input.
void CacheDecode(const TInvocation& call) {
  const std::filesystem::path file = call.Operand(0);
  const std::string answer =
      foundation::TSoapC::DecodeFile(file.stem().string(), foundation::TSoapC::ReadCacheFile(file));
  // The test comes before WriteOut, so a failed decoding leaves standard output empty.
  if (!IsAnswer(answer))
    throw std::runtime_error(file.string() + ": not a cache file of this installation");
  WriteOut(answer);
}

// The input is read and encoded before SafeSaveFile is entered, so an exception from either step
// leaves OUT untouched. IN is not tested with IsAnswer, and its name plays no part here.
void CacheEncode(const TInvocation& call) {
  platform::SafeSaveFile(call.Operand(1), foundation::TSoapCacheCodec::EncodeLegacy(
                                              foundation::TSoapC::ReadCacheFile(call.Operand(0)),
                                              foundation::TSecrets::Read("SOAP", "CachePass")));
}

void Call(const TInvocation& call) {
  // The range keeps out zero and negative values and makes the cast to int lossless.
  const auto timeout = static_cast<int>(call.Number("--timeout", kDefaultTimeoutMs, 1, INT32_MAX));
  const Args& args = call.Operands();
  foundation::TSoapTextArgs values;
  // Operands 0 to 2 are the URL, the service and the operation; the arguments start at 3 and keep
  // their order.
  for (size_t i = 3; i < args.size(); ++i) {
    const auto equals = args[i].find('=');
    // Only the first equals sign splits: "A=b=c" gives the name A and the value "b=c", and "A="
    // gives an empty value. "=x" has no name and is refused.
    if (equals == std::string::npos || equals == 0)
      throw UsageError("an argument is NAME=VALUE: " + args[i]);
    values.emplace_back(args[i].substr(0, equals), args[i].substr(equals + 1));
  }
  // Settings are read only after the arguments have been split, so a malformed one is reported
  // before any file or server is touched.
  const foundation::TSoapSettings settings =
      foundation::TSoapSettings::Read(foundation::TConnectSettings::DefaultFile());
  foundation::THTTPRIO rio(settings.NamespaceOf(args[1]));
  rio.SetURL(args[0]);
  // The one number limits connecting and receiving separately, so a whole call can last longer
  // than the given time.
  rio.HTTPWebNode().SetConnectTimeout(timeout);
  rio.HTTPWebNode().SetReceiveTimeout(timeout);
  WriteOut(foundation::TSoapSecrets::MaskXml(rio.CallText(args[2], values)));
}

// Lets TResultPrinter choose its branch at compile time: false in general, true for std::vector by
// the specialization below.
template <class T>
constexpr bool IsVector = false;
template <class T>
constexpr bool IsVector<std::vector<T>> = true;

// Prints a typed result, one "name=value" line per value, nested values indented; an absent
// text, object or array shows as "(absent)".
class TResultPrinter {
 public:
  explicit TResultPrinter(int depth = 0) : FDepth(depth) {}

  // Entry point for PrintResult and for the fields an object hands out through T::Fields. It
  // settles whether a value is there at all; Item then handles only values that exist.
  template <class T>
  void operator()(const char* name, const T& value) const {
    // The choice has to be made at compile time, because *value and the test of value would not
    // suit every plain type.
    if constexpr (foundation::IsSoapOptional<T>) {
      if (value) {
        Item(name, *value);
      } else {
        Line(name, "(absent)");
      }
    } else {
      Item(name, value);
    }
  }

 private:
  // Recurses through objects and vectors until it reaches a value that Text can turn into a
  // string. Each level prints its own line first, then its contents through a printer one level
  // deeper.
  template <class T>
  void Item(const char* name, const T& value) const {
    if constexpr (foundation::SoapObject<T>) {
      Line(name, T::SoapName);
      TResultPrinter inner(FDepth + 1);
      // Fields calls inner once more for the object's fields, which brings them back through
      // operator(), so absent fields are handled at this depth too.
      T::Fields(value, inner);
    } else if constexpr (IsVector<T>) {
      // The line shows the count, as in "[3]"; an empty vector prints "[0]" and nothing below it.
      Line(name, "[" + std::to_string(value.size()) + "]");
      const std::string item(foundation::SoapItemName<typename T::value_type>());
      const TResultPrinter inner(FDepth + 1);
      // Elements share the item name and carry no index. They go straight to Item, so an optional
      // element type would not be unwrapped here.
      for (const auto& element : value) inner.Item(item.c_str(), element);
    } else {
      // Passwords in answers (FTP accounts, customers) are not printed.
      Line(name, foundation::TSoapSecrets::IsSecretField(name)
                     ? std::string(foundation::TSoapSecrets::kMask)
                     : Text(value));
    }
  }

  // Overload resolution picks the format. Pass text as std::string: a const char* would choose
  // this bool overload, since pointer to bool is a built-in conversion and beats the one to
  // std::string.
  static std::string Text(bool value) { return value ? "true" : "false"; }
  static std::string Text(int16_t value) { return std::to_string(value); }
  static std::string Text(int32_t value) { return std::to_string(value); }
  static std::string Text(int64_t value) { return std::to_string(value); }
  // The decimal's own text is printed, so no digits are lost through a floating-point number.
  static std::string Text(const foundation::TSoapDecimal& value) { return value.Value; }
  static std::string Text(const std::string& value) { return value; }
  // Binary data shows only its size, three bytes as "(3 bytes)".
  static std::string Text(const foundation::TSoapBytes& value) {
    return "(" + std::to_string(value.Data.size()) + " bytes)";
  }

  // Padding an empty string to FDepth * 2 makes the indent: depth 0 starts at the margin, depth 2
  // after four spaces.
  void Line(const char* name, const std::string& value) const {
    std::printf("%*s%s=%s\n", FDepth * 2, "", name, value.c_str());
  }

  // Nesting level, not columns; each inner printer gets one more.
  int FDepth;
};

// WholeNumber is given the limits of int32_t, so the cast cannot change the value.
int32_t IntArg(const std::string& text) {
  return static_cast<int32_t>(WholeNumber(text, "an argument", INT32_MIN, INT32_MAX));
}

// Exact spellings only, so "True" is refused. Like IntArg, it runs while a wrapper's arguments are
// being evaluated, so a bad value throws before that wrapper is called.
bool BoolArg(const std::string& text) {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  throw UsageError("not true or false: " + text);
}

template <class T>
void PrintResult(const T& value) {
  TResultPrinter()("result", value);
}

using foundation::TsoapFuncs;

// Takes eight consecutive arguments in the order of TPerson's fields, without a bounds check. With
// first = 2 it uses a[2] to a[9], and the caller goes on at a[10].
TsoapFuncs::TPerson PersonArgs(const Args& a, size_t first) {
  return {a[first],     a[first + 1], a[first + 2], a[first + 3],
          a[first + 4], a[first + 5], a[first + 6], a[first + 7]};
}

// One row per wrapper. Count must equal the number of words in Arguments and cover the highest
// index Run uses, because Run indexes its arguments unchecked.
struct TWrapperCommand {
  const char* Name;
  const char* Arguments;
  size_t Count;
  std::function<void(TsoapFuncs&, const Args&)> Run;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<TWrapperCommand>& WrapperCommands() {
  static const std::vector<TWrapperCommand> commands = {
      {"IsUserRegistred", "idDistribuidor mail", 2,
       [](TsoapFuncs& f, const Args& a) { PrintResult(f.IsUserRegistred(a[0], a[1])); }},
      {"GetClientData", "idCliente idDistribuidor", 2,
       [](TsoapFuncs& f, const Args& a) { PrintResult(f.GetClientData(a[0], a[1])); }},
      {"GetClientId", "idDistribuidor email password", 3,
       [](TsoapFuncs& f, const Args& a) { PrintResult(f.GetClientId(a[0], a[1], a[2])); }},
      {"GetProfClientId", "idDistribuidor usuario password", 3,
       [](TsoapFuncs& f, const Args& a) {
         // The wrapper fills these through references, so they are printed after the call; their
         // starting values keep the output defined if it leaves them alone.
         std::string token;
         bool credit = false;
         PrintResult(f.GetProfClientId(a[0], a[1], a[2], token, credit));
         TResultPrinter()("token", token);
         TResultPrinter()("is_credito_activo", credit);
       }},
      {"NuevoPedido",
       "idDistribuidor idCliente idProducto numCopias codigoColeccion nombre direccion "
       "localidad cpostal provincia codigoRuta idTienda",
       12,
       [](TsoapFuncs& f, const Args& a) {
         PrintResult(f.NuevoPedido(a[0], a[1], a[2], IntArg(a[3]), a[4], a[5], a[6], a[7], a[8],
                                   a[9], a[10], IntArg(a[11])));
       }},
      {"PedidoEnviado", "idDistribuidor idPedido ficheros checkCrc", 4,
       [](TsoapFuncs& f, const Args& a) {
         PrintResult(f.PedidoEnviado(a[0], a[1], a[2], BoolArg(a[3])));
       }},
      {"ModifyUserData",
       "idCliente idDistribuidor nombre apellidos direccion localidad provincia cpostal "
       "telfijo telmovil clave aceptaMarketing",
       12,
       [](TsoapFuncs& f, const Args& a) {
         // The person takes a[2] to a[9], leaving a[10] for clave and a[11] for aceptaMarketing.
         PrintResult(f.ModifyUserData(a[0], a[1], PersonArgs(a, 2), a[10], BoolArg(a[11])));
       }},
      {"RegistroUsuario",
       "idDistribuidor nombre apellidos direccion localidad provincia cpostal telfijo telmovil "
       "email clave aceptaMarketing",
       12,
       [](TsoapFuncs& f, const Args& a) {
         // Here the person starts one place earlier, a[1] to a[8], and email follows at a[9]. The
         // message is printed even when empty.
         std::string message;
         PrintResult(
             f.RegistroUsuario(a[0], PersonArgs(a, 1), a[9], a[10], BoolArg(a[11]), message));
         TResultPrinter()("message_", message);
       }},
      {"GetDadesFtp", "idProducto", 1,
       [](TsoapFuncs& f, const Args& a) { PrintResult(f.GetDadesFtp(a[0])); }},
      {"GetListaProvincias", "", 0,
       [](TsoapFuncs& f, const Args&) { PrintResult(f.GetListaProvincias()); }},
      {"GetDistribData", "idDistribuidor", 1,
       [](TsoapFuncs& f, const Args& a) { PrintResult(f.GetDistribData(a[0])); }},
      {"EnviaPassword", "idDistribuidor mail", 2,
       [](TsoapFuncs& f, const Args& a) { PrintResult(f.EnviaPassword(a[0], a[1])); }},
      {"ValidaCodigoVDist", "idDistribuidor codigo", 2,
       [](TsoapFuncs& f, const Args& a) { PrintResult(f.ValidaCodigoVDist(a[0], a[1])); }},
      {"GetCatalog", "idDistribuidor extraReceiveMs", 2,
       [](TsoapFuncs& f, const Args& a) { PrintResult(f.GetCatalog(a[0], IntArg(a[1]))); }},
  };
  return commands;
}

void Wrap(const TInvocation& call) {
  const Args& args = call.Operands();
  // Listing needs neither settings nor a server, so it returns before either is read.
  if (args.empty()) {
    for (const TWrapperCommand& command : WrapperCommands())
      std::printf("%s %s\n", command.Name, command.Arguments);
    return;
  }
  for (const TWrapperCommand& command : WrapperCommands()) {
    if (args[0] != command.Name) continue;
    // args[0] is the wrapper's name and is not counted: NuevoPedido, with a Count of 12, needs 13
    // operands. This check is what makes the indexing in Run valid.
    if (args.size() - 1 != command.Count)
      throw UsageError(std::string(command.Name) + " takes " + std::to_string(command.Count) +
                       " arguments: " + command.Arguments);
    const std::filesystem::path file = foundation::TConnectSettings::DefaultFile();
    const foundation::TConnectSettings connect = foundation::TConnectSettings::Read(file);
    // ReadServerList fills hosts, so it has to run before the TsoapFuncs is constructed from them.
    std::vector<std::string> hosts;
    foundation::ReadServerList(platform::TIniFile(file), hosts);
    TsoapFuncs funcs(foundation::TSoapSettings::Read(file).UrlScheme, 0, connect.DbInterface,
                     connect.ClientServices, hosts);
    // The name is dropped, so a[0] in Run is the wrapper's first argument.
    command.Run(funcs, Args(args.begin() + 1, args.end()));
    return;
  }
  // Reached only when no row has exactly this name; case counts.
  throw UsageError("unknown wrapper \"" + args[0] + "\"");
}

}  // namespace

// The order of the verbs here is the order in which the group's help lists them.
const TCommandGroup& SoapGroup() {
  static const TCommandGroup group{
      "soap",
      "decode and encode web-service cache files; call a web-service operation or wrapper",
      true,
      {{"cache-decode",
        "FILE",
        "print the answer a cache file holds (either form)",
        {},
        CacheDecode},
       {"cache-encode",
        "IN OUT",
        "write IN as a cache file in the installation's older form (for the installation answers)",
        {},
        CacheEncode},
       {"call",
        "URL SERVICE OPERATION [NAME=VALUE...]",
        "call an operation with text arguments, in order, and print the answer (secret fields "
        "masked)",
        {{"--timeout", "MS", "connect and receive timeout in milliseconds (10000)"}},
        Call},
       {"wrap",
        "[WRAPPER [ARG...]]",
        "call a signed wrapper on the servers of connect.cfg and print its typed result; without "
        "WRAPPER list the wrappers",
        {},
        Wrap}}};
  return group;
}

}  // namespace pbtool
