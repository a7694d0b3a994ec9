#include "platform/affine_transformation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "platform/blend_lanes.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"

namespace platform {

void TAffineTransformation::Apply(double a, double b, double c, double d, double e, double f) {
  // New map = (a b c d e f) after the current one.
  const TAffineTransformation old = *this;
  A = a * old.A + c * old.B;
  B = b * old.A + d * old.B;
  C = a * old.C + c * old.D;
  D = b * old.C + d * old.D;
  E = a * old.E + c * old.F + e;
  F = b * old.E + d * old.F + f;
}

void TAffineTransformation::Translate(double dx, double dy) { Apply(1, 0, 0, 1, dx, dy); }

void TAffineTransformation::Scale(double sx, double sy) { Apply(sx, 0, 0, sy, 0, 0); }

void TAffineTransformation::Rotate(double cx, double cy, double alpha) {
  const double r = alpha * std::numbers::pi / 180;
  const double cs = std::cos(r);
  const double sn = std::sin(r);
  Translate(-cx, -cy);
  Apply(cs, -sn, sn, cs, 0, 0);
  Translate(cx, cy);
}

TFloatPoint TAffineTransformation::Transform(TFloatPoint p) const {
  return {static_cast<float>(A * p.X + C * p.Y + E), static_cast<float>(B * p.X + D * p.Y + F)};
}

namespace {

struct TInverse {
  double A, B, C, D, E, F;
};

TInverse Invert(const TAffineTransformation& t) {
  const double det = t.A * t.D - t.B * t.C;
  if (det == 0 || !std::isfinite(det)) throw std::runtime_error("Singular transformation matrix");
  return {t.D / det,
          -t.B / det,
          -t.C / det,
          t.A / det,
          (t.C * t.F - t.D * t.E) / det,
          (t.B * t.E - t.A * t.F) / det};
}

}  // namespace

TFloatPoint TAffineTransformation::ReverseTransform(TFloatPoint p) const {
  const TInverse i = Invert(*this);
  return {static_cast<float>(i.A * p.X + i.C * p.Y + i.E),
          static_cast<float>(i.B * p.X + i.D * p.Y + i.F)};
}

TFloatRect TAffineTransformation::GetTransformedBounds() const {
  const TFloatPoint corners[4] = {
      Transform({FSrcRect.Left, FSrcRect.Top}), Transform({FSrcRect.Right, FSrcRect.Top}),
      Transform({FSrcRect.Left, FSrcRect.Bottom}), Transform({FSrcRect.Right, FSrcRect.Bottom})};
  TFloatRect r{corners[0].X, corners[0].Y, corners[0].X, corners[0].Y};
  for (const TFloatPoint& c : corners) {
    r.Left = std::min(r.Left, c.X);
    r.Top = std::min(r.Top, c.Y);
    r.Right = std::max(r.Right, c.X);
    r.Bottom = std::max(r.Bottom, c.Y);
  }
  return r;
}

namespace {

// Source positions in 32.32 fixed point: stepping along a row adds a constant delta, and the
// error over even a very long row stays far below a sampling step.
constexpr int kFixedShift = 32;
constexpr double kFixedOne = 4294967296.0;

int64_t ToFixed(double v) { return std::llround(v * kFixedOne); }

// How target pixels map back into the source: pixel centres, tested against SrcRect.
struct TBackMap {
  TInverse Inv;
  TFloatRect Src;

