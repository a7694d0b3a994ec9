/*
 * Connects libjpeg to the program's streams, exceptions and progress events through the codec's
 * callback tables. Source and destination state lives in the codec's own permanent pool. While
 * decoding, the codec gets its bytes from FillInput, and TermSource gives the unused ones back to
 * the stream; while encoding, EmptyOutput writes full buffers and TermDest the rest. Codec errors
 * leave as EJPEG, and a scan that runs out of data sets a flag that JpegDataRanOut reads.
 */
#include "engine/raster/jpeg_support.h"

#include <jerror.h>

#include <string>

#include "platform/memory_stream.h"

namespace engine {

using platform::TStream;

namespace {

constexpr size_t kBufferSize = 256 * 1024;

void FormatMessage(j_common_ptr cinfo, char* buffer) {
  std::snprintf(buffer, JMSG_LENGTH_MAX, "JPEG ERROR -- #%d", cinfo->err->msg_code);
}

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX];
  FormatMessage(cinfo, message);
  throw EJPEG(message);
}

void OutputMessage(j_common_ptr) {}

// Pub has to stay first: the codec knows only its address, and the callbacks cast that back to the
// whole struct.
struct TStreamSource {
  jpeg_source_mgr Pub;
  TStream* Stream;
  // A memory stream is decoded in place: its bytes are handed over at the first fill.
  platform::TMemoryStream* Memory;
  bool StartOfFile;
  bool EndSupplied;
  // The scans needed data past the end of the file.
  bool DataRanOut;
  JOCTET Buffer[kBufferSize];
};

// Hands over the rest of a memory stream; false when there is none left.
bool FillFromMemory(TStreamSource* src) {
  // With 1000 bytes and the position at 200, the codec gets 800 bytes and the position moves to
  // 1000. TermSource counts back from there, and the next call returns false.
  platform::TMemoryStream* memory = src->Memory;
  const int64_t position = memory->Position();
  if (position >= memory->Size()) return false;
  src->Pub.next_input_byte = memory->Memory() + position;
  src->Pub.bytes_in_buffer = static_cast<size_t>(memory->Size() - position);
  memory->SetPosition(memory->Size());
  return true;
}

void InitSource(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<TStreamSource*>(cinfo->src);
  src->StartOfFile = true;
  src->EndSupplied = false;
  src->DataRanOut = false;
}

// The codec warns once when a scan needs bits past the data; it then decodes the rest as zeros.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  ++cinfo->err->num_warnings;
  if (cinfo->is_decompressor && cinfo->err->msg_code == JWRN_HIT_MARKER) {
    jpeg_source_mgr* src = reinterpret_cast<j_decompress_ptr>(cinfo)->src;
    // The callback identifies the source as a TStreamSource; for another source manager the cast
    // would be wrong.
    if (src && src->init_source == InitSource)
      reinterpret_cast<TStreamSource*>(src)->DataRanOut = true;
  }
}

