#pragma once

#include <string>

#include "album/shapes/shared.h"

namespace album {

// The shared rows of the shapes that hold no picture file (the text kinds, the calendar): no
// file, never empty, nothing to clear or release, and the shadow and always-print switches.
class TFilelessShared : public IShared {
 public:
  bool GetShadowEnabled() const override { return FShadowEnabled; }
  void SetShadowEnabled(bool value) override { FShadowEnabled = value; }
  bool GetAlwaysPrint() const override { return FAlwaysPrint; }
  void SetAlwaysPrint(bool value) override { FAlwaysPrint = value; }
  std::string GetFileName() const override { return {}; }
  void SetFileName(const std::string&) override {}
  bool GetEmpty() const override { return false; }
  void SetEmpty(bool) override {}
  void ClearContent() override {}
  void ReleaseFile() override {}

 protected:
  bool FShadowEnabled = false;
  bool FAlwaysPrint = false;
};

}  // namespace album
