#pragma once

namespace engine {

// Size limits in millimetres; 0 means no limit.
struct TFloatSizeConstraint {
  float MinHeight = 0;
  float MinWidth = 0;
  float MaxHeight = 0;
  float MaxWidth = 0;
};

}  // namespace engine
