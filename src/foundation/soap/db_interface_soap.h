/*
 * Builds the records and operations of the dbinterface service from two macro lists and declares
 * the functions that reach its one shared holder. A type entry is a name and a run of (type,
 * field) pairs for PB_SOAP_RECORD; an operation entry is a name, a result type and parameters for
 * PB_SOAP_OPERATION. Order matters: catalogData stands before albumData, and dt_tipo before
 * lst_new_servicios and lst_servicios, which hold arrays of them, and the ArrayOf aliases precede
 * the operations that return them. An operation without parameters keeps its trailing comma, as
 * getGeneralCatalog does, which leaves the third argument empty.
 */
#pragma once

#include <string>
#include <vector>

#include "foundation/soap/soap_record.h"
#include "foundation/soap/soap_service_holder.h"

// dbinterfaceSoap: the lab's catalogue and distributor service (namespace NS_MAKER of
// connect.cfg). Types and operations in the order the server publishes them.
namespace foundation::dbinterface {

// clang-format off
#define PB_DBINTERFACE_TYPES(R)                                                                    \
  R(productorData, (int32_t, errorCode)(TSoapText, errorString)(TSoapText, login)                  \
    (TSoapText, password)(TSoapText, nombreComercial)(TSoapText, nombreLegal)                      \
    (TSoapText, direccion)(TSoapText, localidad)(TSoapText, provincia)(TSoapText, codigopostal)    \
    (TSoapText, pais)(TSoapText, nombreContacto)(TSoapText, telefono)(TSoapText, fax)              \
    (TSoapText, mail))                                                                             \
  R(catalogData, (TSoapText, codigoProducto)(TSoapText, descripcion)(TSoapDecimal, precio)         \
    (int32_t, iva_aplicado)(int32_t, paginas)(TSoapText, acabado)(TSoapText, tapas)                \
    (TSoapText, colores)(TSoapText, talla)(TSoapText, material)(TSoapText, otros)                  \
    (TSoapDecimal, peso)(bool, visible))                                                           \
  R(albumData, (int32_t, errorCode)(TSoapText, errorString)(TSoapText, idProducto)                 \
    (TSoapText, idProductor)(TSoapText, nombre)(TSoapDecimal, ancho)(TSoapDecimal, alto)           \
    (TSoapText, descripcion)(int32_t, maximofotos)(TSoapText, categoria)                           \
    (TSoapText, ficheroPlantilla)(TSoapText, ficheroImagen)(bool, descatalogado)                   \
    (TSoapText, imagePath)(bool, tapasSeparadas)(TSoapText, categoriaImage)                        \
    (TSoapText, tipoProducto)(TSoapText, fecha)(bool, visible_paginas)(bool, visible_acabado)      \
    (bool, visible_tapas)(bool, visible_colores)(bool, visible_talla)(bool, visible_material)      \
    (bool, visible_otros)(TSoapText, otros_name)(bool, visible_dimensiones)                        \
    (TSoapArray<catalogData>, catalogo))                                                           \
  R(dt_tapas, (int32_t, id)(TSoapText, modelo)(TSoapText, nombre)(TSoapText, descripcion)          \
    (TSoapDecimal, precio)(TSoapText, codigo_producto)(bool, personalizado_foto))                  \
  R(distribuidorData, (int32_t, errorCode)(TSoapText, errorString)(TSoapText, nombreComercial)     \
    (TSoapText, nombreLegal)(TSoapText, nombreContacto)(TSoapText, telefono)(TSoapText, fax)       \
    (TSoapText, mail)(TSoapText, user)(TSoapText, password)(bool, envio_internet)(bool, envio_cd)  \
    (TSoapText, codigo_facturacion)(bool, autoregistro_clientes)(bool, recordar_password)          \
    (bool, ver_cliparts)(bool, ver_marcos)(bool, ver_mascaras)(bool, ver_formas)                   \
    (bool, ver_dialog_invitar_amigo)(bool, access_clientarea))                                     \
  R(jobData, (int32_t, errorCode)(TSoapText, errorString)(TSoapText, idProducto)                   \
    (TSoapText, idCliente)(int32_t, numCopias)(TSoapText, fechaEntrada)(TSoapText, fechaSalida)    \
    (int32_t, estado)(TSoapText, nombre)(TSoapText, direccion)(TSoapText, localidad)               \
    (TSoapText, cpostal)(TSoapText, provicia)(TSoapText, pais)(TSoapText, codigoRuta)              \
    (TSoapDecimal, PVPTotal)(int32_t, codigoComercio)(TSoapText, codigoFacturacion)                \
    (TSoapText, nombre_cliente)(TSoapText, tel_fijo_cliente)(TSoapText, tel_movil_cliente)         \
    (TSoapText, codigo_promocion)(bool, is_origen_mobile)(int32_t, idProfesional)                  \
    (TSoapText, idKiosk))                                                                          \
  R(addr_envio, (TSoapText, nombre)(TSoapText, direccion)(TSoapText, cpostal)                      \
    (TSoapText, localidad)(TSoapText, provincia)(TSoapText, pais)(TSoapText, codigo_ruta)          \
    (TSoapText, email)(TSoapText, telfijo)(TSoapText, telmovil))                                   \
  R(rutas, (TSoapText, codigo_ruta)(TSoapText, descripcion))                                       \
  R(lst_aplicaciones, (TSoapText, name_, "name")(TSoapText, fichero_imagen)(TSoapText, url))       \
  R(checkVersion, (bool, new_version)(bool, critical)(TSoapText, url_distribuidor)                 \
    (int64_t, file_size_bytes))                                                                    \
  R(checkManual, (TSoapText, url_manual)(TSoapText, version)(int64_t, file_size_bytes))            \
  R(dt_tipo, (TSoapText, id)(TSoapText, nombre)(TSoapText, imagen)(bool, libro))                   \
  R(lst_new_servicios, (TSoapArray<dt_tipo>, tipo)(bool, revelado)(bool, orden_alfabetico)         \
    (TSoapText, url_revelado)(TSoapText, xml_idiomas))                                             \
  R(servicios, (bool, libros)(bool, personalizados)(bool, papeleria)(bool, revelado)               \
    (TSoapText, url_revelado))                                                                     \
  R(lst_servicios, (TSoapArray<dt_tipo>, tipo)(bool, revelado)(TSoapText, url_revelado))
// clang-format on

PB_DBINTERFACE_TYPES(PB_SOAP_RECORD)

using ArrayOfAlbumData = TSoapArray<albumData>;
using ArrayOfCatalogData = TSoapArray<catalogData>;
using ArrayOfString = TSoapArray<std::string>;
using ArrayOfDt_tapas = TSoapArray<dt_tapas>;
using ArrayOfJobData = TSoapArray<jobData>;
using ArrayOfInt = TSoapArray<int32_t>;
using ArrayOfRutas = TSoapArray<rutas>;
using ArrayOfLst_aplicaciones = TSoapArray<lst_aplicaciones>;
using ArrayOfDt_tipo = TSoapArray<dt_tipo>;

// clang-format off
#define PB_DBINTERFACE_OPERATIONS(OP)                                                              \
  OP(getProductorData, std::optional<productorData>, (TSoapText, idProductor)                      \
    (TSoapText, signature))                                                                        \
  OP(getCatalog, ArrayOfAlbumData, (TSoapText, idDistribuidor)(TSoapText, signature))              \
  OP(getCatalogProductor, ArrayOfAlbumData, (TSoapText, idProductor)(TSoapText, signature))        \
  OP(getGeneralCatalog, ArrayOfAlbumData,)                                                         \
  OP(getAlbumData, std::optional<albumData>, (TSoapText, idAlbum)(TSoapText, signature))           \
  OP(getTiposProductos, ArrayOfString,)                                                            \
  OP(getImageBytes, TSoapBase64, (TSoapText, filename)(TSoapText, idProductor)                     \
    (TSoapText, signature))                                                                        \
  OP(GetListaTapas, ArrayOfDt_tapas, (TSoapText, codigo_producto))                                 \
  OP(getDistribData, std::optional<distribuidorData>, (TSoapText, idDistribuidor)                  \
    (TSoapText, signature))                                                                        \
  OP(getLogoDistribuidor, TSoapBase64, (TSoapText, idDistribuidor)(TSoapText, signature))          \
  OP(getJobData, std::optional<jobData>, (TSoapText, idJob)(TSoapText, idDistribuidor)             \
    (TSoapText, signature))                                                                        \
  OP(getUserJobsData, ArrayOfJobData, (TSoapText, idCliente)(TSoapText, idDistribuidor)            \
    (TSoapText, signature))                                                                        \
  OP(getAgrupacionPedidos, ArrayOfInt, (int32_t, id_pedido)(TSoapText, id_distribuidor)            \
    (TSoapText, signature))                                                                        \
  OP(getDireccionEnvio, std::optional<addr_envio>, (TSoapText, id_job)(TSoapText, id_distribuidor) \
    (TSoapText, signature))                                                                        \
  OP(getLlistaRutas, ArrayOfRutas, (TSoapText, idProductor)(TSoapText, signature))                 \
  OP(getFicheroFacturacion, ArrayOfString, (int32_t, id_pedido)(TSoapText, signature))             \
  OP(UnpackThumbnails, TSoapNothing, (TSoapText, id_distribuidor)(int32_t, id_pedido)              \
    (TSoapText, signature))                                                                        \
  OP(GetLinksAplicaciones, ArrayOfLst_aplicaciones, (TSoapText, id_distribuidor)(TSoapText, firma))\
  OP(checkNewVersion, std::optional<checkVersion>, (TSoapText, idDistribuidor)(TSoapText, version) \
    (TSoapText, signature))                                                                        \
  OP(getVersionManual, std::optional<checkManual>, (TSoapText, idDistribuidor)                     \
    (TSoapText, signature))                                                                        \
  OP(getNewServicios, std::optional<lst_new_servicios>, (TSoapText, id_distribuidor)               \
    (TSoapText, signature))                                                                        \
  OP(getServiciosDisponibles, std::optional<servicios>, (TSoapText, id_distribuidor)               \
    (TSoapText, signature))                                                                        \
  OP(getServicios, std::optional<lst_servicios>, (TSoapText, id_distribuidor)                      \
    (TSoapText, signature))                                                                        \
  OP(sendMail, bool, (TSoapText, from)(TSoapText, to_)(TSoapText, subject)(TSoapText, body)        \
    (TSoapText, id_distribuidor)(TSoapText, signature))
// clang-format on

PB_DBINTERFACE_OPERATIONS(PB_SOAP_OPERATION)

}  // namespace foundation::dbinterface