  double U(int x, int y) const { return Inv.A * (x + 0.5) + Inv.C * (y + 0.5) + Inv.E; }
  double V(int x, int y) const { return Inv.B * (x + 0.5) + Inv.D * (y + 0.5) + Inv.F; }
  bool Inside(int x, int y) const {
    const double u = U(x, y);
    const double v = V(x, y);
    return u >= Src.Left && u < Src.Right && v >= Src.Top && v < Src.Bottom;
  }
  bool IsIntegerTranslation() const {
    return Inv.A == 1 && Inv.B == 0 && Inv.C == 0 && Inv.D == 1 && std::floor(Inv.E) == Inv.E &&
           std::floor(Inv.F) == Inv.F;
  }
};

// Narrows [lo, hi) to the x where lo0 <= k * (x + 0.5) + c < hi0 holds (approximately).
void NarrowAxis(double k, double c, double lo0, double hi0, double& lo, double& hi) {
  if (k == 0) {
    if (!(c >= lo0 && c < hi0)) hi = lo;
    return;
  }
  double a = (lo0 - c) / k - 0.5;
  double b = (hi0 - c) / k - 0.5;
  if (k < 0) std::swap(a, b);
  lo = std::max(lo, a);
  hi = std::min(hi, b);
}

// The first column in [from, to) of row y whose centre maps inside, or to.
int FirstInside(const TBackMap& m, int y, int from, int to) {
  while (from < to && !m.Inside(from, y)) ++from;
  return from;
}

// Whether the per-row estimate along one axis is good to a small fraction of a pixel.
bool Reliable(double k) { return k == 0 || std::abs(k) >= 1e-6; }

// The target columns [first, last) of row y inside area whose centres map inside SrcRect. The
// estimate from the inverse map only says where to look: the span is settled by the exact
// per-pixel test, so the pixels written are the same as testing each one.
bool RowSpan(const TBackMap& m, const TRect& area, int y, int& first, int& last) {
  double lo = area.Left - 1.0;
  double hi = area.Right + 1.0;
  const double cy = y + 0.5;
  NarrowAxis(m.Inv.A, m.Inv.C * cy + m.Inv.E, m.Src.Left, m.Src.Right, lo, hi);
  NarrowAxis(m.Inv.B, m.Inv.D * cy + m.Inv.F, m.Src.Top, m.Src.Bottom, lo, hi);
  if (Reliable(m.Inv.A) && Reliable(m.Inv.B) && !(hi > lo - 2)) return false;
  auto column = [&](double v) {
    if (std::isnan(v)) return area.Left;
    return static_cast<int>(std::clamp(v, double(area.Left), double(area.Right)));
  };
  const int start = column(std::floor(lo) - 1);
  first = FirstInside(m, y, start, area.Right);
  if (first == area.Right) {
    first = FirstInside(m, y, area.Left, start);
    if (first == start) return false;
  }
  while (first > area.Left && m.Inside(first - 1, y)) --first;
  last = std::max(first + 1, column(std::ceil(hi)));
  if (m.Inside(last - 1, y)) {
    while (last < area.Right && m.Inside(last, y)) ++last;
  } else {
    while (!m.Inside(last - 1, y)) --last;
  }
  return true;
}

// A fully transparent sample carries no colour.
TColor32 ClearTransparent(TColor32 c) { return AlphaComponent(c) == 0 ? 0 : c; }

// Integer translation: every centre falls on a source pixel, so each sample is that pixel.
void CopyRow(const TBitmap32& src, int sx, int sy, int count, TColor32* out) {
  const bool inside = sy >= 0 && sy < src.Height() && sx >= 0 && sx + count <= src.Width();
  if (inside) {
    const TColor32* s = src.PixelPtr(sx, sy);
    for (int i = 0; i < count; ++i) out[i] = ClearTransparent(s[i]);
  } else {
    for (int i = 0; i < count; ++i) out[i] = ClearTransparent(src.PixelS(sx + i, sy));
  }
}

// Sample positions carry fractions of 16 bits. The four bilinear weights of fractions of n bits
// sum to 2^(2n).
constexpr int kFractionBits = 16;
constexpr uint64_t kHalfOf(int weightShift) { return uint64_t{1} << (weightShift - 1); }

struct TQuadWeights {
  uint64_t W00, W10, W01, W11;
};

TQuadWeights QuadWeights(uint64_t fx, uint64_t fy, int bits) {
  const uint64_t one = uint64_t{1} << bits;
  return {(one - fx) * (one - fy), fx * (one - fy), (one - fx) * fy, fx * fy};
}

uint64_t Channel(TColor32 c, int shift) { return (c >> shift) & 0xFF; }

// Blue and red, or green and alpha, in the two 32-bit halves of a word.
uint64_t SpreadLow(TColor32 c) { return (c & 0xFF) | (uint64_t{c & 0xFF0000} << 16); }
uint64_t SpreadHigh(TColor32 c) { return ((c >> 8) & 0xFF) | (uint64_t{c >> 24} << 32); }

// Equal alphas cancel out of the alpha weighting: a plain weighted sum, two channels at a time.
// Fractions of 12 bits keep a channel times its weights, summed, within 32 bits.
inline TColor32 BlendEqualAlpha(TColor32 c00, TColor32 c10, TColor32 c01, TColor32 c11, uint64_t fx,
                                uint64_t fy) {
  constexpr int kBits = 12;
  constexpr int kShift = 2 * kBits;
  constexpr int kDrop = kFractionBits - kBits;
  constexpr uint64_t kRound = uint64_t{1} << (kDrop - 1);
  const TQuadWeights w = QuadWeights((fx + kRound) >> kDrop, (fy + kRound) >> kDrop, kBits);
  constexpr uint64_t kHalves = kHalfOf(kShift) | (kHalfOf(kShift) << 32);
  const uint64_t low = kHalves + SpreadLow(c00) * w.W00 + SpreadLow(c10) * w.W10 +
                       SpreadLow(c01) * w.W01 + SpreadLow(c11) * w.W11;
  const uint64_t high = kHalves + SpreadHigh(c00) * w.W00 + SpreadHigh(c10) * w.W10 +
                        SpreadHigh(c01) * w.W01 + SpreadHigh(c11) * w.W11;
  const auto lane = [](uint64_t v, int half) {
    return static_cast<TColor32>((v >> (32 * half + kShift)) & 0xFF);
  };
  return lane(low, 0) | (lane(high, 0) << 8) | (lane(low, 1) << 16) | (lane(high, 1) << 24);
}

// Each colour counts by its alpha too; nearly transparent results become clear.
[[gnu::noinline]] TColor32 BlendMixedAlpha(TColor32 c00, TColor32 c10, TColor32 c01, TColor32 c11,
                                           uint64_t fx, uint64_t fy) {
  constexpr int kShift = 2 * kFractionBits;
  const TQuadWeights q = QuadWeights(fx, fy, kFractionBits);
  const TColor32 c[4] = {c00, c10, c01, c11};
  const uint64_t w[4] = {q.W00, q.W10, q.W01, q.W11};
  uint64_t wa[4];
  uint64_t alphaSum = 0;
  for (int i = 0; i < 4; ++i) {
    wa[i] = w[i] * Channel(c[i], 24);
    alphaSum += wa[i];
  }
  if (alphaSum <= kHalfOf(kShift)) return 0;
  TColor32 out =
      static_cast<TColor32>(std::min<uint64_t>((alphaSum + kHalfOf(kShift)) >> kShift, 255)) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    uint64_t sum = alphaSum / 2;
    for (int i = 0; i < 4; ++i) sum += wa[i] * Channel(c[i], shift);
    out |= static_cast<TColor32>(std::min<uint64_t>(sum / alphaSum, 255)) << shift;
  }
  return out;
}

// The bilinear blend of four neighbours (top-left, top-right, bottom-left, bottom-right) at
// fractions fx, fy of kFractionBits, as BilinearSample computes it.
inline TColor32 BlendFour(TColor32 c00, TColor32 c10, TColor32 c01, TColor32 c11, uint64_t fx,
                          uint64_t fy) {
  // Inside a uniform area every blend gives the colour itself.
  if (c00 == c10 && c00 == c01 && c00 == c11) return ClearTransparent(c00);
  const TColor32 a = c00 & 0xFF000000u;
  if (a != 0 && (c10 & 0xFF000000u) == a && (c01 & 0xFF000000u) == a && (c11 & 0xFF000000u) == a)
    return BlendEqualAlpha(c00, c10, c01, c11, fx, fy);
  return BlendMixedAlpha(c00, c10, c01, c11, fx, fy);
}

// A sample whose neighbours reach outside src: those count as its OuterColor.
[[gnu::noinline]] TColor32 EdgeSample(const TBitmap32& src, int64_t x0, int64_t y0, uint64_t fx,
                                      uint64_t fy) {
  const int x = static_cast<int>(std::clamp<int64_t>(x0, -2, int64_t{src.Width()} + 1));
  const int y = static_cast<int>(std::clamp<int64_t>(y0, -2, int64_t{src.Height()} + 1));
  return BlendFour(src.PixelS(x, y), src.PixelS(x + 1, y), src.PixelS(x, y + 1),
                   src.PixelS(x + 1, y + 1), fx, fy);
}

// Sample positions along a row: the source position starts at (u, v) (pixel centres at integers,
// 32.32 fixed point) and moves by (du, dv) per target pixel; each sample has its top-left
// neighbour and fractions of kFractionBits.
struct TRowWalk {
  // Rounds to the fraction bits sampled.
  static constexpr int kDropBits = kFixedShift - kFractionBits;
  static constexpr uint64_t kFractionMask = (uint64_t{1} << kFractionBits) - 1;

