/*
 * Rewrites a placeable WMF as an EMF held in a string. Run checks both headers, writes the EMF
 * header and the initial mapping, then passes each record to Convert, which writes its EMF
 * counterpart or drops it. Object slots are tracked along the way, because WMF numbers its objects
 * implicitly by the lowest free slot while EMF names the handle. Malformed input ends in
 * EMetafileError. The sizes in the EMF header are filled in last, once they are known.
 */
#include "engine/wmf_converter.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/metafile_error.h"
#include "engine/metafile_player.h"

namespace engine {

namespace {

constexpr size_t kPlaceableSize = 22;
constexpr size_t kWmfHeaderSize = 18;
constexpr int kScreenDpi = 96;

[[noreturn]] void Fail(const std::string& what) {
  throw EMetafileError("Invalid metafile: " + what);
}

// Little-endian words of one record, checked against the record.
class TWords {
 public:
  // The caller must have checked that 2 * count bytes are there; the view does not own them.
  TWords(const char* data, size_t count) : FData(data), FCount(count) {}
  size_t Count() const { return FCount; }
  uint16_t U16(size_t index) const {
    if (index >= FCount) Fail("record too short");
    uint16_t v;
    // Copied rather than cast, since a record's data need not be aligned.
    std::memcpy(&v, FData + 2 * index, 2);
    return v;
  }
  int16_t I16(size_t index) const { return static_cast<int16_t>(U16(index)); }
  // The low word comes first.
  uint32_t U32(size_t index) const { return U16(index) | (uint32_t{U16(index + 1)} << 16); }

 private:
  const char* FData;
  size_t FCount;
};

// Appends EMF records to a byte string. Each starts with its type and its size in bytes, and the
// size counts these two fields: two values make a record of 16 bytes.
class TEmfWriter {
 public:
  void Record(uint32_t type, const std::vector<int32_t>& values) {
    Put(type);
    Put(static_cast<uint32_t>(8 + 4 * values.size()));
    for (int32_t v : values) Put(static_cast<uint32_t>(v));
  }
  // A record of 16-bit points (polygon, polyline), its count and points taken from the words.
  void Points16(uint32_t type, const std::vector<int32_t>& head, const TWords& w, size_t first,
                size_t points) {
    // Four leading zeros fill the place of the bounding rectangle, which is not computed.
    std::vector<int32_t> values{0, 0, 0, 0};
    values.insert(values.end(), head.begin(), head.end());
    // Each point becomes one 32-bit value with x in the low word and y in the high word, so the
    // two 16-bit coordinates keep their order in the output.
    for (size_t i = 0; i < points; ++i)
      values.push_back(static_cast<int32_t>(w.U16(first + 2 * i) |
                                            (uint32_t{w.U16(first + 2 * i + 1)} << 16)));
    Record(type, values);
  }
  std::string& Bytes() { return FBytes; }

 private:
  void Put(uint32_t v) { FBytes.append(reinterpret_cast<const char*>(&v), 4); }
  std::string FBytes;
};

class TWmfConversion {
 public:
  explicit TWmfConversion(std::string_view wmf) : FWmf(wmf) {}
  std::string Run();

 private:
  void Convert(uint16_t function, const TWords& w);
  int32_t Allocate();
  int32_t Handle(uint16_t slot) const;