namespace foundation {

// The service's proxy and lock, created on first use with the namespace of connect.cfg.
TSoapServiceHolder& DbInterfaceSoapService();
// The default hooks stand here alone, because C++ lets a default argument be given once and the
// definition must not repeat it. A call such as GetDbInterfaceSoap(url, 5000, 30000) therefore
// hands two empty hooks to the holder's Get. Both time-outs are int, connect before receive, and
// both hooks share one type, read before write, so swapped arguments still compile. Hooks are
// taken by value and moved on, which leaves a caller's own copy intact unless it is moved in. The
// url is passed on with each call, while the namespace stays the one read when the holder was
// built.
THTTPRIOEx* GetDbInterfaceSoap(const std::string& url, int connectTimeout, int receiveTimeout,
                               TSoapCacheHook readHook = {}, TSoapCacheHook writeHook = {});
// Needs no argument because the process has a single holder: this calls Release on the same object
// whose Get served GetDbInterfaceSoap, whatever url that call named. If it is the first of these
// functions to run, it still builds the holder and so reads the settings file. An exception from
// that read comes out of here, and the next call starts the construction afresh.
void ReleaseDbInterfaceSoap();
// Returns the answer of the holder's ServedLocally unchanged and keeps no copy, so two calls may
// differ if the holder's state changes between them. No url goes in: the question is put to the
// service's one holder, not to an address the caller has in mind. Like the two functions above, it
// builds the holder when it is the first to be called.
bool DbInterfaceServedLocally();

}  // namespace foundation
