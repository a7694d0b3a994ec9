/*
 * Builds small pictures in memory for colour tests: JPEG and TIFF files made of flat square
 * patches, and the JPEG segments that carry ICC profiles and an Exif orientation. The JPEG
 * builders share CompressJpeg and differ in the callback that fills a row, while the CMYK pictures
 * of both formats take their layout from InkRow and Rows. The segment builders return bare
 * segments, which WithSegmentsAfterSoi inserts into a finished JPEG. WorstPressPatch closes the
 * loop by comparing converted pixels with the reference table.
 */
#include "support/photo_fixtures.h"

#include <jpeglib.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>
#include <stdexcept>

#include "support/temp_dir.h"

namespace testsupport {
namespace {

constexpr size_t kMaxChunk = 65519;  // a marker's 65533 bytes less the chunk header

std::string Segment(uint8_t marker, const std::string& payload) {
  // The length field counts its own two bytes and is stored high byte first: 32 payload bytes give
  // 34, written as 00 22. It has 16 bits, so the payload can be at most 65533 bytes.
  const size_t length = payload.size() + 2;
  return std::string{'\xFF', char(marker), char(length >> 8), char(length & 0xFF)} + payload;
}

// The ink of the patch under each pixel of a row.
std::vector<TInk> InkRow(const std::vector<TInk>& patches, int columns, int cell, int y) {
  std::vector<TInk> row(size_t(columns) * cell, TInk{0, 0, 0, 0});
  for (int x = 0; x < columns * cell; ++x) {
    // Patches run left to right, then down. With 4 columns and cells of 8, pixel (17, 9) lies in
    // column 2 of row 1, which is patch 6. Cells beyond the last patch keep the zero ink the row
    // starts with.
    const size_t patch = size_t(y / cell) * columns + x / cell;
    if (patch < patches.size()) row[size_t(x)] = patches[patch];
  }
  return row;
}

int Rows(const std::vector<TInk>& patches, int columns) {
  // Rounds up so that a partly filled last row counts: 12 patches in 5 columns need (12 + 4) / 5 =
  // 3 rows.
  return int((patches.size() + columns - 1) / columns);
}

// A JPEG of quality 100 without subsampling, each row's samples filled by fillRow.
std::string CompressJpeg(int width, int height, int components, J_COLOR_SPACE input,
                         J_COLOR_SPACE stored,
                         const std::function<void(int y, std::vector<uint8_t>& row)>& fillRow) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  // With a null buffer, libjpeg allocates the output itself and enlarges it as needed; it belongs
  // to this function, which frees it at the end.
  jpeg_mem_dest(&c, &out, &outSize);
  c.image_width = JDIMENSION(width);
  c.image_height = JDIMENSION(height);
  c.input_components = components;
  c.in_color_space = input;
  // The defaults depend on in_color_space, so that field must be set before this call.
  jpeg_set_defaults(&c);
  jpeg_set_colorspace(&c, stored);
  // jpeg_set_colorspace fills in sampling factors of its own, so they are overwritten after it.
  // Equal factors keep the colour of one patch from being averaged with its neighbour's.
  for (int i = 0; i < c.num_components; ++i)
    c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(width) * size_t(components));
  // libjpeg advances next_scanline as rows are written, so it serves as both the loop counter and
  // the y given to fillRow.
  while (c.next_scanline < c.image_height) {
    fillRow(int(c.next_scanline), row);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  // The buffer and its size are final only after jpeg_finish_compress has flushed the last bytes.
  std::string jpeg(reinterpret_cast<const char*>(out), outSize);
  jpeg_destroy_compress(&c);
  free(out);
  return jpeg;
}

}  // namespace

const std::vector<TInkReference>& PressInkReferences() {
  // Each entry pairs an ink, where 0 is none and 255 is full, with the RGB expected from it. The
  // order matters: PressInks keeps it, and WorstPressPatch finds a patch by its index here.
  static const std::vector<TInkReference> references = {
      {{0, 0, 0, 0}, 255, 255, 255},      {{255, 0, 0, 0}, 0, 175, 239},
      {{0, 255, 0, 0}, 236, 20, 141},     {{0, 0, 255, 0}, 255, 242, 0},
      {{0, 0, 0, 255}, 44, 41, 42},       {{255, 255, 0, 0}, 53, 55, 148},
      {{0, 255, 255, 0}, 237, 39, 45},    {{255, 0, 255, 0}, 0, 167, 84},
      {{128, 64, 32, 16}, 124, 158, 185}, {{40, 40, 40, 0}, 213, 206, 204},
      {{200, 150, 100, 50}, 71, 93, 114}, {{0, 0, 0, 128}, 148, 150, 153}};
  return references;
}

std::vector<TInk> PressInks() {
  std::vector<TInk> inks;
  for (const TInkReference& reference : PressInkReferences()) inks.push_back(reference.Ink);
  return inks;
}

int WorstPressPatch(const uint32_t* pixels, int width) {
  int worst = 0;
  const std::vector<TInkReference>& references = PressInkReferences();
  for (size_t i = 0; i < references.size(); ++i) {
    // The sample is taken at the middle of the patch, away from edges where compression or scaling
    // could mix neighbours.
    const size_t x = i % kPressColumns * kPressCell + kPressCell / 2;
    const size_t y = i / kPressColumns * kPressCell + kPressCell / 2;
    const uint32_t pixel = pixels[y * size_t(width) + x];
    const int got[] = {int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
    const int want[] = {references[i].R, references[i].G, references[i].B};
    // The result is the largest difference in a single channel, not a sum: a pixel of 2C2A2A
    // against the reference 44, 41, 42 differs by 0, 1 and 0, which gives 1.
    for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(got[k] - want[k]));
  }
  return worst;
}

