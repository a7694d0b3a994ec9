#include "platform/blend.h"

namespace platform {
namespace {

uint32_t EffectiveAlpha(TColor32 F, uint32_t M) {
  const uint32_t fa = AlphaComponent(F);
  return M >= 255 ? fa : Div255(fa * M);
}

uint32_t MixChannel(uint32_t f, uint32_t b, uint32_t a) { return Div255(f * a + b * (255 - a)); }

}  // namespace

TColor32 BlendRegEx(TColor32 F, TColor32 B, uint32_t M) {
  const uint32_t a = EffectiveAlpha(F, M);
  if (a == 0) return B;
  if (a == 255) return F | 0xFF000000u;
  const uint32_t ba = AlphaComponent(B);
  const uint32_t ra = ba + Div255((255 - ba) * a);
  return Color32(MixChannel(RedComponent(F), RedComponent(B), a),
                 MixChannel(GreenComponent(F), GreenComponent(B), a),
                 MixChannel(BlueComponent(F), BlueComponent(B), a), ra);
}

TColor32 MergeRegEx(TColor32 F, TColor32 B, uint32_t M) {
  const uint32_t a = EffectiveAlpha(F, M);
  if (a == 0) return B;
  if (a == 255) return F | 0xFF000000u;
  const uint32_t ba = AlphaComponent(B);
  if (ba == 0) return SetAlpha(F, a);
  if (ba == 255) return BlendRegEx(SetAlpha(F, a), B, 255);
  // Weights of F and B times 255; their sum is the result alpha times 255.
  const uint32_t wf = a * 255;
  const uint32_t wb = ba * (255 - a);
  const float rcp = 1.0f / static_cast<float>(wf + wb);
  auto channel = [&](uint32_t f, uint32_t b) {
    return static_cast<uint8_t>(static_cast<float>(f * wf + b * wb) * rcp + 0.5f);
  };
  return Color32(channel(RedComponent(F), RedComponent(B)), channel(GreenComponent(F), GreenComponent(B)),
                 channel(BlueComponent(F), BlueComponent(B)), Div255(wf + wb));
}

TColor32 CombineReg(TColor32 X, TColor32 Y, uint32_t W) {
  if (W >= 255) return X;
  if (W == 0) return Y;
  return Color32(MixChannel(RedComponent(X), RedComponent(Y), W),
                 MixChannel(GreenComponent(X), GreenComponent(Y), W),
                 MixChannel(BlueComponent(X), BlueComponent(Y), W),
                 MixChannel(AlphaComponent(X), AlphaComponent(Y), W));
}

void BlendLineEx(const TColor32* src, TColor32* dst, int count, uint32_t M) {
  for (int i = 0; i < count; ++i) dst[i] = BlendRegEx(src[i], dst[i], M);
}

void MergeLineEx(const TColor32* src, TColor32* dst, int count, uint32_t M) {
  for (int i = 0; i < count; ++i) dst[i] = MergeRegEx(src[i], dst[i], M);
}

}  // namespace platform
