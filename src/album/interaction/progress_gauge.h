#pragma once

namespace album {

// The editor's progress bar while the album's page count changes.
class IProgressGauge {
 public:
  virtual ~IProgressGauge() = default;
  virtual void StepBy(int delta) = 0;
};

}  // namespace album