std::string SystemProfile(const std::filesystem::path& relative) {
  const std::filesystem::path file = std::filesystem::path("/usr/share/color/icc") / relative;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("no colour profile " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string IccSegment(uint8_t number, uint8_t count, const std::string& data) {
  // The explicit 12 includes the terminating zero, which is part of the identifier. With the
  // number and count bytes the header takes 14 bytes, which is what kMaxChunk leaves room for.
  return Segment(0xE2, std::string("ICC_PROFILE", 12) + char(number) + char(count) + data);
}

std::string IccSegments(const std::string& profile, const std::vector<int>& order) {
  // Rounds up: a profile of 150000 bytes gives 3 chunks, of 65519, 65519 and 18962 bytes. An empty
  // profile gives none.
  const int count = int((profile.size() + kMaxChunk - 1) / kMaxChunk);
  // Numbers start at 1. A given order may shuffle, repeat or omit chunks, while the count written
  // into the segments remains that of the whole profile.
  std::vector<int> numbers = order;
  if (numbers.empty()) {
    numbers.resize(size_t(count));
    std::iota(numbers.begin(), numbers.end(), 1);
  }
  std::string segments;
  for (int number : numbers)
    segments += IccSegment(uint8_t(number), uint8_t(count),
                           profile.substr(size_t(number - 1) * kMaxChunk, kMaxChunk));
  return segments;
}

std::string WithSegmentsAfterSoi(const std::string& jpeg, const std::string& segments) {
  // The start-of-image marker is the first two bytes and must stay in front.
  return jpeg.substr(0, 2) + segments + jpeg.substr(2);
}

std::string ExifOrientationSegment(int orientation, bool bigEndian) {
  const auto u16 = [&](unsigned v) {
    return bigEndian ? std::string{char(v >> 8), char(v)} : std::string{char(v), char(v >> 8)};
  };
  const auto u32 = [&](unsigned v) {
    return bigEndian ? u16(v >> 16) + u16(v & 0xFFFF) : u16(v & 0xFFFF) + u16(v >> 16);
  };
  // TIFF header, then one directory of one entry: tag 274, SHORT, count 1, the value.
  const std::string tiff = (bigEndian ? "MM" : "II") + u16(42) + u32(8) + u16(1) + u16(274) +
                           u16(3) + u32(1) + u16(unsigned(orientation)) + u16(0) + u32(0);
  // The length is explicit because the literal contains zero bytes, at which a plain conversion
  // would stop.
  return Segment(0xE1, std::string("Exif\0\0", 6) + tiff);
}

std::string InkPatchJpeg(const std::vector<TInk>& patches, int columns, int cell, bool ycck) {
  // The samples handed over are CMYK in both cases; ycck changes only how libjpeg stores them.
  return CompressJpeg(columns * cell, Rows(patches, columns) * cell, 4, JCS_CMYK,
                      ycck ? JCS_YCCK : JCS_CMYK, [&](int y, std::vector<uint8_t>& bytes) {
                        const std::vector<TInk> ink = InkRow(patches, columns, cell, y);
                        for (size_t x = 0; x < ink.size(); ++x) {  // Adobe's form: 255 no ink
                          bytes[x * 4] = uint8_t(255 - ink[x].C);
                          bytes[x * 4 + 1] = uint8_t(255 - ink[x].M);
                          bytes[x * 4 + 2] = uint8_t(255 - ink[x].Y);
                          bytes[x * 4 + 3] = uint8_t(255 - ink[x].K);
                        }
                      });
}

std::string GreyPatchJpeg(const std::vector<uint8_t>& levels, int cell) {
  // One row of square cells, a cell per level: 3 levels with cells of 16 make a picture of 48 by
  // 16.
  return CompressJpeg(int(levels.size()) * cell, cell, 1, JCS_GRAYSCALE, JCS_GRAYSCALE,
                      [&](int, std::vector<uint8_t>& row) {
                        for (size_t x = 0; x < row.size(); ++x) row[x] = levels[x / size_t(cell)];
                      });
}

std::string InkPatchTiff(const std::vector<TInk>& patches, int columns, int cell,
                         const std::string& profile) {
  // The TIFF is written to a file in a temporary folder and then read back as bytes.
  TempDir dir;
  const std::filesystem::path file = dir / "ink.tif";
  TIFF* tif = TIFFOpen(file.c_str(), "w");
  if (!tif) throw std::runtime_error("cannot write " + file.string());
  const uint32_t width = uint32_t(columns * cell), height = uint32_t(Rows(patches, columns) * cell);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
  TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16u);
  if (!profile.empty())
    TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.data());
  for (uint32_t y = 0; y < height; ++y) {
    const std::vector<TInk> ink = InkRow(patches, columns, cell, int(y));
    // Here 255 is full ink, so the values go in without the inversion of the JPEG builder. The row
    // is passed as raw memory, so the layout of TInk must match a pixel's four samples.
    TIFFWriteScanline(tif, const_cast<TInk*>(ink.data()), y, 0);
  }
  // Closing writes out the last strip and the directory, so it must come before the file is read.
  TIFFClose(tif);
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testsupport
