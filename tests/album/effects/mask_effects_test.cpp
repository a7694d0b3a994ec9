// The shape mask, frame overlay, placeholder, alpha mask and alpha frame on photo frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "album/document/album_error.h"
#include "album/effects/alert_overlays.h"
#include "album/effects/alpha_double_mask.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/effect_editor_context.h"
#include "album/effects/msk_forma.h"
#include "album/effects/msk_marc.h"
#include "album/effects/void_ima.h"
#include "effect_frame_test_support.h"
#include "foundation/images/photo_store.h"
#include "packages/template_package.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/mng_bytes.h"

namespace album {
namespace {

namespace fs = std::filesystem;
using platform::TColor32;

// The photo is mid grey so that it cannot be confused with the black and white halves of the
// masks.
constexpr TColor32 kPhoto = 0xFF808080, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

// Left half a, right half b.
platform::TBitmap32 Halves(int width, int height, TColor32 a, TColor32 b) {
  platform::TBitmap32 picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, x < width / 2 ? a : b);
  return picture;
}

// Encodes in memory, for the layers of an MNG and for the picture that the project store hands
// out.
std::vector<uint8_t> PngBytes(const platform::TBitmap32& picture) {
  platform::TMemoryStream stream;
  engine::SaveBitmap32ToPngStream(picture, stream, true, 1);
  return stream.Bytes();
}

class MaskEffects : public albumtest::EffectFrameTest {
 protected:
  // Points the installation's masks and frames into the test's temporary folder, so no test
  // depends on installed files.
  MaskEffects() { packages::TNVT::SetResourcesDir(dir_ / "resources"); }
  ~MaskEffects() override { TAlertOverlays::Release(); }

