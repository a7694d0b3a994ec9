#include "persist/effect_class_lookup.h"

#include <array>
#include <mutex>

#include "persist/persist_error.h"

namespace persist {
namespace {

// In the order the album effect registry compares them.
constexpr std::array<TEffectClass, 21> kEffectClasses = {{
    {"TMskForma"},        {"TMskMarc"},    {"TStateIcon"},  {"TVoidIma"},
    {"TVirtualImage"},    {"TEffect"},     {"TRGB"},        {"TAutoContrast"},
    {"TSatBrillCont"},    {"TRedEye"},     {"TMarc"},       {"TAlphaMask"},
    {"TAlphaDoubleMask"}, {"TAlphaFrame"}, {"TBlur"},       {"TShadow"},
    {"TAlertEffect"},     {"TSepia"},      {"TBlackWhite"}, {"TGradientEffect"},
    {"TTextureEffect"},
}};

constexpr std::array<TEffectClass, 4> kPreEffectClasses = {
    {{"TStretchHistogramEffect"}, {"TBlurEffect"}, {"TAutoContrastEffect"}, {"TEmbossEffect"}}};

template <size_t N>
const TEffectClass* Find(const std::array<TEffectClass, N>& classes, const std::string& name) {
  for (const TEffectClass& entry : classes)
    if (name == entry.Name) return &entry;
  return nullptr;
}

std::mutex placeholderLock;
std::string placeholderPath = TEffectClassLookup::kPlaceholderImageName;

}  // namespace

const TEffectClass& TEffectClassLookup::EffectClassByName(const std::string& name) {
  if (const TEffectClass* found = Find(kEffectClasses, name)) return *found;
  throw EPersistError("EXCEPCIÓ a \"TEffect.ClassNameToClass\" la classe '" + name +
                      "' no és un derivat de TdtpEffect, o falta completar el mètode");
}

const TEffectClass* TEffectClassLookup::PreEffectClassByName(const std::string& name) {
  return Find(kPreEffectClasses, name);
}

std::string TEffectClassLookup::GetDefVoidImaPath() {
  std::lock_guard lock(placeholderLock);
  return placeholderPath;
}

void TEffectClassLookup::SetDefVoidImaPath(const std::string& path) {
  std::lock_guard lock(placeholderLock);
  placeholderPath = path;
}

}  // namespace persist
