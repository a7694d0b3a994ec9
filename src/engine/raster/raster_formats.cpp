/*
 * Fills the format registry with the raster classes, their descriptions, extension lists and
 * flags. The order of the calls matters, because a lookup by extension returns the first entry
 * that lists it.
 */
#include "engine/raster/raster_formats.h"

#include "engine/raster/dtp_bmp_format.h"
#include "engine/raster/dtp_jpg_format.h"
#include "engine/raster/dtp_png_format.h"
#include "engine/raster/hck_image.h"
#include "engine/raster/j2k_image.h"
#include "engine/raster/jng_image.h"
#include "engine/raster/mng_image.h"
#include "engine/raster/raster_registry.h"
#include "engine/raster/tif_image.h"

namespace engine {

void RegisterRasterFormats() {
  // Every extension needs its dot and a closing ";", even the last: ListsExtension looks for the
  // extension plus ";", so ".jp" finds ".jp;" but neither ".jpg;" nor ".jp2;".
  RegisterRasterFormat(RasterClassOf<TdtpBmpFormat>(), "Windows Bitmap", ".bmp;.dib;", 15);
  RegisterRasterFormat(RasterClassOf<TdtpJpgFormat>(), "JPEG images", ".jpg;.jp;.jpeg;", 3615);
  RegisterRasterFormat(RasterClassOf<THckImage>(), "HCK Image", ".hck;", 111);
  RegisterRasterFormat(RasterClassOf<TdtpPngFormat>(), "Portable Network Graphics", ".png;", 79);
  RegisterRasterFormat(RasterClassOf<TJNGImage>(), "JNG Image", ".jng;", 75);
  RegisterRasterFormat(RasterClassOf<TMNGImage>(), "MNG Image", ".mng;", 75);
  RegisterRasterFormat(RasterClassOf<TJ2KImage>(), "JPeg2000 Image", ".jp2;", 10);
  RegisterRasterFormat(RasterClassOf<TTifImage>(), "TIFF Image", ".tiff;.tif;", 8291);
}

}  // namespace engine
