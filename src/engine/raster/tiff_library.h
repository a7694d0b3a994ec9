#pragma once

#include <tiffio.h>

#include <string>

#include "platform/shared_library.h"

namespace engine {

// The functions of libtiff the TIFF readers and writer call, loaded with the first TIFF picture
// rather than at start: few albums hold one. tiffio.h gives only the types and constants.
class TTiffLibrary {
 public:
  static constexpr const char* kSoname = "libtiff.so.6";

  // The process's library, loaded on the first call from any thread and never closed (a picture
  // may still be decoded on a worker thread while the statics are destroyed). Raises
  // platform::ELibraryUnavailable while it cannot be loaded (a later call tries again).
  static const TTiffLibrary& Shared();

  // Loads the library of that name and resolves every function; raises
  // platform::ELibraryUnavailable naming the library, and the function when one is missing.
  explicit TTiffLibrary(const std::string& soname);

  decltype(&TIFFClientOpenExt) ClientOpenExt = nullptr;
  decltype(&TIFFClose) Close = nullptr;
  decltype(&TIFFDefaultStripSize) DefaultStripSize = nullptr;
  decltype(&TIFFGetField) GetField = nullptr;
  decltype(&TIFFGetFieldDefaulted) GetFieldDefaulted = nullptr;
  decltype(&TIFFIsTiled) IsTiled = nullptr;
  decltype(&TIFFNumberOfDirectories) NumberOfDirectories = nullptr;
  decltype(&TIFFOpenOptionsAlloc) OpenOptionsAlloc = nullptr;
  decltype(&TIFFOpenOptionsFree) OpenOptionsFree = nullptr;
  decltype(&TIFFOpenOptionsSetErrorHandlerExtR) OpenOptionsSetErrorHandlerExtR = nullptr;
  decltype(&TIFFOpenOptionsSetMaxSingleMemAlloc) OpenOptionsSetMaxSingleMemAlloc = nullptr;
  decltype(&TIFFOpenOptionsSetWarningHandlerExtR) OpenOptionsSetWarningHandlerExtR = nullptr;
  decltype(&TIFFRGBAImageOK) RGBAImageOK = nullptr;
  decltype(&TIFFReadRGBAImageOriented) ReadRGBAImageOriented = nullptr;
  decltype(&TIFFReadScanline) ReadScanline = nullptr;
  decltype(&TIFFScanlineSize) ScanlineSize = nullptr;
  decltype(&TIFFSetDirectory) SetDirectory = nullptr;
  decltype(&TIFFSetField) SetField = nullptr;
  decltype(&TIFFWriteDirectory) WriteDirectory = nullptr;
  decltype(&TIFFWriteScanline) WriteScanline = nullptr;

 private:
  platform::TSharedLibrary FLibrary;
};

}  // namespace engine