  fs::path Save(const fs::path& folder, const std::string& name,
                const platform::TBitmap32& picture) {
    fs::create_directories(folder);
    engine::SaveBitmap32ToPngFile(picture, folder / name, true, 1);
    return folder / name;
  }
  // A two-picture MNG: a colour layer and an alpha layer of the same size.
  void SaveMng(const fs::path& folder, const std::string& name, const platform::TBitmap32& colour,
               const platform::TBitmap32& alpha) {
    fs::create_directories(folder);
    // The order matters: the colour layer comes first and the alpha layer second.
    const std::vector<uint8_t> bytes = testsupport::MngOf({PngBytes(colour), PngBytes(alpha)});
    testsupport::WriteFileBytes(folder / name, std::string(bytes.begin(), bytes.end()));
  }
  fs::path WorkFolder() { return Document().GetWorkDir(); }
  // A 20 x 10 frame at (5, 5) in a 30 x 20 rendering, and the effect on it painted.
  template <class Effect>
  platform::TBitmap32 Painted(TBitmapShape& frame, Effect& effect,
                              engine::TDeviceType mode = engine::dtScreen) {
    // The effect works on top of a finished rendering, so a test can see both what it changed and
    // what it left alone.
    platform::TBitmap32 target = Render(frame, 30, 20);
    effect.PaintEffect(target, Info(mode));
    return target;
  }
  // At one pixel per unit the frame covers columns 5 to 24 and rows 5 to 14; the halves of a mask
  // laid over it meet at column 15.
  TBitmapShape& PhotoFrame() { return Frame(albumtest::Filled(4, 2, kPhoto), 20, 10, 5, 5); }
};

TEST_F(MaskEffects, AMaskIsKeptAt800PixelsOnTheLongerSide) {
  struct TCase {
    int Width, Height, ExpectedWidth, ExpectedHeight;
  };
  // Small masks are enlarged and big ones reduced, with the proportions kept: 400x200 doubles to
  // 800x400, and 2000x3000 shrinks to 2000 * 800 / 3000 = 533 by 800.
  const std::vector<TCase> cases = {{400, 200, 800, 400}, {2000, 3000, 533, 800}};
  TBitmapShape& frame = PhotoFrame();
  for (const TCase& c : cases) {
    const std::string name = std::to_string(c.Width) + ".png";
    Save(WorkFolder(), name, albumtest::Filled(c.Width, c.Height, kBlack));
    TMskForma mask;
    mask.SetShape(&frame);
    mask.SetMaskFile(name);
    EXPECT_EQ(mask.MaskPicture().Width(), c.ExpectedWidth) << name;
    EXPECT_EQ(mask.MaskPicture().Height(), c.ExpectedHeight) << name;
    mask.SetShape(nullptr);
  }
}

TEST_F(MaskEffects, TheSameNameIsReadOnceAndStoredFoldersAreDropped) {
  TBitmapShape& frame = PhotoFrame();
  TMskForma mask;
  mask.SetShape(&frame);
  const fs::path file = Save(WorkFolder(), "m.png", albumtest::Filled(8, 4, kBlack));
  // The stored folder does not exist here; the bare name M.PNG finds m.png in the working folder,
  // and its 8x4 pixels grow to 800x400.
  mask.SetMaskFile("C:\\masks\\M.PNG");
  EXPECT_EQ(mask.MaskPicture().Width(), 800) << "the bare name, matched without case";
  // With the file gone, a second read would fail, so the next call passes only if the repeated
  // name is recognised.
  fs::remove(file);
  EXPECT_NO_THROW(mask.SetMaskFile("C:\\masks\\M.PNG")) << "not read again";
  Save(dir_.path(), "outside.png", albumtest::Filled(8, 4, kBlack));
  // The path is cut to outside.png, which the working folder does not hold, so the call fails
  // although such a file exists elsewhere.
  EXPECT_ANY_THROW(mask.SetMaskFile("..\\..\\outside.png")) << "never read outside the folder";
  EXPECT_THROW(mask.SetMaskFile(""), EAlbumError);
  try {
    // Nothing usable is left of this name, and it must end in the album's own error type.
    mask.SetMaskFile("..");
    FAIL() << "a name that names no file";
  } catch (const EAlbumError&) {
  }
  mask.SetShape(nullptr);
}

// A definition names its masks by full paths, which may point anywhere: only the album's own
// folders and the installation's masks and frames are read as named; elsewhere the working
// folder's picture of that name stands in.
TEST_F(MaskEffects, AFullPathIsReadOnlyInTheAlbumsFoldersAndTheInstallations) {
  struct TCase {
    fs::path Folder;
    int ExpectedWidth;
  };
  // Portrait here and landscape in the working folder, under the same name, so the width tells
  // which file was read: 4x8 becomes 400x800 and 8x4 becomes 800x400.
  const platform::TBitmap32 portrait = albumtest::Filled(4, 8, kBlack);
  Save(WorkFolder(), "m.png", albumtest::Filled(8, 4, kBlack));
  fs::create_directories(dir_ / "resources" / "masks");
  fs::create_directories(dir_ / "resources" / "frames");
  const std::vector<TCase> cases = {{WorkFolder() / "ima_src", 400},
                                    {packages::TNVT::GetMasksDir(), 400},
                                    {packages::TNVT::GetFramesDir(), 400},
                                    {dir_ / "elsewhere", 800}};
  TBitmapShape& frame = PhotoFrame();
  for (const TCase& c : cases) {
    TMskForma mask;
    mask.SetShape(&frame);
    // Save returns the full path, which is passed on unshortened; for the folder named elsewhere
    // the expected 800 shows that the working folder's picture was taken instead.
    mask.SetMaskFile(Save(c.Folder, "m.png", portrait).string());
    EXPECT_EQ(mask.MaskPicture().Width(), c.ExpectedWidth) << c.Folder;
    mask.SetShape(nullptr);
  }
}

// A project store that hands out one picture and remembers what was asked of it.
class TOnePictureStore : public foundation::IPhotoStore {
 public:
  explicit TOnePictureStore(std::vector<uint8_t> picture) : FPicture(std::move(picture)) {}
  std::vector<uint8_t> ReadFile(const std::string& pathInStore) override {
    // Keeps the requests in the order of the calls, with the exact path text, so a test can also
    // see which names never reached the store.
    Asked.push_back(pathInStore);
    return FPicture;
  }
  std::vector<std::string> Asked;

