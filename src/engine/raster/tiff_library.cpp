/*
 * Loads libtiff at run time and fills a table of function pointers, which callers reach through
 * one shared instance. The constructor opens the library first and then looks up each function by
 * its exported name.
 */
#include "engine/raster/tiff_library.h"

namespace engine {

const TTiffLibrary& TTiffLibrary::Shared() {
  // If the constructor throws, the static stays uninitialised, so the next call runs it again. A
  // plain pointer has no destructor to run at exit.
  static const TTiffLibrary* library = new TTiffLibrary(kSoname);
  return *library;
}

TTiffLibrary::TTiffLibrary(const std::string& soname) : FLibrary(soname, "TIFF library") {
  // A function pointer added to the class needs its own line here, or it stays null.
  FLibrary.Resolve(ClientOpenExt, "TIFFClientOpenExt");
  FLibrary.Resolve(Close, "TIFFClose");
  FLibrary.Resolve(DefaultStripSize, "TIFFDefaultStripSize");
  FLibrary.Resolve(GetField, "TIFFGetField");
  FLibrary.Resolve(GetFieldDefaulted, "TIFFGetFieldDefaulted");
  FLibrary.Resolve(IsTiled, "TIFFIsTiled");
  FLibrary.Resolve(NumberOfDirectories, "TIFFNumberOfDirectories");
  FLibrary.Resolve(OpenOptionsAlloc, "TIFFOpenOptionsAlloc");
  FLibrary.Resolve(OpenOptionsFree, "TIFFOpenOptionsFree");
  FLibrary.Resolve(OpenOptionsSetErrorHandlerExtR, "TIFFOpenOptionsSetErrorHandlerExtR");
  FLibrary.Resolve(OpenOptionsSetMaxSingleMemAlloc, "TIFFOpenOptionsSetMaxSingleMemAlloc");
  FLibrary.Resolve(OpenOptionsSetWarningHandlerExtR, "TIFFOpenOptionsSetWarningHandlerExtR");
  FLibrary.Resolve(RGBAImageOK, "TIFFRGBAImageOK");
  FLibrary.Resolve(ReadRGBAImageOriented, "TIFFReadRGBAImageOriented");
  FLibrary.Resolve(ReadScanline, "TIFFReadScanline");
  FLibrary.Resolve(ScanlineSize, "TIFFScanlineSize");
  FLibrary.Resolve(SetDirectory, "TIFFSetDirectory");
  FLibrary.Resolve(SetField, "TIFFSetField");
  FLibrary.Resolve(WriteDirectory, "TIFFWriteDirectory");
  FLibrary.Resolve(WriteScanline, "TIFFWriteScanline");
}

}  // namespace engine
