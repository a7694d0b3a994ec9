#include "platform/bitmap32.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>

#include "platform/blend.h"
#include "platform/huge_pages.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"

namespace platform {

namespace {

// Large pixel buffers are mappings of their own on huge pages where the kernel allows them
// (huge_pages.h): a new full-size photo then takes a few hundred page faults instead of tens of
// thousands, and a freed one goes back to the system at once, whichever thread made it, rather
// than staying in the allocator's heaps between smaller blocks.
constexpr size_t kCacheLine = 64;

size_t RoundUp(size_t bytes, size_t alignment) {
  return (bytes + alignment - 1) / alignment * alignment;
}

// Built only for an error: sizing is on the paths of every band and thumbnail.
std::string SizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// The lengths of the mappings, by their start; each starts on a huge page, which tells them
// from the allocator's blocks without a look-up on every free.
//
// The last mapping freed is kept for the next of its length: photo after photo of one camera
// then decodes into pages already there instead of faulting in and clearing new ones, which
// costs as much as a tenth of the decode. Any other mapping made or freed gives it back first,
// so that it never stands beside a picture of another size.
class TMappings {
 public:
  // A mapping of bytes (a multiple of kHugePageSize); zeroed tells whether its pages are new
  // (and so 0) or the spare's.
  void* Map(size_t bytes, bool& zeroed) {
    TSpare spare;
    {
      const std::lock_guard lock(FMutex);
      spare = std::exchange(FSpare, {});
      if (spare.Memory && spare.Bytes == bytes) {
        FLengths.emplace(spare.Memory, bytes);
        zeroed = false;
        return spare.Memory;
      }
    }
    if (spare.Memory) ::munmap(spare.Memory, spare.Bytes);
    zeroed = true;
    return MapNew(bytes);
  }
  // Frees memory when it is a mapping, keeping it as the spare; false for a block of the
  // allocator.
  bool Unmap(void* memory) {
    if (reinterpret_cast<uintptr_t>(memory) % kHugePageSize != 0) return false;
    TSpare previous;
    {
      const std::lock_guard lock(FMutex);
      const auto found = FLengths.find(memory);
      if (found == FLengths.end()) return false;
      previous = std::exchange(FSpare, {memory, found->second});
      FLengths.erase(found);
    }
    if (previous.Memory) ::munmap(previous.Memory, previous.Bytes);
    return true;
  }

 private:
  struct TSpare {
    void* Memory = nullptr;
    size_t Bytes = 0;
  };

