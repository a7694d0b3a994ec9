// A frame's whole picture held through the process's resource cache.
#include "album/shapes/frame_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/resources/dtp_resource_thread.h"

namespace album {
namespace {

// Pictures of a size, each with pixels of its own, counting their decodes.
class TPictures {
 public:
  TPictures(int count, int width, int height) : FDecodes(count, 0) {
    for (int i = 0; i < count; ++i)
      FPictures.push_back(std::make_unique<TFramePicture>([this, i, width, height] {
        ++FDecodes[i];
        auto picture = std::make_unique<platform::TBitmap32>(width, height);
        for (int p = 0; p < width * height; p += 997) picture->Bits()[p] = 0xFF000000u + i * 7 + p;
        return picture;
      }));
  }
  TFramePicture& operator[](int i) { return *FPictures[i]; }
  int Decodes(int i) const { return FDecodes[i]; }

 private:
  std::vector<int> FDecodes;
  std::vector<std::unique_ptr<TFramePicture>> FPictures;
};

std::vector<uint32_t> PixelsOf(const platform::TBitmap32& picture) {
  return {picture.Bits(), picture.Bits() + picture.Width() * picture.Height()};
}

// The cache keeps the ten most recently used pictures, fewer when those before them hold more
// than 100 MiB; a picture it let go is decoded again, the same, when next asked for.
TEST(FramePicture, TheCacheKeepsTheRecentPicturesAndDecodesTheOthersAgainTheSame) {
  struct TCase {
    const char* Name;
    int Count, Width, Height;
    int Kept;  // the most recently used that stay decoded
  };
  const std::vector<TCase> cases = {
      {"twelve small pictures: ten stay", 12, 64, 64, 10},
      // 26 MiB each: 0, 26, 52 and 78 MiB before the first four, 104 MiB before the fifth.
      {"five of 26 MiB: four stay", 5, 2048, 3328, 4},
  };
  // The cache trims only a list of more than ten.
  TPictures idle(11, 1, 1);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPictures pictures(c.Count, c.Width, c.Height);
    const std::vector<uint32_t> first = PixelsOf(*pictures[0].Bitmap());
    for (int i = 1; i < c.Count; ++i) pictures[i].Bitmap();
    for (int i = 0; i < c.Count; ++i)
      EXPECT_EQ(pictures[i].Decoded() != nullptr, i >= c.Count - c.Kept) << "picture " << i;
    EXPECT_EQ(pictures[0].Width(), c.Width) << "its size is still known";

    ASSERT_NE(pictures[0].Bitmap(), nullptr);
    EXPECT_EQ(pictures.Decodes(0), 2);
    EXPECT_EQ(PixelsOf(*pictures[0].Decoded()), first);
    EXPECT_EQ(pictures.Decodes(c.Count - 1), 1);
  }
}

// A picture in use is not let go, however far back it is.
TEST(FramePicture, APictureInUseStaysDecoded) {
  TPictures pictures(12, 16, 16);
  pictures[0].BeginAccess();
  for (int i = 0; i < 12; ++i) pictures[i].Bitmap();
  pictures[0].EndAccess();
  EXPECT_NE(pictures[0].Decoded(), nullptr);
  engine::TrimResourceCache();
  EXPECT_EQ(pictures[0].Decoded(), nullptr);
  EXPECT_EQ(pictures.Decodes(0), 1);
}

}  // namespace
}  // namespace album