 private:
  std::vector<uint8_t> FPicture;
};

TEST_F(MaskEffects, AMissingOrEmptyFileIsReadFromTheProjectStore) {
  // The test keeps its own share of the store so that it can read the list of requests afterwards.
  auto store = std::make_shared<TOnePictureStore>(PngBytes(albumtest::Filled(4, 2, kBlack)));
  Document().SetPhotoStore(store);
  fs::create_directories(WorkFolder());
  // A file of zero bytes counts as missing, so the store is asked although the name exists on
  // disk.
  testsupport::WriteFileBytes(WorkFolder() / "empty.png", "");
  // Portrait against the store's landscape picture: a width of 400 means the disk and 800 means
  // the store.
  Save(WorkFolder(), "disk.png", albumtest::Filled(2, 4, kBlack));
  TBitmapShape& frame = PhotoFrame();
  TMskForma mask;
  mask.SetShape(&frame);
  mask.SetMaskFile("empty.png");
  EXPECT_EQ(mask.MaskPicture().Width(), 800) << "the store's landscape picture";
  mask.SetMaskFile("absent.png");
  mask.SetMaskFile("disk.png");
  EXPECT_EQ(mask.MaskPicture().Width(), 400) << "the file's portrait picture";
  // The store is asked with its own folder prefix and a backslash. The name disk.png is not in the
  // list, since a readable file makes the store unnecessary.
  EXPECT_EQ(store->Asked,
            (std::vector<std::string>{"IMA_HIGHRES\\empty.png", "IMA_HIGHRES\\absent.png"}));
  TMskForma copy;
  // The copy has no frame and so no document to read from; the picture itself must be carried
  // over.
  copy.AssignData(mask);
  EXPECT_EQ(copy.MaskPicture().Width(), 400) << "a copy takes the picture";
  mask.SetShape(nullptr);
}

TEST_F(MaskEffects, AnEmptyNameRaisesWithTheFramesFile) {
  TBitmapShape& frame = PhotoFrame();
  TMskMarc overlay;
  overlay.SetShape(&frame);
  Save(WorkFolder(), "x.png", albumtest::Filled(2, 2, kBlack));
  // A real name goes first, so that the empty one is surely a change of name.
  overlay.SetMaskFile("x.png");
  try {
    overlay.SetMaskFile("");
    FAIL();
  } catch (const EAlbumError& e) {
    // The whole text is compared, including the lone quote and the frame's file name after the
    // slash, which tells the user which photo is concerned.
    EXPECT_EQ(std::string(e.what()), "TMascara.Load(')/" + frame.FileName());
  }
  overlay.SetShape(nullptr);
}

// At four bytes a pixel 20000 x 20000 would need 1.6 GB, so the size must be judged from the
// header alone. As no image data follows, an attempt to decode would fail for another reason, and
// the check for the words too large tells the two apart.
TEST_F(MaskEffects, APictureTooLargeIsRefusedBeforeDecoding) {
  // A PNG signature and header claiming 20000 x 20000 pixels, and nothing else.
  const unsigned char head[] = {0x89, 'P', 'N',  'G',  13,  10,  26, 10, 0,    0,
                                0,    13,  'I',  'H',  'D', 'R', 0,  0,  0x4E, 0x20,
                                0,    0,   0x4E, 0x20, 8,   6,   0,  0,  0};
  fs::create_directories(WorkFolder());
  // The length is given explicitly because the header contains zero bytes; a string built from the
  // pointer alone would end at the first of them.
  testsupport::WriteFileBytes(WorkFolder() / "big.png",
                              std::string(reinterpret_cast<const char*>(head), sizeof head));
  TBitmapShape& frame = PhotoFrame();
  TMskForma mask;
  mask.SetShape(&frame);
  try {
    mask.SetMaskFile("big.png");
    FAIL();
  } catch (const EAlbumError& e) {
    EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
  }
  mask.SetShape(nullptr);
}

TEST_F(MaskEffects, OldMasksAreGreyAndNewOnesTheirOwnAlpha) {
  // Old style: black keeps the photo, white makes it transparent. New style: the mask's alpha.
  Save(WorkFolder(), "grey.png", Halves(8, 4, kBlack, kWhite));
  // Both halves are white here, so reading brightness would make the whole photo transparent. In
  // grey.png both halves are opaque, so reading alpha would keep all of it. Each file therefore
  // gives the expected pair under its own rule alone.
  Save(WorkFolder(), "alpha.png", Halves(8, 4, 0x00FFFFFF, kWhite));
  struct TCase {
    int Version;
    const char* Mask;
    uint32_t LeftAlpha, RightAlpha;
  };
  const std::vector<TCase> cases = {{1, "grey.png", 255, 0}, {2, "alpha.png", 0, 255}};
  for (const TCase& c : cases) {
    // The template version of the document picks the rule, not the file; it is set before the mask
    // is loaded.
    Document().SetTemplateVersion(c.Version);
    TBitmapShape& frame = PhotoFrame();
    TMskForma mask;
    mask.SetShape(&frame);
    mask.SetMaskFile(c.Mask);
    const platform::TBitmap32 target = Painted(frame, mask);
    EXPECT_EQ(target.Pixel(8, 10) >> 24, c.LeftAlpha) << c.Version;
    EXPECT_EQ(target.Pixel(22, 10) >> 24, c.RightAlpha) << c.Version;
    EXPECT_EQ(target.Pixel(8, 10) & 0xFFFFFF, kPhoto & 0xFFFFFF) << "the colour stays";
    EXPECT_EQ(target.Pixel(2, 2) >> 24, 0u) << "outside the mask all goes";
    mask.SetShape(nullptr);
  }
}

TEST_F(MaskEffects, ThePlaceholderBlendsOnScreenAndClearsTransparentRenderings) {
  const fs::path placeholder = Save(dir_.path(), "voidima.png", albumtest::Filled(2, 2, kWhite));
  // The path belongs to the class and not to one overlay, so it is set before any overlay paints.
  TVoidIma::SetDefVoidImaPath(placeholder.string());
  TBitmapShape& frame = PhotoFrame();
  TVoidIma overlay;
  overlay.SetShape(&frame);
  EXPECT_EQ(Painted(frame, overlay).Pixel(10, 10), kWhite);
  EXPECT_EQ(Painted(frame, overlay).Pixel(2, 2), 0u) << "only over the frame";
  // In transparent mode the point lies outside the frame and still changes to white with alpha 0,
  // so the whole rendering is replaced and not just the frame's area.
  EXPECT_EQ(Painted(frame, overlay, engine::dtTransparent).Pixel(2, 2), 0x00FFFFFFu);
  overlay.SetShape(nullptr);
  EXPECT_EQ(TVoidIma::GetDefVoidImaPath(), placeholder.string());
}

TEST_F(MaskEffects, TheAlphaMaskReplacesTheAlphaInsideTheFrameEvenPastTheBitmap) {
  Save(packages::TNVT::GetMasksDir(), "half.png", Halves(8, 4, 0x40FFFFFF, kWhite));
  TBitmapShape& frame = PhotoFrame();
  TAlphaMask mask;
  mask.SetShape(&frame);
  mask.SetActive(1);
  // Setting the name raises nothing, even for an empty or damaged picture; the failure comes from
  // PaintEffect. The shape mask above differs, since its SetMaskFile raises at once.
  mask.Data().Setmascara("half.png");
  platform::TBitmap32 target = Painted(frame, mask);
  EXPECT_EQ(target.Pixel(8, 10) >> 24, 0x40u);
  EXPECT_EQ(target.Pixel(22, 10) >> 24, 0xFFu);
  // The frame now spans columns 20 to 39 and rows 15 to 24 of a 30 x 20 rendering. The mask must
  // keep its full size and be cut, not squeezed into the visible part: pixel (22, 17) still lies
  // in the left half and gets 0x40.
  Place(frame, 20, 15);  // reaching past the right and bottom edges
  platform::TBitmap32 clipped = Render(frame, 30, 20);
  EXPECT_NO_THROW(mask.PaintEffect(clipped, Info()));
  EXPECT_EQ(clipped.Pixel(22, 17) >> 24, 0x40u);
  mask.Data().Setmascara("");
  EXPECT_THROW(mask.PaintEffect(target, Info()), EAlbumError);
  mask.SetShape(nullptr);
}

TEST_F(MaskEffects, ALandscapeFrameTurnsOnAPortraitPhoto) {
  // Left half black, right half white: turned clockwise the black half lands at the top.
  Save(packages::TNVT::GetFramesDir(), "wide.png", Halves(8, 4, kBlack, kWhite));
  struct TCase {
    float Width, Height;
    TColor32 TopLeft, BottomRight;
  };
  const std::vector<TCase> cases = {
      {10, 20, kBlack, kWhite}, {20, 10, kBlack, kWhite}, {10, 10, kBlack, kWhite}};
  for (const TCase& c : cases) {
    // The photo is square throughout, so the shape of the frame decides about the turn, not that
    // of the picture.
    TBitmapShape& frame = Frame(albumtest::Filled(4, 4, kPhoto), c.Width, c.Height);
    TAlphaFrame overlay;
    overlay.SetShape(&frame);
    overlay.SetActive(1);
    overlay.Data().Setmascara("wide.png");
    platform::TBitmap32 target = Render(frame, 30, 30);
    overlay.PaintEffect(target, Info());
    const std::string name = std::to_string(c.Width) + "x" + std::to_string(c.Height);
    EXPECT_EQ(target.Pixel(1, 1), c.TopLeft) << name;
    EXPECT_EQ(target.Pixel(static_cast<int>(c.Width) - 2, static_cast<int>(c.Height) - 2),
              c.BottomRight)
        << name;
    overlay.SetShape(nullptr);
  }
  TBitmapShape& frame = Frame(albumtest::Filled(4, 4, kPhoto), 10, 20);
  TAlphaFrame overlay;
  overlay.SetShape(&frame);
  overlay.SetActive(1);
  overlay.Data().Setmascara("wide.png");
  platform::TBitmap32 target = Render(frame, 30, 30);
  overlay.PaintEffect(target, Info());
  // The corners tested above are black and white with or without the turn. These two points settle
  // it: unturned, column 8 of 10 would be white and column 1 would be black.
  EXPECT_EQ(target.Pixel(8, 1), kBlack) << "the top row is black after the turn";
  EXPECT_EQ(target.Pixel(1, 18), kWhite);
  overlay.SetShape(nullptr);
}

TEST_F(MaskEffects, AnAlphaFrameWithoutANameIsAnErrorWhileActive) {
  Save(packages::TNVT::GetFramesDir(), "x.png", albumtest::Filled(2, 2, kBlack));
  TBitmapShape& frame = PhotoFrame();
  // Both non-zero active values make an empty name an error.
  for (int active : {1, 2}) {
    TAlphaFrame overlay;
    overlay.SetShape(&frame);
    overlay.SetActive(active);
    overlay.Load("x.png");
    try {
      overlay.Load("");
      FAIL() << active;
    } catch (const EAlbumError& e) {
      EXPECT_EQ(std::string(e.what()), "TAlphaFrame.Load(')/" + frame.FileName());
    }
    overlay.SetShape(nullptr);
  }
  TAlphaFrame inactive;
  inactive.Load("x.png");
  inactive.Load("");
  // While inactive, the empty name is accepted and leaves a picture one pixel wide in place of the
  // 2x2 one.
  EXPECT_EQ(inactive.FramePicture().Width(), 1);
  EXPECT_FALSE(inactive.Data().isDouble());
}

TEST_F(MaskEffects, TwoLayerMasksBlendTheColourAndTakeTheAlphaTurnedToTheFrame) {
  // A landscape colour layer (left black, right white) with a landscape alpha layer (left 0x40,
  // right opaque); on a portrait frame both turn clockwise: black and 0x40 at the top.
  SaveMng(packages::TNVT::GetMasks2Dir(), "two.mng", Halves(8, 4, kBlack, kWhite),
          Halves(8, 4, 0x40FFFFFF, kWhite));
  // The same file name in two folders: the double mask reads from the second masks folder, and the
  // frame overlay from the frames folder.
  SaveMng(packages::TNVT::GetFramesDir(), "two.mng", Halves(8, 4, kBlack, kWhite),
          Halves(8, 4, 0x40FFFFFF, kWhite));
  struct TCase {
    float Width, Height;
    int FirstX, FirstY, SecondX, SecondY;  // a pixel of each half after the orientation rule
  };
  // In the 20x10 frame the halves lie side by side, so the points differ in x (3 and 16); in the
  // 10x20 frame the turn stacks them, so they differ in y.
  const std::vector<TCase> cases = {{20, 10, 3, 5, 16, 5}, {10, 20, 5, 3, 5, 16}};
  for (const TCase& c : cases) {
    const std::string name = std::to_string(c.Width) + "x" + std::to_string(c.Height);
    TBitmapShape& frame = Frame(albumtest::Filled(4, 4, kPhoto), c.Width, c.Height);
    TAlphaDoubleMask mask;
    mask.SetShape(&frame);
    mask.SetActive(1);
    mask.Data().Setmascara("two.mng");
    TAlphaFrame overlay;
    overlay.SetShape(&frame);
    overlay.SetActive(1);
    overlay.Data().Setmascara("two.mng");
    // Naming the two-layer file is enough to mark the data as double, before anything is painted.
    EXPECT_TRUE(overlay.Data().isDouble()) << name;
    // The list type is written out because the two pointers have different types, from which a
    // plain braced list cannot be deduced.
    for (TEffect* effect : std::initializer_list<TEffect*>{&mask, &overlay}) {
      // A new rendering for each effect, so that the second is not judged on pixels left by the
      // first.
      platform::TBitmap32 target = Render(frame, 30, 30);
      effect->PaintEffect(target, Info());
      // The opaque black of the colour layer hides the grey photo completely, and the alpha layer
      // then sets 0x40; blended colour and final alpha come from different layers.
      EXPECT_EQ(target.Pixel(c.FirstX, c.FirstY), 0x40000000u) << name << effect->ClassName();
      EXPECT_EQ(target.Pixel(c.SecondX, c.SecondY), kWhite) << name << effect->ClassName();
      EXPECT_EQ(target.Pixel(25, 25), 0u) << "outside the frame";
    }
    mask.SetShape(nullptr);
    overlay.SetShape(nullptr);
  }
}

// A mask picture that cannot be read goes to the editor's handler on the editor's thread and
// reaches the painter everywhere else.
TEST_F(MaskEffects, AnUnreadableMaskPictureGoesToTheEditorsHandler) {
  struct TCase {
    const char* Name;
    bool Handler;
    bool OtherThread;
    bool Reported;
  };
  const std::vector<TCase> cases = {
      {"the editor's handler hears of it", true, false, true},
      {"without a handler the painter gets the failure", false, false, false},
      {"a worker thread gets the failure", true, true, false},
  };
  fs::create_directories(packages::TNVT::GetMasksDir());
  // The file exists but is no picture, so the failure comes from decoding and not from a missing
  // name.
  testsupport::WriteFileBytes(packages::TNVT::GetMasksDir() / "rota.png", "damaged");
  TBitmapShape& frame = PhotoFrame();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TEffect*> reported;
    // The handler is installed on the test's own thread, which thereby plays the editor's part;
    // the worker case installs it too, to show that another thread bypasses it.
    if (c.Handler) SetEffectEditorContext([&](TEffect& effect) { reported.push_back(&effect); });
    TAlphaMask mask;
    mask.SetShape(&frame);
    mask.SetActive(1);
    mask.Data().Setmascara("rota.png");
    platform::TBitmap32 target = Render(frame, 30, 20);
    bool raised = false;
    // The exception is caught inside the lambda, because one that leaves a thread's function would
    // end the whole program.
    const auto paint = [&] {
      try {
        mask.PaintEffect(target, Info());
      } catch (const std::exception&) {
        raised = true;
      }
    };
    // The worker is joined at once, so the flag and the list are read only after it has finished.
    if (c.OtherThread)
      std::thread(paint).join();
    else
      paint();
    // The failure takes exactly one way: it is either reported to the handler or raised to the
    // painter.
    EXPECT_EQ(raised, !c.Reported);
    EXPECT_EQ(reported, c.Reported ? std::vector<TEffect*>{&mask} : std::vector<TEffect*>{});
    // The handler refers to the list of this pass, which is about to be destroyed, and the next
    // case counts on there being no handler.
    SetEffectEditorContext(nullptr);
    mask.SetShape(nullptr);
  }
}

}  // namespace
}  // namespace album