  // A larger mapping with its unaligned ends given back.
  void* MapNew(size_t bytes) {
    void* mapped = ::mmap(nullptr, bytes + kHugePageSize, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = RoundUp(start, kHugePageSize);
    if (aligned > start) ::munmap(mapped, aligned - start);
    if (const size_t tail = start + kHugePageSize - aligned; tail > 0)
      ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    auto* memory = reinterpret_cast<void*>(aligned);
    AdviseHugePages(memory, bytes);
    const std::lock_guard lock(FMutex);
    FLengths.emplace(memory, bytes);
    return memory;
  }

  std::mutex FMutex;
  std::unordered_map<void*, size_t> FLengths;
  TSpare FSpare;
};

// Never destroyed: bitmaps of static lifetime free their pixels after the end of main.
TMappings& Mappings() {
  static auto* mappings = new TMappings;
  return *mappings;
}

}  // namespace

void TBitmap32::TPixelsFree::operator()(TColor32* pixels) const {
  if (!Mappings().Unmap(pixels)) std::free(pixels);
}

TBitmap32::TPixels TBitmap32::AllocatePixels(size_t count, bool& zeroed) {
  const size_t bytes = std::max<size_t>(count * sizeof(TColor32), 1);
  zeroed = false;
  if (bytes >= kHugePageSize)
    return TPixels(static_cast<TColor32*>(Mappings().Map(RoundUp(bytes, kHugePageSize), zeroed)));
  return TPixels(
      static_cast<TColor32*>(std::aligned_alloc(kCacheLine, RoundUp(bytes, kCacheLine))));
}

TBitmap32::TBitmap32() { ResetClipRect(); }

TBitmap32::TBitmap32(int width, int height) : TBitmap32() { SetSize(width, height); }

TBitmap32::TBitmap32(const TBitmap32& other) : TBitmap32() { Assign(other); }

TBitmap32& TBitmap32::operator=(const TBitmap32& other) {
  if (this != &other) Assign(other);
  return *this;
}

TBitmap32::TBitmap32(TBitmap32&& other) noexcept { *this = std::move(other); }

TBitmap32& TBitmap32::operator=(TBitmap32&& other) noexcept {
  if (this == &other) return *this;
  FBits = std::move(other.FBits);
  FCapacity = std::exchange(other.FCapacity, 0);
  FResampler = std::move(other.FResampler);
  FWidth = std::exchange(other.FWidth, 0);
  FHeight = std::exchange(other.FHeight, 0);
  FClipRect = std::exchange(other.FClipRect, TRect{});
  FOuterColor = other.FOuterColor;
  FMasterAlpha = other.FMasterAlpha;
  FDrawMode = other.FDrawMode;
  FCombineMode = other.FCombineMode;
  OnPixelCombine = std::move(other.OnPixelCombine);
  FStipple = std::move(other.FStipple);
  FStippleStep = other.FStippleStep;
  FStippleCounter = other.FStippleCounter;
  FPenPos = other.FPenPos;
  return *this;
}
TBitmap32::~TBitmap32() = default;

void TBitmap32::Assign(const TBitmap32& source) {
  if (this == &source) return;
  bool zeroed = false;
  TPixels bits = AllocatePixels(source.PixelCount(), zeroed);
  if (!bits) throw std::bad_alloc();
  std::copy_n(source.FBits.get(), source.PixelCount(), bits.get());
  auto resampler = source.FResampler ? source.FResampler->Clone() : nullptr;
  FBits = std::move(bits);
  FCapacity = source.PixelCount();
  FResampler = std::move(resampler);
  FWidth = source.FWidth;
  FHeight = source.FHeight;
  FClipRect = BoundsRect();
  FOuterColor = source.FOuterColor;
  FMasterAlpha = source.FMasterAlpha;
  FDrawMode = source.FDrawMode;
  FCombineMode = source.FCombineMode;
  OnPixelCombine = source.OnPixelCombine;
  FStipple = source.FStipple;
  FStippleStep = source.FStippleStep;
  FStippleCounter = source.FStippleCounter;
}

TBitmap32::TResized TBitmap32::Reallocate(int width, int height) {
  if (width < 0 || height < 0) throw ESetsize("Invalid bitmap size " + SizeText(width, height));
  if (int64_t{width} * height > kMaxPixels)
    throw ESetsize("Bitmap size " + SizeText(width, height) + " exceeds the limit");
  if (width == FWidth && height == FHeight) return TResized::kSame;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  TResized resized = TResized::kUnset;
  // Bands and tiles of nearly one size come back to the same memory instead of new pages.
  if (count > FCapacity || count <= FCapacity / 2) {
    bool zeroed = false;
    TPixels bits = AllocatePixels(count, zeroed);
    if (!bits) throw ESetsize("Out of memory for a bitmap of " + SizeText(width, height));
    FBits = std::move(bits);
    FCapacity = count;
    if (zeroed) resized = TResized::kZeroed;
  }
  FWidth = width;
  FHeight = height;
  ResetClipRect();
  return resized;
}

// A new mapping's pages are the system's zeroed pages: clearing them would only fault them in
// before the caller's own pass.
void TBitmap32::SetSize(int width, int height) {
  if (Reallocate(width, height) == TResized::kUnset)
    std::fill_n(FBits.get(), PixelCount(), TColor32{0});
}

void TBitmap32::SetSizeForOverwrite(int width, int height) { Reallocate(width, height); }

void TBitmap32::Delete() {
  FBits.reset();
  FCapacity = 0;
  FWidth = FHeight = 0;
  ResetClipRect();
}

void TBitmap32::SwapPixels(TBitmap32& other) {
  std::swap(FBits, other.FBits);
  std::swap(FCapacity, other.FCapacity);
  std::swap(FWidth, other.FWidth);
  std::swap(FHeight, other.FHeight);
  ResetClipRect();
  other.ResetClipRect();
}

TColor32 TBitmap32::PixelS(int x, int y) const {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return FOuterColor;
  return Pixel(x, y);
}

void TBitmap32::SetPixelS(int x, int y, TColor32 c) {
  if (FClipRect.Contains(x, y)) SetPixel(x, y, c);
}

void TBitmap32::SetPixelTS(int x, int y, TColor32 c) {
  if (!FClipRect.Contains(x, y)) return;
  TColor32& p = *PixelPtr(x, y);
  p = CombinePixel(FCombineMode, c, p, FMasterAlpha);
}

void TBitmap32::Clear(TColor32 color) { std::fill_n(FBits.get(), PixelCount(), color); }

void TBitmap32::FillRectS(const TRect& r, TColor32 c) {
  const TRect area = IntersectRect(r, BoundsRect());
  for (int y = area.Top; y < area.Bottom; ++y) std::fill_n(PixelPtr(area.Left, y), area.Width(), c);
}

void TBitmap32::FillRectTS(const TRect& r, TColor32 c) {
  const TRect area = IntersectRect(r, FClipRect);
  for (int y = area.Top; y < area.Bottom; ++y) {
    TColor32* p = PixelPtr(area.Left, y);
    for (int x = 0; x < area.Width(); ++x) p[x] = CombinePixel(FCombineMode, c, p[x], FMasterAlpha);
  }
}

void TBitmap32::SetClipRect(const TRect& r) { FClipRect = IntersectRect(r, BoundsRect()); }

void TBitmap32::Draw(int dstX, int dstY, const TBitmap32& src) {
  Draw(dstX, dstY, src.BoundsRect(), src);
}

void TBitmap32::Draw(int dstX, int dstY, const TRect& srcRect, const TBitmap32& src) {
  BlockTransfer(*this, dstX, dstY, FClipRect, src, srcRect, src.DrawMode());
}

void TBitmap32::Draw(const TRect& dstRect, const TRect& srcRect, const TBitmap32& src) {
  StretchTransfer(*this, dstRect, FClipRect, src, srcRect, src.Resampler(), src.DrawMode());
}

const TCustomResampler& TBitmap32::Resampler() const {
  static const TNearestResampler kNearestResampler;
  static const TCustomResampler& kNearest = kNearestResampler;
  return FResampler ? *FResampler : kNearest;
}

void TBitmap32::SetResampler(std::unique_ptr<TCustomResampler> r) { FResampler = std::move(r); }

}  // namespace platform
