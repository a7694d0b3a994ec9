#include "engine/raster/jpeg_lossless_crop.h"

#include <turbojpeg.h>

#include <climits>
#include <memory>
#include <vector>

#include "engine/raster/jpeg_helpers.h"
#include "engine/raster/jpeg_support.h"

namespace engine {
namespace {

struct THandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using THandle = std::unique_ptr<void, THandleCloser>;

THandle NewTransformer() {
  THandle handle(tjInitTransform());
  if (!handle) throw EJPEG(std::string("JPEG ERROR -- ") + tjGetErrorStr2(nullptr));
  return handle;
}

[[noreturn]] void Fail(void* handle) {
  throw EJPEG(std::string("JPEG ERROR -- ") + tjGetErrorStr2(handle));
}

const unsigned char* Bytes(std::string_view data) {
  return reinterpret_cast<const unsigned char*>(data.data());
}

// 0 when the codec cannot tell.
unsigned long WorstCaseSize(const platform::TRect& rect, int subsampling) {
  const unsigned long size = tjBufSize(rect.Width(), rect.Height(), subsampling);
  return size <= static_cast<unsigned long>(INT_MAX) ? size : 0;
}

// Errors and the first warning in the codec's own words, as its transform reports them: a damaged
// file is refused rather than cropped with the blocks it lacks.
struct TCropErrors {
  jpeg_error_mgr Pub;  // first member: the codec hands back its address
  std::string Warning;
};

std::string CodecMessage(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  return std::string("JPEG ERROR -- ") + text;
}

[[noreturn]] void CropErrorExit(j_common_ptr cinfo) { throw EJPEG(CodecMessage(cinfo)); }

void CropEmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  auto* errors = reinterpret_cast<TCropErrors*>(cinfo->err);
  if (errors->Pub.num_warnings++ == 0) errors->Warning = CodecMessage(cinfo);
}

jpeg_error_mgr* InitCropErrors(TCropErrors& errors) {
  jpeg_std_error(&errors.Pub);
  errors.Pub.error_exit = CropErrorExit;
  errors.Pub.emit_message = CropEmitMessage;
  return &errors.Pub;
}

}  // namespace

bool LooksLikeJpeg(std::string_view bytes) {
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 &&
         static_cast<unsigned char>(bytes[2]) == 0xFF;
}

TJpegLosslessCrop::TJpegLosslessCrop(std::string_view jpeg) : FJpeg(jpeg) {
  const THandle handle = NewTransformer();
  int subsampling = 0;
  int colorSpace = 0;
  if (tjDecompressHeader3(handle.get(), Bytes(jpeg), jpeg.size(), &FWidth, &FHeight, &subsampling,
                          &colorSpace) != 0)
    Fail(handle.get());
  if (subsampling < 0 || subsampling >= TJ_NUMSAMP)
    throw EJPEG("JPEG ERROR -- unknown chroma subsampling");
  // The transform reads every block of the picture.
  CheckJpegDataFillsSize(FWidth, FHeight, static_cast<int64_t>(jpeg.size()));
  FSubsampling = subsampling;
  FMcuWidth = tjMCUWidth[subsampling];
  FMcuHeight = tjMCUHeight[subsampling];
}

bool TJpegLosslessCrop::CanCropExactly(const platform::TRect& rect) const {
  return !rect.IsEmpty() && rect.Left >= 0 && rect.Top >= 0 && rect.Right <= FWidth &&
         rect.Bottom <= FHeight && rect.Left % FMcuWidth == 0 && rect.Top % FMcuHeight == 0;
}

// The codec's own crop copies the blocks into a new set of arrays for the encoder. Here the
// encoder reads the source's arrays in place instead: its row access is redirected to the
// source's rows, moved by the crop's offset in blocks. What it encodes is the same blocks, so
// the file is the same bytes, without the second copy of the picture's coefficients.
class TCropCoder {
 public:
  TCropCoder(std::string_view jpeg, const platform::TRect& rect, platform::TStream& output)
      : FJpeg(jpeg), FRect(rect), FOutput(output) {
    FSource.err = InitCropErrors(FSourceErrors);
    jpeg_create_decompress(&FSource);
    FTarget.err = InitCropErrors(FTargetErrors);
    jpeg_create_compress(&FTarget);
  }
  ~TCropCoder() {
    jpeg_destroy_compress(&FTarget);
    jpeg_destroy_decompress(&FSource);
  }
  TCropCoder(const TCropCoder&) = delete;
  TCropCoder& operator=(const TCropCoder&) = delete;

