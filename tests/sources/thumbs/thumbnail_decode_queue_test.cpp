/*
 * Steps by hand through the path of a thumbnail's picture: Want lists the viewers, the pool's
 * single worker decodes their files, and each result waits in the test's dispatcher until the test
 * thread, playing the main thread, runs its calls. Waiting for the pool and then pumping the
 * dispatcher are separate steps, so a test can stop in between and free a viewer, change its file
 * or ask for it again. NeedsDecode tells whether a picture has been handed over.
 */
#include "sources/thumbs/thumbnail_decode_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "platform/queued_dispatcher.h"
#include "sources/picker/but_ima_sel_carpeta.h"
#include "sources/sources_test_support.h"
#include "sources/thumbs/thumbnail_viewer.h"
#include "support/temp_dir.h"

namespace sources {
namespace {

using namespace std::chrono_literals;

constexpr platform::TColor32 kRed = 0xFFE00000;
constexpr platform::TColor32 kGreen = 0xFF00E000;

class ThumbnailDecodeQueueTest : public ::testing::Test {
 protected:
  // The viewer has a file assigned but is never painted here, so it still needs its decode when
  // the queue gets it.
  std::unique_ptr<TThumbnailViewer> Viewer(const std::string& name,
                                           platform::TColor32 colour = kRed) {
    const auto file = dir_ / name;
    WritePicture(file, 400, 300, colour);
    auto viewer = std::make_unique<TThumbnailViewer>(TViewerOptions{});
    viewer->AssignFile(file.string());
    return viewer;
  }
  // Holds the pool's one worker until Release, so that what is asked meanwhile waits.
  void HoldTheWorker() {
    // A promise gives out its future once and takes one value, so a test can hold and release the
    // worker a single time.
    pool_.Post([held = released_.get_future().share()](unsigned) { held.wait(); });
  }
  void Release() { released_.set_value(); }
  // Runs the waiting calls on the calling thread; the ten seconds keep a picture that never comes
  // from hanging the test.
  bool PumpUntil(const std::function<bool()>& done) { return dispatcher_.ProcessUntil(done, 10s); }
  // The picture's middle is mostly green (JPEG shifts the exact value).
  static bool IsGreen(const TThumbnailViewer& viewer) {
    const platform::TBitmap32* picture = viewer.GetDecodedImage();
    if (picture == nullptr) return false;
    const platform::TColor32 middle = picture->Pixel(picture->Width() / 2, picture->Height() / 2);
    // Green is bits 8 to 15 and red bits 16 to 23. kGreen has 0xE0 and 0x00 there and passes; kRed
    // has them the other way round and fails.
    return ((middle >> 8) & 0xFF) > 0xC0 && ((middle >> 16) & 0xFF) < 0x40;
  }