  int64_t U, V, DU, DV;
  TRowWalk(int64_t u, int64_t v, int64_t du, int64_t dv)
      : U(u + (int64_t{1} << (kDropBits - 1))),
        V(v + (int64_t{1} << (kDropBits - 1))),
        DU(du),
        DV(dv) {}
  int64_t X0() const { return U >> kFixedShift; }
  int64_t Y0() const { return V >> kFixedShift; }
  uint64_t Fx() const { return static_cast<uint64_t>(U >> kDropBits) & kFractionMask; }
  uint64_t Fy() const { return static_cast<uint64_t>(V >> kDropBits) & kFractionMask; }
  void Next() {
    U += DU;
    V += DV;
  }
};

// Where a sample's four neighbours all lie inside the source (locals, not members: stores to the
// output could otherwise alias the bitmap's size fields).
struct TInterior {
  const TColor32* Bits;
  int64_t Width;
  uint64_t XLimit, YLimit;
  explicit TInterior(const TBitmap32& src)
      : Bits(src.Bits()),
        Width(src.Width()),
        XLimit(static_cast<uint64_t>(std::max(src.Width() - 1, 0))),
        YLimit(static_cast<uint64_t>(std::max(src.Height() - 1, 0))) {}
  const TColor32* At(int64_t x0, int64_t y0) const {
    if (static_cast<uint64_t>(x0) >= XLimit || static_cast<uint64_t>(y0) >= YLimit) return nullptr;
    return Bits + y0 * Width + x0;
  }
};

// Bilinear samples along a row into out. Out of line, as are the rare paths it calls, so the
// loop keeps its values in registers.
[[gnu::noinline]] void BilinearRow(const TBitmap32& src, TRowWalk walk, int count, TColor32* out) {
  const TInterior interior(src);
  for (int i = 0; i < count; ++i, walk.Next()) {
    const int64_t w = interior.Width;
    if (const TColor32* p = interior.At(walk.X0(), walk.Y0()))
      out[i] = BlendFour(p[0], p[1], p[w], p[w + 1], walk.Fx(), walk.Fy());
    else
      out[i] = EdgeSample(src, walk.X0(), walk.Y0(), walk.Fx(), walk.Fy());
  }
}

// Bilinear samples blended onto a row in chunks, resampling and blending fused: a scalar pass
// fetches each sample's neighbours and settles the rare samples outside the equal-alpha case,
// then one branch-free pass over the chunk, which the compiler vectorises, weights the
// neighbours and blends each sample onto its target pixel, with the formulas of BlendEqualAlpha
// and of the row blends (32-bit lanes give BlendEqualAlpha's 64-bit sums exactly: a channel's
// weighted sum stays below 2^32).
constexpr int kChunk = 64;

struct TSampleChunk {
  TColor32 C00[kChunk], C10[kChunk], C01[kChunk], C11[kChunk];
  uint32_t Fx[kChunk], Fy[kChunk];  // fractions of kEqualAlphaBits
  uint32_t Weighted[kChunk];        // all ones: weigh the neighbours; else Settled is the sample
  TColor32 Settled[kChunk];
};

constexpr int kEqualAlphaBits = 12;

uint32_t EqualAlphaFraction(uint64_t f) {
  constexpr int kDrop = kFractionBits - kEqualAlphaBits;
  return static_cast<uint32_t>((f + (uint64_t{1} << (kDrop - 1))) >> kDrop);
}

// Fills entries [0, count) of the chunk for the samples along the walk.
void FetchChunk(const TBitmap32& src, TRowWalk& walk, int count, TSampleChunk& k) {
  const TInterior interior(src);
  for (int i = 0; i < count; ++i, walk.Next()) {
    const int64_t w = interior.Width;
    const TColor32* p = interior.At(walk.X0(), walk.Y0());
    TColor32 settled = 0;
    bool weighted = false;
    if (p == nullptr) {
      settled = EdgeSample(src, walk.X0(), walk.Y0(), walk.Fx(), walk.Fy());
    } else {
      const TColor32 c00 = p[0], c10 = p[1], c01 = p[w], c11 = p[w + 1];
      const TColor32 a = c00 & 0xFF000000u;
      if (c00 == c10 && c00 == c01 && c00 == c11)
        settled = ClearTransparent(c00);
      else if (a != 0 && (c10 & 0xFF000000u) == a && (c01 & 0xFF000000u) == a &&
               (c11 & 0xFF000000u) == a)
        weighted = true;
      else
        settled = BlendMixedAlpha(c00, c10, c01, c11, walk.Fx(), walk.Fy());
      if (weighted) {
        k.C00[i] = c00;
        k.C10[i] = c10;
        k.C01[i] = c01;
        k.C11[i] = c11;
        k.Fx[i] = EqualAlphaFraction(walk.Fx());
        k.Fy[i] = EqualAlphaFraction(walk.Fy());
      }
    }
    if (!weighted) k.C00[i] = k.C10[i] = k.C01[i] = k.C11[i] = k.Fx[i] = k.Fy[i] = 0;
    k.Weighted[i] = weighted ? ~0u : 0u;
    k.Settled[i] = settled;
  }
}

[[gnu::always_inline]] inline TColor32 WeighEqualAlpha(const TSampleChunk& k, int i) {
  constexpr uint32_t kOne = 1u << kEqualAlphaBits;
  constexpr int kShift = 2 * kEqualAlphaBits;
  const uint32_t fx = k.Fx[i], fy = k.Fy[i];
  const uint32_t w00 = (kOne - fx) * (kOne - fy), w10 = fx * (kOne - fy), w01 = (kOne - fx) * fy,
                 w11 = fx * fy;
  TColor32 out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t sum = (1u << (kShift - 1)) + ((k.C00[i] >> shift) & 0xFF) * w00 +
                         ((k.C10[i] >> shift) & 0xFF) * w10 + ((k.C01[i] >> shift) & 0xFF) * w01 +
                         ((k.C11[i] >> shift) & 0xFF) * w11;
    out |= ((sum >> kShift) & 0xFF) << shift;
  }
  return out;
}