  std::string_view FWmf;
  TEmfWriter FOut;
  // One entry for each WMF object slot, true while the slot is taken.
  std::vector<bool> FSlots;
};

// Takes the lowest free slot, as WMF numbering requires, and returns its EMF handle. Handles are
// one higher than slots because EMF keeps handle 0 for the metafile itself: the first object has
// slot 0 and handle 1.
int32_t TWmfConversion::Allocate() {
  for (size_t i = 0; i < FSlots.size(); ++i)
    if (!FSlots[i]) {
      FSlots[i] = true;
      return static_cast<int32_t>(i + 1);
    }
  Fail("object table full");
}

int32_t TWmfConversion::Handle(uint16_t slot) const {
  if (slot >= FSlots.size()) Fail("object index");
  return slot + 1;
}

std::string TWmfConversion::Run() {
  // With both headers known to be present, the fixed word reads below stay within the input.
  if (FWmf.size() < kPlaceableSize + kWmfHeaderSize) Fail("no header");
  const TWords placeable(FWmf.data(), kPlaceableSize / 2);
  const int left = placeable.I16(3), top = placeable.I16(4);
  const int right = placeable.I16(5), bottom = placeable.I16(6), inch = placeable.U16(7);
  const int width = right - left, height = bottom - top;
  if (width <= 0 || height <= 0 || inch == 0) Fail("empty frame");
  const TWords header(FWmf.data() + kPlaceableSize, kWmfHeaderSize / 2);
  const uint16_t headerWords = header.U16(1);
  const uint16_t objects = header.U16(5);
  if (headerWords < kWmfHeaderSize / 2) Fail("header size");
  // One handle more than the object count is needed, for the reserved handle 0, hence >= and not
  // >.
  if (objects >= TMetafilePlayer::kMaxHandles) Fail("object table too large");
  FSlots.assign(objects, false);

  // The frame at 96 dpi on a reference device of 96 dpi; the bounding box maps onto it.
  const double dpmm = kScreenDpi / 25.4;
  // The frame is in hundredths of a millimetre, 2540 to the inch. A width of 1440 units at 1440
  // per inch gives 2540, which the lambda below turns into 96 pixels.
  const int32_t frameWidth = static_cast<int32_t>(std::lround(width * 2540.0 / inch));
  const int32_t frameHeight = static_cast<int32_t>(std::lround(height * 2540.0 / inch));
  const auto pixels = [&](int32_t frame) {
    // At least one pixel, so a tiny picture still has an extent to map onto.
    return std::max<int32_t>(1, static_cast<int32_t>(std::lround(frame * dpmm / 100)));
  };
  // With its type and size this record takes 88 bytes. Its last four values describe the reference
  // device, 960 pixels over 254 mm each way, which is 96 dpi. The total size and handle count are
  // still zero here.
  FOut.Record(1, {0, 0, pixels(frameWidth), pixels(frameHeight), 0, 0, frameWidth, frameHeight,
                  0x464D4520, 0x10000, 0, 0, 0, 0, 0, 0, 960, 960, 254, 254});
  FOut.Record(17, {8});
  // The placeable box is the initial window. Window records in the file become the same records 10
  // and 9, so they replace these values.
  FOut.Record(10, {left, top});
  FOut.Record(9, {width, height});
  FOut.Record(11, {pixels(frameWidth), pixels(frameHeight)});

  // The header's own length is used, so a header longer than 18 bytes is skipped whole.
  size_t offset = kPlaceableSize + size_t{headerWords} * 2;
  while (offset < FWmf.size()) {
    // The smallest record is a 32-bit size and a 16-bit function number, 6 bytes.
    if (FWmf.size() - offset < 6) Fail("record outside the file");
    const TWords head(FWmf.data() + offset, 3);
    const uint32_t words = head.U32(0);
    // A size below 3 words could stop the loop from advancing. Halving the remaining bytes instead
    // of doubling the word count avoids overflow.
    if (words < 3 || words > (FWmf.size() - offset) / 2) Fail("record size");
    const uint16_t function = head.U16(2);
    // Function 0 closes the file; input that simply runs out after a whole record is accepted too.
    if (function == 0) break;
    // The size counts the 3 head words: a record of 5 words has 2 parameter words.
    Convert(function, TWords(FWmf.data() + offset + 6, words - 3));
    offset += size_t{words} * 2;
  }
  // The closing record repeats its own size as its last value: 8 bytes of head and 12 of values
  // make 20.
  FOut.Record(14, {0, 0, 20});
  std::string& bytes = FOut.Bytes();
  const uint32_t total = static_cast<uint32_t>(bytes.size());
  // Offsets 48 and 56 are the header's total size and handle count; the latter includes the
  // reserved handle 0.
  std::memcpy(bytes.data() + 48, &total, 4);
  const uint16_t handles = static_cast<uint16_t>(objects + 1);
  std::memcpy(bytes.data() + 56, &handles, 2);
  // The buffer is moved out, so a conversion object serves for one run.
  return std::move(bytes);
}

// Writes the EMF counterpart of one record. WMF stores parameters in reverse order, so the indexes
// mostly run downwards.
void TWmfConversion::Convert(uint16_t function, const TWords& w) {
  switch (function) {
    case 0x0324:  // polygon
    case 0x0325: {  // polyline
      const uint16_t count = w.U16(0);
      // Reading word 0 has already failed on an empty record, so Count() - 1 cannot wrap. Seven
      // words leave room for (7 - 1) / 2 = 3 points.
      if (count > (w.Count() - 1) / 2) Fail("point count");
      FOut.Points16(function == 0x0324 ? 86 : 87, {count}, w, 1, count);
      break;
    }
    case 0x0538: {  // polypolygon
      const uint16_t polys = w.U16(0);
      if (polys > w.Count() - 1) Fail("point count");
      // The second value is the total point count, set once it is summed. Polygons of 3 and 4
      // points give 2, 7, 3, 4, and their points start at word 3.
      std::vector<int32_t> head{polys, 0};
      size_t total = 0;
      for (uint16_t i = 0; i < polys; ++i) {
        head.push_back(w.U16(1 + i));
        total += w.U16(1 + i);
      }
      // The polygon count was checked above, so this subtraction cannot wrap either.
      if (total > (w.Count() - 1 - polys) / 2) Fail("point count");
      head[1] = static_cast<int32_t>(total);
      FOut.Points16(91, head, w, 1 + size_t{polys}, total);
      break;
    }
    case 0x0214: FOut.Record(27, {w.I16(1), w.I16(0)}); break;  // move to (y, x)
    case 0x0213: FOut.Record(54, {w.I16(1), w.I16(0)}); break;  // line to
    case 0x041B:  // rectangle (bottom, right, top, left)
    case 0x0418:  // ellipse
      // Reversed into left, top, right, bottom.
      FOut.Record(function == 0x041B ? 43 : 42, {w.I16(3), w.I16(2), w.I16(1), w.I16(0)});
      break;
    case 0x0817:  // arc (end y, end x, start y, start x, bottom, right, top, left)
    case 0x081A:  // pie
    case 0x0830:  // chord
      // The box comes first, then the start and end points, each with x before y.
      FOut.Record(function == 0x0817 ? 45 : function == 0x081A ? 47 : 46,
                  {w.I16(7), w.I16(6), w.I16(5), w.I16(4), w.I16(3), w.I16(2), w.I16(1),
                   w.I16(0)});
      break;
    case 0x061C:  // round rectangle (height, width, bottom, right, top, left)
      FOut.Record(44, {w.I16(5), w.I16(4), w.I16(3), w.I16(2), w.I16(1), w.I16(0)});
      break;
    case 0x020B: FOut.Record(10, {w.I16(1), w.I16(0)}); break;  // window origin (y, x)
    case 0x020C: FOut.Record(9, {w.I16(1), w.I16(0)}); break;   // window extent
    case 0x0106: FOut.Record(19, {w.U16(0)}); break;            // fill mode
    case 0x001E: FOut.Record(33, {}); break;                    // save
    // Signed, because a negative number counts back from the current state.
    case 0x0127: FOut.Record(34, {w.I16(0)}); break;            // restore
    case 0x012D: FOut.Record(37, {Handle(w.U16(0))}); break;    // select
    case 0x01F0:  // delete
      FOut.Record(40, {Handle(w.U16(0))});
      // Handle has already checked the index. The freed slot can now be given to a later object.
      FSlots[w.U16(0)] = false;
      break;
    case 0x02FA:  // pen: style, width (x, y), colour
      // Word 2, the y part of the width, is not carried over.
      FOut.Record(38, {Allocate(), w.U16(0), w.I16(1), 0, static_cast<int32_t>(w.U32(3))});
      break;
    case 0x02FC:  // brush: style, colour, hatch
      FOut.Record(39, {Allocate(), w.U16(0), static_cast<int32_t>(w.U32(1)), w.U16(3)});
      break;
    // Without the slot, objects created later would get lower numbers than the file's select and
    // delete records expect.
    case 0x02FB: case 0x00F7: case 0x06FF: case 0x01F9: case 0x0142:
      // Fonts, palettes, regions and pattern brushes take a slot and draw nothing here.
      Allocate();
      break;
    // Other records are dropped without an error.
    default:
      break;
  }
}

}  // namespace

std::string ConvertPlaceableWmf(std::string_view wmf) { return TWmfConversion(wmf).Run(); }

}  // namespace engine
