#pragma once

namespace editor {

// The low-resolution alert's "shown" flag: set while and after the alert was last shown, until
// somebody clears it. The framing repeat clears it before each step and stops when it is set.
class ILowResolutionAlert {
 public:
  virtual ~ILowResolutionAlert() = default;
  virtual bool Shown() const = 0;
  virtual void SetShown(bool shown) = 0;
};

}  // namespace editor