// What the fused pass does with each sample: copies it (dmOpaque), blends or merges it.
enum class TChunkMode { Copy, Blend, Merge };

template <TChunkMode kMode>
[[gnu::always_inline]] inline void BlendChunkBody(const TSampleChunk& k, int count, TColor32* dst,
                                                  uint32_t master) {
  for (int i = 0; i < count; ++i) {
    const TColor32 sample =
        (WeighEqualAlpha(k, i) & k.Weighted[i]) | (k.Settled[i] & ~k.Weighted[i]);
    if constexpr (kMode == TChunkMode::Copy)
      dst[i] = sample;
    else if constexpr (kMode == TChunkMode::Merge)
      dst[i] = lanes::MergeLane(sample, dst[i], master);
    else
      dst[i] = lanes::BlendLane(sample, dst[i], master);
  }
}

using TBlendChunk = void (*)(const TSampleChunk&, int, TColor32*, uint32_t);

template <TChunkMode kMode>
void BlendChunkBaseline(const TSampleChunk& k, int count, TColor32* dst, uint32_t master) {
  BlendChunkBody<kMode>(k, count, dst, master);
}

template <TChunkMode kMode>
[[gnu::target("avx2")]] void BlendChunkAvx2(const TSampleChunk& k, int count, TColor32* dst,
                                            uint32_t master) {
  BlendChunkBody<kMode>(k, count, dst, master);
}

