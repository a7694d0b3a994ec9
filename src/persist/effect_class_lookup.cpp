/*
 * Resolves stored class names to effect classes and keeps the path of the placeholder picture.
 * Effects are looked up in the album's own registry, pre-effects in a fixed list built on first
 * use. The path is shared by the whole process and guarded by a mutex.
 */
#include "persist/effect_class_lookup.h"

#include <mutex>
#include <vector>

#include "album/document/album_error.h"
#include "album/effects/effect.h"
#include "persist/persist_error.h"

namespace persist {
namespace {

// Must be held for every read or write of placeholderPath.
std::mutex placeholderLock;
std::string placeholderPath = TEffectClassLookup::kPlaceholderImageName;

}  // namespace

const TEffectClass& TEffectClassLookup::EffectClassByName(const std::string& name) {
  try {
    return album::TEffect::ClassNameToClass(name);
  } catch (const album::EAlbumError& error) {
    // Callers of the persistence then have one error type to handle; the message is kept.
    throw EPersistError(error.what());
  }
}

const TEffectClass* TEffectClassLookup::PreEffectClassByName(const std::string& name) {
  // Pre-effects are stored by name only: the photo frame applies them itself.
  static const std::vector<TEffectClass> classes = [] {
    std::vector<TEffectClass> list;
    for (const char* className :
         {"TStretchHistogramEffect", "TBlurEffect", "TAutoContrastEffect", "TEmbossEffect"})
      list.push_back({className, 0, {}});
    return list;
  }();
  // The list never changes after it is built, so the returned pointer stays valid.
  for (const TEffectClass& entry : classes)
    if (entry.ClassName == name) return &entry;
  return nullptr;
}

std::string TEffectClassLookup::GetDefVoidImaPath() {
  std::lock_guard lock(placeholderLock);
  // The copy is made while the lock is held, so a later change cannot touch the caller's string.
  return placeholderPath;
}

void TEffectClassLookup::SetDefVoidImaPath(const std::string& path) {
  std::lock_guard lock(placeholderLock);
  placeholderPath = path;
}

}  // namespace persist
