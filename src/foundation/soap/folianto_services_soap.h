/*
 * Turns field lists into the record types and typed operations of the foliantoServices service and
 * declares the functions that reach its one holder. PB_SOAP_RECORD and PB_SOAP_OPERATION are
 * applied to the entries in turn. Parameter runs that two operations have in common are macros of
 * their own, so one edit changes both operations. Continued lines must end in their backslash, and
 * a // comment inside a list would swallow the rest of it, because lines are joined before
 * comments are removed. A type that contains a comma, such as a template with two arguments, would
 * be split into separate macro arguments.
 */
#pragma once

#include <string>
#include <vector>

#include "foundation/soap/soap_record.h"
#include "foundation/soap/soap_service_holder.h"

// foliantoServicesSoap: the lab's customer and order service (namespace NS_TOOLKIT of
// connect.cfg). Types and operations in the order the server publishes them.
namespace foundation::folianto_services {

// clang-format off
#define PB_FOLIANTO_TYPES(R)                                                                       \
  R(dt_cliente, (int32_t, id)(int32_t, id_profesional)(TSoapText, nombre)(TSoapText, direccion)    \
    (TSoapText, cpostal)(TSoapText, localidad)(TSoapText, provincia)(TSoapText, pais)              \
    (TSoapText, telfijo)(TSoapText, telmovil)(TSoapText, email)(TSoapText, clave)(bool, marketing) \
    (bool, credito_activo)(TSoapDecimal, credito_valor)(bool, credito_ilimitado)                   \
    (TSoapText, login_credito)(TSoapText, password_credito)(bool, aplicar_descuentos)              \
    (int16_t, percent_descuento)(int32_t, perfil_descuento)(TSoapText, fecha_alta)                 \
    (bool, is_exclusive)(TSoapText, info_sexo)(TSoapText, info_nacimiento)(int16_t, info_hijos)    \
    (TSoapText, info_conocido)(bool, is_preregistro)(bool, email_confirmed))                       \
  R(tiendas, (int32_t, idtienda)(TSoapText, nombreTienda)(TSoapText, Direccion)                    \
    (TSoapText, Localidad)(TSoapText, Provincia)(TSoapText, CPostal)(TSoapText, codigoRuta))       \
  R(tiendaAddress, (TSoapText, nombreTienda)(TSoapText, Direccion)(TSoapText, Localidad)           \
    (TSoapText, Provincia)(TSoapText, CPostal)(TSoapText, codigoRuta))                             \
  R(clientData, (int32_t, errorCode)(TSoapText, errorString)(TSoapText, nombre)                    \
    (TSoapText, apellidos)(TSoapText, direccion)(TSoapText, localidad)(TSoapText, provincia)       \
    (TSoapText, codigopostal)(TSoapText, telfijo)(TSoapText, telmovil)(TSoapText, email)           \
    (TSoapText, login)(TSoapText, password)(bool, aceptaMarketing)(TSoapDecimal, credito)          \
    (bool, creditoActivo)(bool, creditoIlimitado)(TSoapText, clave)(TSoapText, pregunta)           \
    (TSoapText, respuesta)(bool, aplicarDescuentos)(int32_t, percentDescuento)                     \
    (bool, view_observaciones))                                                                    \
  R(registro_result, (int32_t, id)(TSoapText, message_))                                           \
  R(id_token, (TSoapText, id_cliente)(TSoapText, token)(bool, is_credito_activo))                  \
  R(ftpData, (int32_t, errorCode)(TSoapText, ftp_url)(bool, ftp_passive)(TSoapText, usr_input)     \
    (TSoapText, pwd_input))                                                                        \
  R(datosProducto, (TSoapText, codigoProducto)(TSoapArray<std::string>, codigosArticulos))         \
  R(dt_provincia, (int32_t, codigo)(TSoapText, provincia)(TSoapText, pais)                         \
    (TSoapDecimal, precio_transporte)(int32_t, left)(int32_t, top))
// clang-format on

PB_FOLIANTO_TYPES(PB_SOAP_RECORD)

using ArrayOfTiendas = TSoapArray<tiendas>;
using ArrayOfTiendaAddress = TSoapArray<tiendaAddress>;
using ArrayOfDatosProducto = TSoapArray<datosProducto>;
using ArrayOfString = TSoapArray<std::string>;
using ArrayOfDt_provincia = TSoapArray<dt_provincia>;

// The parameters of the registration form, shared by registerUser and RegistroUsuario.
// clang-format off
#define PB_FOLIANTO_REGISTRATION                                                                   \
  (TSoapText, idDistribuidor)(TSoapText, nombre)(TSoapText, apellidos)(TSoapText, direccion)       \
  (TSoapText, localidad)(TSoapText, provincia)(TSoapText, cpostal)(TSoapText, telfijo)             \
  (TSoapText, telmovil)(TSoapText, email)(bool, aceptaMarketing)(TSoapText, clave)                 \
  (TSoapText, pregunta)(TSoapText, respuesta)(TSoapText, signature)
// The twelve parameters that nuevoPedido and nuevoExtendedPedido begin with. Unlike the
// registration list it stops short of signature, because nuevoExtendedPedido puts observaciones in
// between: the first operation ends up with 13 parameters, the second with 14, and signature comes
// last in both. The macro takes no arguments, so the parenthesis written after it in the operation
// list is simply the next pair; made function-like, it would consume that pair as its argument.
// Nombre, Direccion, Localidad, CPostal and Provincia are capitalised here but not in the
// registration list, so neither list can stand in for the other.
#define PB_FOLIANTO_ORDER                                                                          \
  (TSoapText, idDistribuidor)(TSoapText, idCliente)(TSoapText, idProducto)(int32_t, numCopias)     \
  (TSoapText, codigo_coleccion)(TSoapText, Nombre)(TSoapText, Direccion)(TSoapText, Localidad)     \
  (TSoapText, CPostal)(TSoapText, Provincia)(int32_t, idtienda)(TSoapText, codigoRuta)
// The complete parameter list of both finalizarEnvio2 and finalizarEnvio, signature included, so a
// parameter added here reaches the two operations at once, and one meant for a single operation
// needs that operation's list written out. crcChecksum is 64 bits wide, as it is in uploadFile: a
// value such as 4294967295 fits, where int32_t ends at 2147483647. idPedido is text, the same type
// that nuevoPedido and nuevoExtendedPedido return, so an order's identifier needs no conversion to
// a number on its way here.
#define PB_FOLIANTO_END_OF_SENDING                                                                 \
  (TSoapText, idDistribuidor)(TSoapText, idPedido)(int64_t, crcChecksum)(TSoapText, signature)
// clang-format on

// clang-format off
#define PB_FOLIANTO_OPERATIONS(OP)                                                                 \
  OP(getTiposRecollida, int32_t, (TSoapText, idDistribuidor)(TSoapText, signature))                \
  OP(validaCodigoVDist, int32_t, (TSoapText, id_distribuidor)(TSoapText, idVDst)                   \
    (TSoapText, signature))                                                                        \
  OP(getTiendas, ArrayOfTiendas, (TSoapText, idDistribuidor)(TSoapText, signature))                \
  OP(getPuntsRecollida, ArrayOfTiendaAddress, (TSoapText, idDistribuidor)(TSoapText, signature))   \
  OP(getProfClientId, std::optional<id_token>, (TSoapText, id_distribuidor)(TSoapText, usuario)    \
    (TSoapText, password)(TSoapText, signature))                                                   \
  OP(getClientId, TSoapText, (TSoapText, idDistribuidor)(TSoapText, email)(TSoapText, password)    \
    (TSoapText, signature))                                                                        \
  OP(getClientData, std::optional<clientData>, (TSoapText, idCliente)(TSoapText, idDistribuidor)   \
    (TSoapText, signature))                                                                        \
  OP(isUserRegistred, int32_t, (TSoapText, idDistribuidor)(TSoapText, usermail)                    \
    (TSoapText, signature))                                                                        \
  OP(registerUser, int32_t, PB_FOLIANTO_REGISTRATION)                                              \
  OP(RegistroUsuario, std::optional<registro_result>, PB_FOLIANTO_REGISTRATION)                    \
  OP(modifyUserData, int32_t, (TSoapText, idCliente)(TSoapText, idDistribuidor)(TSoapText, nombre) \
    (TSoapText, apellidos)(TSoapText, direccion)(TSoapText, localidad)(TSoapText, provincia)       \
    (TSoapText, cpostal)(TSoapText, telfijo)(TSoapText, telmovil)(bool, aceptaMarketing)           \
    (TSoapText, clave)(TSoapText, pregunta)(TSoapText, respuesta)(TSoapText, signature))           \
  OP(nuevoPedido, TSoapText, PB_FOLIANTO_ORDER (TSoapText, signature))                              \
  OP(nuevoExtendedPedido, TSoapText, PB_FOLIANTO_ORDER (TSoapText, observaciones)                   \
    (TSoapText, signature))                                                                        \
  OP(pedidoEnviado, bool, (TSoapText, id_distribuidor)(TSoapText, id_pedido)(TSoapText, ficheros)  \
    (bool, checkCrc)(TSoapText, signature))                                                        \
  OP(finalizarEnvio2, bool, PB_FOLIANTO_END_OF_SENDING)                                            \
  OP(finalizarEnvio, bool, PB_FOLIANTO_END_OF_SENDING)                                             \
  OP(uploadFile, bool, (TSoapText, id_distribuidor)(TSoapText, id_pedido)(TSoapBase64, file_bytes) \
    (int64_t, crcChecksum)(TSoapText, signature))                                                  \
  OP(albumEnviado, bool, (TSoapText, idDistribuidor)(TSoapText, idPedido)(TSoapText, signature))   \
  OP(setCrdP, int32_t, (TSoapText, id_distribuidor)(TSoapText, id_pedido)                          \
    (TSoapText, email_usuario)(TSoapText, login_credito)(TSoapText, password_credito)              \
    (TSoapText, signature))                                                                        \
  OP(getDadesFtp, std::optional<ftpData>, (TSoapText, idProducto)(TSoapText, signature))           \
  OP(getCliente, std::optional<dt_cliente>, (TSoapText, id_distribuidor)(TSoapText, email)         \
    (TSoapText, password)(TSoapText, signature))                                                   \
  OP(preRegCliente, int32_t, (TSoapText, id_distribuidor)(TSoapText, email)(TSoapText, password)   \
    (TSoapText, nombre)(TSoapText, localidad)(TSoapText, provincia)(TSoapText, sexo)               \
    (TSoapText, signature))                                                                        \
  OP(isEmailConfirmado, bool, (TSoapText, id_distribuidor)(TSoapText, email))                      \
  OP(enviaPassword, int32_t, (TSoapText, idDistribuidor)(TSoapText, mail)(TSoapText, signature))   \
  OP(getProductos, ArrayOfDatosProducto, (TSoapText, idDistribuidor)(TSoapText, firma))            \
  OP(getListaProvincias, ArrayOfDt_provincia,)
// clang-format on

PB_FOLIANTO_OPERATIONS(PB_SOAP_OPERATION)

}  // namespace foundation::folianto_services

namespace foundation {

// The service's proxy and lock, created on first use with the namespace of connect.cfg.
TSoapServiceHolder& FoliantoServicesSoapService();
// Has no hook parameters, unlike GetDbInterfaceSoap: the definition gives the holder's Get an
// empty read hook and an empty write hook. Both time-outs must be named, connect before receive,
// and as both are plain int a swapped pair still compiles. The first call also builds the holder,
// so an exception from reading the settings file can come out of here.
THTTPRIOEx* GetFoliantoServicesSoap(const std::string& url, int connectTimeout, int receiveTimeout);
// Calls Release on the one holder that GetFoliantoServicesSoap uses, so it needs neither a url nor
// the pointer that function returned. Called first, it builds the holder before releasing it.
void ReleaseFoliantoServicesSoap();

}  // namespace foundation
