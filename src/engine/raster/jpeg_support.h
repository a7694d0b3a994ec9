#pragma once

// The pieces that connect libjpeg to the program: an error manager that raises EJPEG, stream
// source and destination managers, and the progress monitor.

#include <cstdio>

#include <jpeglib.h>

#include "engine/raster/jpeg_helpers.h"
#include "platform/stream.h"

namespace engine {

// Errors raise EJPEG through the codec's frames (they carry unwind tables); warnings are only
// counted, so a damaged file decodes as far as it goes.
jpeg_error_mgr* InitJpegErrorManager(jpeg_error_mgr& err);

// Reads from the stream's position. At the end of the data an end-of-image marker is supplied
// (after a warning), or for an empty stream the codec's input-empty error raised. When
// decoding ends the stream is put back to just after the data the codec used.
void SetJpegStreamSource(j_decompress_ptr cinfo, platform::TStream& stream);
// True once a scan of a source set above needed data past the end of the stream.
bool JpegDataRanOut(j_decompress_ptr cinfo);
// Writes at the stream's position; a short write raises the codec's file-write error.
void SetJpegStreamDest(j_compress_ptr cinfo, platform::TStream& stream);

// Reports the codec's passes as one percentage to an event.
class TJpegProgress {
 public:
  // Installs the monitor when the event is set.
  TJpegProgress(j_common_ptr cinfo, const TJpegProgressEvent& event);
  // Reports 100 unless it has.
  void Finish();

 private:
  static void Step(j_common_ptr cinfo);

  jpeg_progress_mgr FPub{};  // first member: the codec hands back its address
  const TJpegProgressEvent* FEvent;
  int FLast = -1;
};

}  // namespace engine
