/*
 * Enters the BMP, JPEG, PNG and TIFF classes in the raster registry, each with a display name, a
 * list of extensions that each end in a semicolon, and a number.
 */
#include "engine/raster_formats.h"

#include "engine/dtp_bmp_format.h"
#include "engine/dtp_jpg_format.h"
#include "engine/dtp_png_format.h"
#include "engine/raster_registry.h"
#include "engine/tif_image.h"

namespace engine {

void RegisterRasterFormats() {
  RegisterRasterFormat(RasterClassOf<TdtpBmpFormat>(), "Windows Bitmap", ".bmp;.dib;", 15);
  RegisterRasterFormat(RasterClassOf<TdtpJpgFormat>(), "JPEG images", ".jpg;.jp;.jpeg;", 3615);
  RegisterRasterFormat(RasterClassOf<TdtpPngFormat>(), "Portable Network Graphics", ".png;", 79);
  RegisterRasterFormat(RasterClassOf<TTifImage>(), "TIFF Image", ".tiff;.tif;", 8291);
}

}  // namespace engine