template <TChunkMode kMode>
TBlendChunk ChunkBlenderOf(TVectorUnit unit) {
  return unit == TVectorUnit::Avx2 ? BlendChunkAvx2<kMode> : BlendChunkBaseline<kMode>;
}

TBlendChunk ChunkBlender(TVectorUnit unit, TDrawMode mode, TCombineMode combine) {
  if (mode == dmOpaque) return ChunkBlenderOf<TChunkMode::Copy>(unit);
  if (combine == cmMerge) return ChunkBlenderOf<TChunkMode::Merge>(unit);
  return ChunkBlenderOf<TChunkMode::Blend>(unit);
}

void BilinearBlendRow(const TBitmap32& src, TRowWalk walk, int count, TColor32* dst,
                      TBlendChunk blend) {
  TSampleChunk chunk;
  for (int done = 0; done < count; done += kChunk) {
    const int n = std::min(kChunk, count - done);
    FetchChunk(src, walk, n, chunk);
    blend(chunk, n, dst + done, src.MasterAlpha());
  }
}

TRowWalk Walk(const TBackMap& m, int first, int y) {
  return {ToFixed(m.U(first, y) - 0.5), ToFixed(m.V(first, y) - 0.5), ToFixed(m.Inv.A),
          ToFixed(m.Inv.B)};
}

