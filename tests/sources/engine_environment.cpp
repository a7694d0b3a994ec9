#include <gtest/gtest.h>

#include "engine/engine_init.h"

namespace sources {
namespace {

// The raster readers come from the engine's registries, as in the program.
class TEngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { engine::InitEngine(); }
};

::testing::Environment* const kEngine = ::testing::AddGlobalTestEnvironment(new TEngineEnvironment);

}  // namespace
}  // namespace sources