  void Run() {
    jpeg_mem_src(&FSource, Bytes(FJpeg), static_cast<unsigned long>(FJpeg.size()));
    SetJpegStreamDest(&FTarget, FOutput);
    jpeg_read_header(&FSource, TRUE);
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&FSource);
    jpeg_copy_critical_parameters(&FSource, &FTarget);
    FTarget.image_width = static_cast<JDIMENSION>(FRect.Width());
    FTarget.image_height = static_cast<JDIMENSION>(FRect.Height());
    const int mcuWidth = FSource.max_h_samp_factor * DCTSIZE;
    const int mcuHeight = FSource.max_v_samp_factor * DCTSIZE;
    if (FRect.Left % mcuWidth != 0 || FRect.Top % mcuHeight != 0)
      throw EJPEG("JPEG ERROR -- the crop is not on the MCU grid");
    for (int ci = 0; ci < FSource.num_components; ++ci) {
      const jpeg_component_info& component = FSource.comp_info[ci];
      FComponents.push_back(
          {arrays[ci], static_cast<JDIMENSION>(FRect.Left / mcuWidth * component.h_samp_factor),
           static_cast<JDIMENSION>(FRect.Top / mcuHeight * component.v_samp_factor),
           std::vector<JBLOCKROW>(static_cast<size_t>(component.v_samp_factor))});
    }
    FSourceAccess = FSource.mem->access_virt_barray;
    FTargetAccess = FTarget.mem->access_virt_barray;
    FTarget.client_data = this;
    FTarget.mem->access_virt_barray = &TCropCoder::Access;
    jpeg_write_coefficients(&FTarget, arrays);
    jpeg_finish_compress(&FTarget);
    jpeg_finish_decompress(&FSource);
    for (const TCropErrors* errors : {&FSourceErrors, &FTargetErrors})
      if (!errors->Warning.empty()) throw EJPEG(errors->Warning);
  }

 private:
  struct TComponent {
    jvirt_barray_ptr Array;
    JDIMENSION Left;  // the crop's offset in the component's blocks
    JDIMENSION Top;
    std::vector<JBLOCKROW> Rows;
  };

  static JBLOCKARRAY Access(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION startRow,
                            JDIMENSION rows, boolean writable) {
    auto* self = static_cast<TCropCoder*>(cinfo->client_data);
    for (TComponent& component : self->FComponents) {
      if (component.Array != array || writable || rows > component.Rows.size()) continue;
      JBLOCKARRAY source = self->FSourceAccess(reinterpret_cast<j_common_ptr>(&self->FSource),
                                               array, startRow + component.Top, rows, FALSE);
      for (JDIMENSION i = 0; i < rows; ++i) component.Rows[i] = source[i] + component.Left;
      return component.Rows.data();
    }
    return self->FTargetAccess(cinfo, array, startRow, rows, writable);
  }

  std::string_view FJpeg;
  platform::TRect FRect;
  platform::TStream& FOutput;
  TCropErrors FSourceErrors{};
  TCropErrors FTargetErrors{};
  jpeg_decompress_struct FSource{};
  jpeg_compress_struct FTarget{};
  std::vector<TComponent> FComponents;
  decltype(jpeg_memory_mgr::access_virt_barray) FSourceAccess = nullptr;
  decltype(jpeg_memory_mgr::access_virt_barray) FTargetAccess = nullptr;
};

TJpegLosslessCrop::TCropped TJpegLosslessCrop::Crop(const platform::TRect& rect) const {
  if (!CanCropExactly(rect)) throw EJPEG("JPEG ERROR -- the crop is not on the MCU grid");
  TCropped cropped;
  // Room for the codec's worst case for the crop's size, so that it is written once.
  cropped.FOutput.Reserve(static_cast<int64_t>(WorstCaseSize(rect, FSubsampling)));
  TCropCoder(FJpeg, rect, cropped.FOutput).Run();
  return cropped;
}

}  // namespace engine