// Whether rows are sampled and drawn in one pass: the linear resampler copying, blending or
// merging.
bool Fused(const TBitmap32& src, const TBackMap& m, TDrawMode mode) {
  return (mode == dmBlend || mode == dmOpaque) && !m.IsIntegerTranslation() &&
         dynamic_cast<const TLinearResampler*>(&src.Resampler()) != nullptr;
}

// Samples the row span [first, first + count) of target row y into out.
void SampleRow(const TBitmap32& src, const TBackMap& m, int first, int y, int count,
               TColor32* out) {
  const TCustomResampler& resampler = src.Resampler();
  if (dynamic_cast<const TLinearResampler*>(&resampler) == nullptr) {
    for (int i = 0; i < count; ++i)
      out[i] = resampler.GetSampleFloat(src, static_cast<float>(m.U(first + i, y) - 0.5),
                                        static_cast<float>(m.V(first + i, y) - 0.5));
  } else if (m.IsIntegerTranslation()) {
    CopyRow(src, static_cast<int>(m.U(first, y) - 0.5), static_cast<int>(m.V(first, y) - 0.5),
            count, out);
  } else {
    BilinearRow(src, Walk(m, first, y), count, out);
  }
}

}  // namespace

bool CpuHas(TVectorUnit unit) {
  return unit == TVectorUnit::Baseline || __builtin_cpu_supports("avx2");
}

void Transform(TBitmap32& dst, const TBitmap32& src, const TAffineTransformation& t) {
  Transform(dst, src, t, src.DrawMode());
}

void Transform(TBitmap32& dst, const TBitmap32& src, const TAffineTransformation& t,
               TDrawMode mode) {
  static const TVectorUnit best =
      CpuHas(TVectorUnit::Avx2) ? TVectorUnit::Avx2 : TVectorUnit::Baseline;
  Transform(dst, src, t, mode, best);
}

void Transform(TBitmap32& dst, const TBitmap32& src, const TAffineTransformation& t, TDrawMode mode,
               TVectorUnit unit) {
  const TFloatRect bounds = t.GetTransformedBounds();
  const TRect outer{
      static_cast<int>(std::floor(bounds.Left)), static_cast<int>(std::floor(bounds.Top)),
      static_cast<int>(std::ceil(bounds.Right)), static_cast<int>(std::ceil(bounds.Bottom))};
  const TRect area = IntersectRect(outer, dst.ClipRect());
  if (area.IsEmpty()) return;
  const TBackMap map{Invert(t), t.SrcRect()};
  if (Fused(src, map, mode)) {
    const TBlendChunk blend = ChunkBlender(unit, mode, src.CombineMode());
    for (int y = area.Top; y < area.Bottom; ++y) {
      int first = 0;
      int last = 0;
      if (RowSpan(map, area, y, first, last))
        BilinearBlendRow(src, Walk(map, first, y), last - first, dst.PixelPtr(first, y), blend);
    }
    return;
  }
  const TRowCombiner combine = MakeRowCombiner(src, mode, {});
  std::vector<TColor32> run(static_cast<size_t>(area.Width()));
  for (int y = area.Top; y < area.Bottom; ++y) {
    int first = 0;
    int last = 0;
    if (!RowSpan(map, area, y, first, last)) continue;
    SampleRow(src, map, first, y, last - first, run.data());
    combine(run.data(), dst.PixelPtr(first, y), last - first);
  }
}

}  // namespace platform