  testsupport::TempDir dir_;
  platform::TQueuedDispatcher dispatcher_;
  platform::TScopedDispatcher scoped_{dispatcher_};
  foundation::TWorkerPool pool_{1};
  // Declared after the pool and so destroyed before it: if a test stops before Release, the broken
  // promise still wakes the held worker.
  std::promise<void> released_;
};

TEST_F(ThumbnailDecodeQueueTest, PicturesOfTheWantedViewersArriveOnTheMainThread) {
  auto a = Viewer("a.jpg");
  auto b = Viewer("b.jpg");
  auto c = Viewer("c.jpg");
  TThumbnailDecodeQueue queue(pool_);
  queue.Want({c.get(), a.get()});
  pool_.Wait();
  EXPECT_TRUE(a->NeedsDecode()) << "handed over only when the main thread runs its calls";
  ASSERT_TRUE(PumpUntil([&] { return !a->NeedsDecode() && !c->NeedsDecode(); }));
  EXPECT_EQ(a->SourceWidth(), 400);
  // The longer side is brought to 200, so 400 x 300 becomes 200 x 150, while SourceWidth keeps the
  // file's own width.
  EXPECT_EQ(a->GetDecodedImage()->Width(), 200);
  EXPECT_TRUE(b->NeedsDecode()) << "not wanted";
  EXPECT_EQ(a->Ticket(), nullptr);
}

TEST_F(ThumbnailDecodeQueueTest, AViewerNoLongerWantedBeforeItsDecodeBeganIsNotDecoded) {
  auto a = Viewer("a.jpg");
  auto b = Viewer("b.jpg");
  TThumbnailDecodeQueue queue(pool_);
  // Held before either call to Want, so neither decode can begin before the second list replaces
  // the first.
  HoldTheWorker();
  queue.Want({a.get(), b.get()});
  queue.Want({b.get()});  // a scrolled away
  Release();
  ASSERT_TRUE(PumpUntil([&] { return !b->NeedsDecode(); }));
  // A late picture of a would arrive through the pool and then the dispatcher, so both are emptied
  // before a is checked.
  pool_.Wait();
  dispatcher_.ProcessPending();
  EXPECT_TRUE(a->NeedsDecode());
  queue.Want({a.get()});  // and back
  EXPECT_TRUE(PumpUntil([&] { return !a->NeedsDecode(); }));
}

TEST_F(ThumbnailDecodeQueueTest, AViewerFreedOrShowingAnotherFileDropsThePictureOfTheOldOne) {
  auto gone = Viewer("gone.jpg");
  auto changed = Viewer("old.jpg", kRed);
  TThumbnailDecodeQueue queue(pool_);
  queue.Want({gone.get(), changed.get()});
  pool_.Wait();  // both pictures wait for the main thread
  gone.reset();
  WritePicture(dir_ / "new.jpg", 400, 300, kGreen);
  changed->AssignFile((dir_ / "new.jpg").string());
  // Both calls still run, although one viewer is gone and the other shows a new file; each has to
  // find that out itself and drop its picture.
  EXPECT_EQ(dispatcher_.ProcessPending(), 2);
  EXPECT_TRUE(changed->NeedsDecode()) << "the old file's picture was dropped";
  queue.Want({changed.get()});
  ASSERT_TRUE(PumpUntil([&] { return !changed->NeedsDecode(); }));
  EXPECT_TRUE(IsGreen(*changed));
}

TEST_F(ThumbnailDecodeQueueTest, AViewerAskedForAgainWhileDecodingIsDecodedOnce) {
  auto a = Viewer("a.jpg");
  TThumbnailDecodeQueue queue(pool_);
  queue.Want({a.get()});
  pool_.Wait();
  queue.Want({a.get()});  // a paint before the picture arrived
  pool_.Wait();
  // One waiting call means that the second Want started no second decode, though the first picture
  // had not been handed over yet.
  EXPECT_EQ(dispatcher_.ProcessPending(), 1);
  EXPECT_FALSE(a->NeedsDecode());
}

TEST_F(ThumbnailDecodeQueueTest, GoingDropsWhatHasNotBegunAndWaitsForTheRunningDecode) {
  std::vector<std::unique_ptr<TThumbnailViewer>> viewers;
  std::vector<TThumbnailViewer*> wanted;
  for (int i = 0; i < 6; ++i) {
    viewers.push_back(Viewer(std::to_string(i) + ".jpg"));
    wanted.push_back(viewers.back().get());
  }
  {
    TThumbnailDecodeQueue queue(pool_);
    queue.Want(wanted);
  }
  // With one worker at most one of the six decodes can be running as the queue goes. None may have
  // started yet, hence "at most one" and not an exact count.
  pool_.Wait();
  EXPECT_LE(dispatcher_.ProcessPending(), 1) << "the decode running when the queue went, if any";
  viewers.clear();
}

// A folder picker's tile is served as a viewer is: its own decode on the worker, the picture on
// the main thread, and the tile told to paint again; a file that is no picture comes as a white
// square.
TEST_F(ThumbnailDecodeQueueTest, AFolderPickersTilesGetTheirPicturesTheSameWay) {
  WritePicture(dir_ / "foto.jpg", 400, 300, kGreen);
  testsupport::WriteFileBytes(dir_ / "nota.jpg", "no es una foto");
  TButImaSelCarpeta photo((dir_ / "foto.jpg").string());
  TButImaSelCarpeta note((dir_ / "nota.jpg").string());
  int repaints = 0;
  // Both tiles add to the same count, so it reaches 2 when the photo and the unreadable note have
  // both been served.
  photo.OnDecoded = note.OnDecoded = [&] { ++repaints; };
  const platform::TPoint middle{TButImaSelCarpeta::kBoxWidth / 2,
                                TButImaSelCarpeta::kBoxHeight / 2};
  EXPECT_EQ(photo.PaintDecoded().Pixel(middle.X, middle.Y), TButImaSelCarpeta::kTileColour)
      << "framed and empty until the picture comes";
  EXPECT_EQ(photo.PaintDecoded().Pixel(0, 0), platform::clBlack32);
  TThumbnailDecodeQueue queue(pool_);
  queue.Want({&photo, &note});
  pool_.Wait();
  EXPECT_EQ(repaints, 0) << "handed over only when the main thread runs its calls";
  // A failed decode also ends the need for one; otherwise the note would be asked for again at
  // every paint.
  ASSERT_TRUE(PumpUntil([&] { return !photo.NeedsDecode() && !note.NeedsDecode(); }));
  EXPECT_EQ(repaints, 2);
  const platform::TColor32 shown = photo.PaintDecoded().Pixel(middle.X, middle.Y);
  EXPECT_GT((shown >> 8) & 0xFF, 0xC0u);
  EXPECT_LT((shown >> 16) & 0xFF, 0x40u);
  EXPECT_FALSE(photo.Failed());
  EXPECT_TRUE(note.Failed());
  EXPECT_EQ(note.PaintDecoded().Pixel(middle.X, middle.Y), platform::clWhite32);
}

}  // namespace
}  // namespace sources
