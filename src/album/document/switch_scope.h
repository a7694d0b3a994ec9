#pragma once

#include <functional>
#include <utility>

namespace album {

// Sets a switch of the document for the length of a scope and puts its former value back, also
// when the work raises.
//
//   TSwitchScope rebuilding([&](bool v) { doc.SetPagesRebuilding(v); }, doc.PagesRebuilding(),
//   true);
class TSwitchScope {
 public:
  TSwitchScope(std::function<void(bool)> set, bool former, bool value)
      : FSet(std::move(set)), FFormer(former) {
    FSet(value);
  }
  ~TSwitchScope() { FSet(FFormer); }
  TSwitchScope(const TSwitchScope&) = delete;
  TSwitchScope& operator=(const TSwitchScope&) = delete;

 private:
  std::function<void(bool)> FSet;
  bool FFormer;
};

}  // namespace album
