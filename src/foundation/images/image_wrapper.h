#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/bitmap32.h"
#include "platform/stream.h"

namespace foundation {

// Every failure of an export: "Imposible exportar la imagen".
class TEExportFailure : public std::runtime_error {
 public:
  TEExportFailure() : std::runtime_error("Imposible exportar la imagen") {}
};

enum TImageKind { ikJPG, ikPNG, ikBMP, ikTIF, ikTIFF };

// Writes a bitmap (without alpha) at the stream's position, with a resolution in dots per inch
// when both are positive.
using TImageEncoder = void (*)(const platform::TBitmap32& bitmap, platform::TStream& stream,
                               int32_t xDpi, int32_t yDpi);

class TImageWrapper;
// A wrapper class: makes a new wrapper of that class.
using TImageWrapperClass = std::unique_ptr<TImageWrapper> (*)();

// Saves bitmaps in the format of its class's MIME type, the class chosen by file extension.
class TImageWrapper {
 public:
  virtual ~TImageWrapper() = default;

  // The encoder of the MIME type; false when there is none.
  bool GetEncoder(TImageEncoder& encoder) const;
  virtual std::string MimeType() const = 0;

  // Dots per inch written into the saved picture; 0 leaves the encoder's own.
  int32_t XResolution = 0;
  int32_t YResolution = 0;

  // With or without the dot, any case; unknown extensions give ikJPG.
  static TImageKind KindForExtension(const std::string& extension);
  static std::string KindName(TImageKind kind);
  static TImageWrapperClass ClassForKind(TImageKind kind);
  static TImageWrapperClass ClassForExtension(const std::string& extension);

  // Raises TEExportFailure when there is no encoder or the saving fails; the file is replaced
  // only by a complete picture.
  static void ExportBitmap(const TImageWrapper& wrapper, const platform::TBitmap32& bitmap,
                           const std::filesystem::path& fileName);
};

class TJPGWrapper : public TImageWrapper {
 public:
  static std::unique_ptr<TImageWrapper> Create() { return std::make_unique<TJPGWrapper>(); }
  std::string MimeType() const override { return "image/jpeg"; }
};

class TPNGWrapper : public TImageWrapper {
 public:
  static std::unique_ptr<TImageWrapper> Create() { return std::make_unique<TPNGWrapper>(); }
  std::string MimeType() const override { return "image/png"; }
};

class TBMPWrapper : public TImageWrapper {
 public:
  static std::unique_ptr<TImageWrapper> Create() { return std::make_unique<TBMPWrapper>(); }
  std::string MimeType() const override { return "image/bmp"; }
};

class TTifWrapper : public TImageWrapper {
 public:
  static std::unique_ptr<TImageWrapper> Create() { return std::make_unique<TTifWrapper>(); }
  std::string MimeType() const override { return "image/tiff"; }
};

}  // namespace foundation
