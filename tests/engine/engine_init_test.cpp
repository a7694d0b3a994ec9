/*
 * Checks that InitEngine fills the shape, resource and raster registries, and that a second call
 * leaves the number of raster formats unchanged.
 */
#include "engine/engine_init.h"

#include <gtest/gtest.h>

#include "engine/effects/effect_class_registry.h"
#include "engine/raster/raster_registry.h"
#include "engine/resources/resource_class_registry.h"
#include "engine/shapes/shape_class_registry.h"

namespace engine {
namespace {

TEST(InitEngine, FillsEveryRegistryOnce) {
  InitEngine();
  // Taken between the two calls, so formats registered twice would show up as a larger count.
  const size_t formats = RasterFormats().size();
  InitEngine();
  EXPECT_EQ(RasterFormats().size(), formats);
  EXPECT_EQ(FindShapeClass("TdtpGroupShape").ClassName, "TdtpGroupShape");
  EXPECT_EQ(FindShapeClass("TdtpEffectShape").ClassName, "TdtpEffectShape");
  ASSERT_NE(FindResourceClass("TdtpBitmapResource"), nullptr);
  EXPECT_NE(RasterClassForFile("photo.JPG"), nullptr);
  EXPECT_NE(RasterClassForFile("page.hck"), nullptr);
}

}  // namespace
}  // namespace engine
