#pragma once

#include <cstdint>
#include <string>

namespace editor {

// The shared progress window as the facade drives it; the program's is the skinned progress
// window, tests record the calls.
class IProgressView {
 public:
  virtual ~IProgressView() = default;
  virtual void SetTitle(const std::string& text) = 0;
  virtual void SetMin(int64_t value) = 0;
  virtual void SetMax(int64_t value) = 0;
  // The window shows position modulo the maximum when the maximum is above 0.
  virtual void SetPosition(int64_t value) = 0;
  virtual bool Visible() const = 0;
  virtual void Show() = 0;
  virtual void Refresh() = 0;
  virtual void Hide() = 0;
  // Lets pending window messages run, so that the window repaints during long work.
  virtual void ProcessMessages() = 0;
};

}  // namespace editor