boolean FillInput(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<TStreamSource*>(cinfo->src);
  if (src->Memory && FillFromMemory(src)) {
    src->StartOfFile = false;
    return TRUE;
  }
  size_t n = src->Stream->Read(src->Buffer, kBufferSize);
  if (n == 0) {
    if (src->StartOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    // The end marker lets the codec finish a truncated file. EndSupplied records that these two
    // bytes did not come from the stream.
    src->Buffer[0] = 0xFF;
    src->Buffer[1] = JPEG_EOI;
    src->EndSupplied = true;
    n = 2;
  }
  src->Pub.next_input_byte = src->Buffer;
  src->Pub.bytes_in_buffer = n;
  src->StartOfFile = false;
  return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  auto* src = reinterpret_cast<TStreamSource*>(cinfo->src);
  size_t left = static_cast<size_t>(count);
  // With 10 bytes to skip and 4 buffered, 6 are left after the refill. Past the end of the data
  // each refill supplies 2 bytes, so the loop still ends.
  while (left > src->Pub.bytes_in_buffer) {
    left -= src->Pub.bytes_in_buffer;
    FillInput(cinfo);
  }
  src->Pub.next_input_byte += left;
  src->Pub.bytes_in_buffer -= left;
}

void TermSource(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<TStreamSource*>(cinfo->src);
  // Once the end marker was supplied, the buffered bytes are not the stream's, and seeking back by
  // them would land inside data already used.
  if (!src->EndSupplied && src->Pub.bytes_in_buffer > 0)
    src->Stream->Seek(-static_cast<int64_t>(src->Pub.bytes_in_buffer),
                      platform::TSeekOrigin::soCurrent);
}

struct TStreamDest {
  jpeg_destination_mgr Pub;
  TStream* Stream;
  JOCTET Buffer[kBufferSize];
};

void InitDest(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<TStreamDest*>(cinfo->dest);
  dest->Pub.next_output_byte = dest->Buffer;
  dest->Pub.free_in_buffer = kBufferSize;
}

boolean EmptyOutput(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<TStreamDest*>(cinfo->dest);
  // The codec calls this when the buffer is full and may not have updated free_in_buffer, so the
  // whole buffer is written whatever that field says.
  if (dest->Stream->Write(dest->Buffer, kBufferSize) != kBufferSize)
    ERREXIT(cinfo, JERR_FILE_WRITE);
  InitDest(cinfo);
  return TRUE;
}

void TermDest(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<TStreamDest*>(cinfo->dest);
  const size_t used = kBufferSize - dest->Pub.free_in_buffer;
  if (used > 0 && dest->Stream->Write(dest->Buffer, used) != used) ERREXIT(cinfo, JERR_FILE_WRITE);
}

template <class T>
T* AllocPermanent(j_common_ptr cinfo) {
  // The pool neither runs constructors nor clears the memory, so callers must set the fields; the
  // block is freed when the codec object is destroyed.
  return static_cast<T*>((*cinfo->mem->alloc_small)(cinfo, JPOOL_PERMANENT, sizeof(T)));
}

}  // namespace

jpeg_error_mgr* InitJpegErrorManager(jpeg_error_mgr& err) {
  jpeg_std_error(&err);
  err.error_exit = ErrorExit;
  err.output_message = OutputMessage;
  err.emit_message = EmitMessage;
  err.format_message = FormatMessage;
  return &err;
}

void SetJpegStreamSource(j_decompress_ptr cinfo, TStream& stream) {
  auto* src = AllocPermanent<TStreamSource>(reinterpret_cast<j_common_ptr>(cinfo));
  src->Pub.init_source = InitSource;
  src->Pub.fill_input_buffer = FillInput;
  src->Pub.skip_input_data = SkipInput;
  src->Pub.resync_to_restart = jpeg_resync_to_restart;
  src->Pub.term_source = TermSource;
  src->Pub.bytes_in_buffer = 0;
  src->Pub.next_input_byte = nullptr;
  src->Stream = &stream;
  src->Memory = dynamic_cast<platform::TMemoryStream*>(&stream);
  cinfo->src = &src->Pub;
}

bool JpegDataRanOut(j_decompress_ptr cinfo) {
  // Meaningful only once the codec has started reading the header, because InitSource gives the
  // flag its first value.
  return reinterpret_cast<TStreamSource*>(cinfo->src)->DataRanOut;
}

void SetJpegStreamDest(j_compress_ptr cinfo, TStream& stream) {
  auto* dest = AllocPermanent<TStreamDest>(reinterpret_cast<j_common_ptr>(cinfo));
  dest->Pub.init_destination = InitDest;
  dest->Pub.empty_output_buffer = EmptyOutput;
  dest->Pub.term_destination = TermDest;
  dest->Stream = &stream;
  cinfo->dest = &dest->Pub;
}

// Only addresses are kept: the event must outlive this object, and the object must not move while
// the codec uses it.
TJpegProgress::TJpegProgress(j_common_ptr cinfo, const TJpegProgressEvent& event) : FEvent(&event) {
  if (!event) return;
  FPub.progress_monitor = Step;
  cinfo->progress = &FPub;
}

void TJpegProgress::Step(j_common_ptr cinfo) {
  auto* self = reinterpret_cast<TJpegProgress*>(cinfo->progress);
  const jpeg_progress_mgr& p = self->FPub;
  if (p.total_passes <= 0 || p.pass_limit <= 0) return;
  // With one of two passes completed and the second at 30 of 120, this is (25 + 100) / 2 = 62.
  const int percent = static_cast<int>(
      (p.pass_counter * 100 / p.pass_limit + p.completed_passes * 100) / p.total_passes);
  if (percent == self->FLast) return;
  self->FLast = percent;
  (*self->FEvent)(percent);
}

void TJpegProgress::Finish() {
  if (*FEvent && FLast != 100) (*FEvent)(100);
}

}  // namespace engine
