// The photo frame: loading its picture, swaps, states, storage and painting.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "../album_test_support.h"
#include "album/document/album_error.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/effects/msk_forma.h"
#include "album/effects/virtual_image.h"
#include "album/effects/void_ima.h"
#include "album/shapes/background.h"
#include "album/shapes/barcode_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/text_shape.h"
#include "engine/raster/png_helpers.h"
#include "engine/shapes/dtp_rectangle_shape.h"
#include "packages/project_photo_store.h"
#include "packages/project_store_save.h"
#include "photo_frame_test_support.h"
#include "platform/kernels.h"
#include "platform/resamplers.h"
#include "support/files.h"

namespace album {
namespace {

namespace fs = std::filesystem;
using albumtest::kBlue;
using albumtest::kGreen;
using albumtest::kRed;
using albumtest::kWhite;
using albumtest::Quadrants;
using platform::TColor32;
using PhotoFrame = albumtest::PhotoFrameTest;

// Puts photo frames on a document's page, gives them pictures and checks what they keep, store and
// paint. Outside a bulk update SetFileName decodes at once and raises on an unreadable picture;
// inside one it only notes the name, and the first paint decodes. Several tests depend on that
// difference to reach the paint with a bad file. Frames share working files through a count of
// users, and a file is deleted when its last user leaves it. Results are read from decode, user
// and undo counts and from pixels painted into memory. The sharpening switch and the placeholder
// path are static, so they reach beyond a single frame.
TEST_F(PhotoFrame, ANewFrameIsEmptyWithTheFourDefaultEffects) {
  TBitmapShape frame;
  EXPECT_TRUE(frame.GetEmpty());
  // -1 means that no picture has been scaled to the frame yet; a bulk load leaves it so until the
  // first paint.
  EXPECT_EQ(frame.AmpProp(), -1);
  EXPECT_EQ(frame.Zoom(), 1.0f);
  std::string order;
  for (int i = 0; i < frame.GetEffectCount(); ++i)
    order += std::string(i ? "," : "") + frame.GetEffects(i)->ClassName();
  EXPECT_EQ(order, "TRGB,TRedEye,TSatBrillCont,TAlertEffect") << "in the effects' paint order";
}

TEST_F(PhotoFrame, LoadingRegistersTheFrameAndCoversTheBox) {
  TBitmapShape& frame = Frame();
  const fs::path a = Png("a.png", 80, 60);
  frame.SetFileName(a.string());
  EXPECT_FALSE(frame.GetEmpty());
  ASSERT_NE(frame.Photo(), nullptr);
  EXPECT_EQ(frame.PictureWidth(), 80);
  EXPECT_EQ(Users(a), 1u);
  // 40 x 30 mm at 150 dpi, the picture's proportions exactly.
  EXPECT_EQ(frame.AmpProp(), 236);
  // 40 mm * 150 / 25.4 is 236.2 and 30 mm gives 177.2, both cut to whole pixels; 236 * 60 / 80 is
  // 177 as well, so the proportions hold.
  EXPECT_EQ(frame.AlcProp(), 177);
  EXPECT_FLOAT_EQ(frame.DocWidth(), 40);
}

TEST_F(PhotoFrame, TheSameNameReloadsNothingButIsJournaled) {
  TBitmapShape& frame = Frame();
  const fs::path a = Png("a.png", 80, 60);
  frame.SetFileName(a.string());
  // Taken after the first load, so that the one entry more expected below can come only from the
  // repeated name.
  const int before = Document().GetUndoCount();
  frame.SetFileName(a.string());
  EXPECT_EQ(frame.DecodeCount(), 1);
  EXPECT_EQ(Users(a), 1u);
  EXPECT_EQ(LastUndoIs("filename@isResource@empty"), before + 1);
}

TEST_F(PhotoFrame, APictureThatCannotBeReadLeavesTheOldPhotoInPlace) {
  TBitmapShape& frame = Frame();
  const fs::path a = Png("a.png", 80, 60);
  frame.SetFileName(a.string());
  const fs::path broken = Broken("b.png");
  try {
    frame.SetFileName(broken.string());
    FAIL() << "no error";
  } catch (const TExceptionLoadIma& e) {
    // rfind with position 0 tests for a prefix: the rest of the message is left open, while 0x0
    // shows that no size was read.
    EXPECT_EQ(std::string(e.what()).rfind("Error loading " + broken.string() + ", dim:0x0", 0), 0u)
        << e.what();
  }
  // The failed load must leave name, picture, user count and working file as they were, so the
  // frame cannot give up its old photo before the new one has decoded.
  EXPECT_EQ(frame.FileName(), a.string());
  EXPECT_EQ(frame.PictureWidth(), 80);
  EXPECT_EQ(Users(a), 1u);
  EXPECT_TRUE(fs::exists(a)) << "the old working copy";

  // A picture that loads replaces it, and the old copy goes with its last user.
  const fs::path c = Png("c.png", 30, 30);
  frame.SetFileName(c.string());
  EXPECT_EQ(Users(a), 0u);
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(Users(c), 1u);
}

TEST_F(PhotoFrame, ThePlaceholderEmptiesTheFrameAndFreesItsPhoto) {
  TBitmapShape& frame = Frame();
  const fs::path a = Png("a.png", 80, 60);
  frame.SetFileName(a.string());
  frame.ClearContent();
  EXPECT_TRUE(frame.GetEmpty());
  EXPECT_EQ(frame.FileName(), TBitmapShape::PlaceholderPath());
  // This effect marks a frame that shows the placeholder; the swap and assign tests depend on it
  // too.
  EXPECT_NE(TEffectsManager::FindEffect<TVoidIma>(&frame), nullptr);
  EXPECT_EQ(Users(a), 0u);
  EXPECT_FALSE(fs::exists(a));
}

TEST_F(PhotoFrame, AnEmptyFrameTakesThePhotoButNotTheOtherWayRound) {
  TBitmapShape& full = Frame();
  TBitmapShape& empty = Frame();
  const fs::path a = Png("a.png", 80, 60);
  full.SetFileName(a.string());
  full.SetRotateHistoric({"1"});
  TEffectsManager::AddEffectToShape(full, std::make_unique<TMskForma>());
  empty.ClearContent();

  EXPECT_FALSE(full.CanSwapContent(&empty));
  // Called despite the refusal above, since SwapContent has to check for itself and not rely on
  // its caller.
  full.SwapContent(&empty);
  EXPECT_EQ(full.FileName(), a.string()) << "a refused swap changes nothing";

  ASSERT_TRUE(empty.CanSwapContent(&full));
  // The receiver must be the empty frame: it takes the file name and the rotation steps, and the
  // full one is left empty.
  empty.SwapContent(&full);
  EXPECT_EQ(empty.FileName(), a.string());
  // Each step is written with "@" after it, so the single step "1" becomes "1@".
  EXPECT_EQ(empty.RotateHistoricText(), "1@");
  EXPECT_TRUE(full.GetEmpty());
  EXPECT_EQ(TEffectsManager::FindEffect<TMskForma>(&empty), nullptr) << "masks stay with the frame";
  EXPECT_NE(TEffectsManager::FindEffect<TMskForma>(&full), nullptr);
  // The photo changes hands and is not shared: the count ends at 1, never having cost the file its
  // last user.
  EXPECT_EQ(Users(a), 1u);
  EXPECT_TRUE(fs::exists(a));
}

TEST_F(PhotoFrame, FixedContentAndOtherKindsRefuseASwap) {
  TBitmapShape& frame = Frame();
  TBitmapShape& other = Frame();
  other.SetFileName(Png("a.png", 8, 8).string());
  TTextShape text;
  EXPECT_FALSE(frame.CanSwapContent(&text));
  // A null partner is an error by the caller, not a plain "no" as for a shape of another kind.
  EXPECT_THROW(frame.CanSwapContent(nullptr), EAlbumError);
  frame.SetFixedContent(true);
  EXPECT_FALSE(frame.CanSwapContent(&other));

  TBackGround background;
  background.SetDocument(&Document());
  // Accepted first, so the refusal below must come from the template version and resource flag set
  // in between.
  EXPECT_TRUE(background.CanSwapContent(&other));
  Document().SetTemplateVersion(2);
  background.SetIsResource(true);
  EXPECT_FALSE(background.CanSwapContent(&other)) << "a background of the resources";
}

TEST_F(PhotoFrame, SharedRoutinesNameAShapeWithoutTheInterface) {
  engine::TdtpRectangleShape plain;
  try {
    TISharedUtility::GetShared(plain);
    FAIL() << "no error";
  } catch (const EAlbumError& e) {
    // The "\\n" is a backslash and an n in the text itself, not a line break; the name in brackets
    // is the class of the shape that was passed.
    EXPECT_EQ(std::string(e.what()),
              "Error en getIshadow=>ha fallado 'objt.getInterface(IShadow,shadow)'. \\nEsto puede "
              "pasar si el objeto pasado no implementa la interficie Ishadow (TdtpRectangleShape)");
  }
  TBitmapShape& frame = Frame();
  frame.SetFixedParams(true);
  EXPECT_TRUE(TISharedUtility::GetFixedParams(frame));
  EXPECT_FALSE(frame.AllowMove() || frame.AllowResize() || frame.AllowRotate());
}

TEST_F(PhotoFrame, TheShapeXmlIsReadInAnyOrderAndWrittenInItsOwn) {
  // The order in which the frame writes its elements. The input is built from it backwards, so a
  // reader that relied on the order would fail.
  const std::vector<std::string> keys = {"isResource",
                                         "initx",
                                         "inity",
                                         "ampprop",
                                         "alcprop",
                                         "zoompercent",
                                         "viewalert",
                                         "empty",
                                         "fixedparams",
                                         "fixedcontent",
                                         "alwaysprint",
                                         "varDocWidth",
                                         "SrcDimensions_width",
                                         "SrcDimensions_height",
                                         "Rotate_Angle",
                                         "FDespData.posx",
                                         "FDespData.posy",
                                         "filename",
                                         "filenamesrc",
                                         "stretchshape",
                                         "stretchcontent",
                                         "RotateHistoric"};
  pugi::xml_document stored;
  pugi::xml_node in = stored.append_child("Shape");
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    const std::string value = *key == "RotateHistoric" ? "1@2@"
                              : key->find("file") == 0 ? "x.png"
                                                       : "2";
    // "ed" picks out fixedparams and fixedcontent, and the "stretch" prefix both stretch flags. A
    // new key has to be checked against these patterns, or it gets a number where a flag is due.
    const bool flag = *key == "isResource" || key->find("ed") != std::string::npos ||
                      *key == "viewalert" || *key == "empty" || *key == "alwaysprint" ||
                      *key == "varDocWidth" || key->find("stretch") == 0;
    in.append_child(key->c_str()).text().set(flag ? "True" : value.c_str());
  }
  TBitmapShape frame;
  frame.LoadFromXml(in);
  EXPECT_EQ(frame.RotateHistoricText(), "1@2@");
  // The input holds 2 for Rotate_Angle, yet the angle stays 0; the element is not written either,
  // so it is left out of the expected order.
  EXPECT_EQ(frame.RotateAngle(), 0) << "the angle code is not read";

  pugi::xml_document saved;
  pugi::xml_node out = saved.append_child("Shape");
  frame.SaveToXml(out);
  std::string order, expected;
  for (const std::string& key : keys)
    if (key != "Rotate_Angle") expected += (expected.empty() ? "" : ",") + key;
  bool ours = false;
  for (pugi::xml_node child : out.children()) {
    // Comparison starts at isResource; elements written ahead of it are not checked here.
    ours = ours || std::string(child.name()) == "isResource";
    if (ours) order += std::string(order.empty() ? "" : ",") + child.name();
  }
  EXPECT_EQ(order, expected);
}

// Paints the frame at one dot per millimetre into a fresh target.
platform::TBitmap32 Paint(TBitmapShape& frame, engine::TDeviceType mode = engine::dtScreen) {
  // A new bitmap for each call, so a pixel that still reads 0 was not painted.
  platform::TBitmap32 target(200, 200);
  engine::TdtpPaintInfo info;
  info.Mode = mode;
  info.Scale = 1;
  frame.PaintDIB(target, info);
  return target;
}

TEST_F(PhotoFrame, TheRotationHistoryIsPaintedStepByStep) {
  TBitmapShape::SetSharpenDisabled(true);
  struct TCase {
    std::vector<std::string> Steps;
    TColor32 TopLeft;
  };
  // Two steps must both count: "2" alone brings blue to the corner and "3" alone green, but "2"
  // then "3" brings white. A paint that ran only the last step would show green.
  const std::vector<TCase> cases = {{{}, kRed},           {{"2"}, kBlue},       {{"3"}, kGreen},
                                    {{"1", "1"}, kWhite}, {{"2", "3"}, kWhite}, {{"1"}, kBlue}};
  TBitmapShape& frame = Frame();
  frame.SetStretchShape(true);
  frame.SetFileName(Png("q.png", 40, 40).string());
  frame.SetDocBounds(0, 0, 40, 40);
  for (const TCase& c : cases) {
    // Replaces the whole history: "3" follows "2" in the table and must give green, where an
    // appended step would give white.
    frame.SetRotateHistoric(c.Steps);
    const platform::TBitmap32 target = Paint(frame);
    const platform::TRect rect = frame.GetPaintRect(1);
    EXPECT_EQ(target.Pixel(rect.Left + 5, rect.Top + 5), c.TopLeft) << frame.RotateHistoricText();
  }
}

TEST_F(PhotoFrame, SharpeningKeepsFlatAreasAndSkipsThePlaceholder) {
  TBitmapShape& frame = Frame();
  frame.SetStretchShape(true);
  frame.SetFileName(Png("q.png", 40, 40).string());
  frame.SetDocBounds(0, 0, 40, 40);
  const platform::TBitmap32 sharpened = Paint(frame);
  const platform::TRect rect = frame.GetPaintRect(1);
  // Each colour fills 20 x 20 dots here, so a point 5 dots in is clear of the edges that
  // sharpening would change.
  EXPECT_EQ(sharpened.Pixel(rect.Left + 5, rect.Top + 5), kRed);

  frame.ClearContent();
  const platform::TBitmap32 empty = Paint(frame);
  EXPECT_EQ(empty.Pixel(rect.Left + 5, rect.Top + 5), 0u) << "the placeholder effect paints it";
}

TEST_F(PhotoFrame, OutputLeavesEmptyBarCodeAndUnprintedFramesOut) {
  TBitmapShape& empty = Frame();
  empty.ClearContent();
  auto barcode = std::make_unique<TBarcodeShape>();
  // Taken before the move: the page owns the shape afterwards and the pointer is null, while the
  // reference still names the same object.
  TBarcodeShape& code = *barcode;
  Document().GetPage(0)->AddShape(std::move(barcode));
  code.SetDocBounds(0, 0, 40, 30);
  code.SetFileName(Png("code.png", 20, 20).string());
  TBitmapShape& unprinted = Frame();
  unprinted.SetFileName(Png("u.png", 20, 20).string());
  auto hidden = std::make_unique<TVirtualImage>();
  hidden->SetDisabledPrint(true);
  TEffectsManager::AddEffectToShape(unprinted, std::move(hidden));

  // Each is left out for a reason of its own: no photo, a bar code, and an effect that disables
  // printing.
  for (TBitmapShape* frame : std::vector<TBitmapShape*>{&empty, &code, &unprinted}) {
    const platform::TBitmap32 output = Paint(*frame, engine::dtTransparent);
    const platform::TRect rect = frame->GetPaintRect(1);
    EXPECT_EQ(output.Pixel(rect.Left + 2, rect.Top + 2), 0u) << frame->ClassName();
  }
  // The same bar code does show on the screen, so its absence above comes from the output mode and
  // not from a failed load.
  const platform::TBitmap32 screen = Paint(code);
  EXPECT_NE(screen.Pixel(code.GetPaintRect(1).Left + 2, code.GetPaintRect(1).Top + 2), 0u);
}

TEST_F(PhotoFrame, ABulkLoadDecodesOnceAtTheFirstPaint) {
  TBitmapShape& frame = Frame();
  const fs::path a = Png("a.png", 80, 60);
  Document().SetBulkUpdate(true);
  frame.SetFileName(a.string());
  Document().SetBulkUpdate(false);
  // Nothing was decoded, so there is no size to scale and the value is still unset.
  EXPECT_EQ(frame.AmpProp(), -1);
  EXPECT_EQ(frame.DecodeCount(), 0);
  Paint(frame);
  Paint(frame);
  EXPECT_EQ(frame.DecodeCount(), 1);
  // 40 mm at one dot per millimetre gives 40; a load outside a bulk update would have given 236,
  // for 150 dpi.
  EXPECT_EQ(frame.AmpProp(), 40) << "scaled at the paint's resolution";
}

// A page the view leaves lets its photos go; each is decoded again when next painted and looks
// as before. The placeholder shown for a photo that failed, and a clipart, stay.
TEST_F(PhotoFrame, APageTheViewLeavesLetsItsPhotosGoUntilTheyArePaintedAgain) {
  TPage& page = *Document().GetPage(0);
  TBitmapShape& photo = Frame();
  photo.SetFileName(Png("a.png", 80, 60).string());
  TBitmapShape& broken = Frame();
  // Outside a bulk update the unreadable file would raise here; inside one the failure waits for
  // the paint, which puts the placeholder's picture in the frame.
  Document().SetBulkUpdate(true);
  broken.SetFileName(Broken("b.png").string());
  Document().SetBulkUpdate(false);
  Paint(broken);
  auto clipart = std::make_unique<TClipartShape>();
  TClipartShape& art = *clipart;
  page.AddShape(std::move(clipart));
  art.SetFileName(Png("art.png", 20, 20).string());
  const platform::TBitmap32 shown = Paint(photo);
  const int decoded = photo.DecodeCount();

  page.RefreshPhotoFrames();
  EXPECT_EQ(photo.Photo(), nullptr);
  // Having no decoded picture does not make a frame empty: it keeps its file and reads it again at
  // the next paint.
  EXPECT_FALSE(photo.GetEmpty());
  EXPECT_NE(broken.Photo(), nullptr) << "the placeholder shown in place of a failed photo";
  EXPECT_TRUE(art.HasPicture()) << "a clipart";
  const platform::TBitmap32 again = Paint(photo);
  EXPECT_EQ(photo.DecodeCount(), decoded + 1);
  EXPECT_EQ(photo.PictureWidth(), 80);
  EXPECT_TRUE(std::equal(shown.Bits(), shown.Bits() + shown.Width() * shown.Height(), again.Bits()))
      << "painted as before";
}

TEST_F(PhotoFrame, ADecodeFailureWhilePaintingKeepsTheFrameAndShowsThePlaceholder) {
  TBitmapShape& frame = Frame();
  const fs::path broken = Broken("b.png");
  Document().SetBulkUpdate(true);
  frame.SetFileName(broken.string());
  Document().SetBulkUpdate(false);
  std::vector<std::string> told;
  frame.OnPictureError = [&](TBitmapShape*, const std::string& message) {
    told.push_back(message);
  };
  Paint(frame);
  Paint(frame);
  // Two paints but one message: the failed file is not tried again each time the frame is drawn.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("Error loading ", 0), 0u) << told[0];
  // Only the picture shown is the placeholder's. The frame keeps its file name and stays a user of
  // the working file, so the file is not deleted.
  EXPECT_EQ(frame.FileName(), broken.string());
  EXPECT_FALSE(frame.GetEmpty());
  EXPECT_EQ(Users(broken), 1u);
  EXPECT_TRUE(fs::exists(broken));
  EXPECT_EQ(frame.PictureWidth(), 8) << "the placeholder's picture";
}

// The album asks whether to read a photo again; given up, it tells which file failed, once.
TEST_F(PhotoFrame, AnUnreadablePhotoIsReadAgainUntilTheAlbumGivesUp) {
  struct TCase {
    const char* Name;
    std::vector<bool> Retries;  // the answers, in turn: true reads once more
    bool Repaired;              // the file becomes readable at the last retry
    int Decodes;                // the placeholder's included
    bool Failed;
  };
  // The decodes are one first read, one for each true answer, and one for the placeholder if all
  // failed: {true, true, false} gives 1 + 2 + 1 = 4, while the repaired file gives 1 + 1 = 2.
  const std::vector<TCase> cases = {
      {"given up at once", {false}, false, 2, true},
      {"read again until it is given up", {true, true, false}, false, 4, true},
      {"read again once the file is back", {true}, true, 2, false},
  };
  int number = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmapShape& frame = Frame();
    const fs::path broken = Broken("r" + std::to_string(++number) + ".png");
    Document().SetBulkUpdate(true);
    frame.SetFileName(broken.string());
    Document().SetBulkUpdate(false);
    size_t asked = 0;
    std::vector<std::string> failed;
    Document().OnImageReadRetry = [&](bool& giveUp) {
      // The answer is turned round, as true in the table means read again. at() throws if the
      // album asks more often than the table has answers.
      giveUp = !c.Retries.at(asked++);
      // asked has already been raised, so it equals the size during the last answer; the good 16 x
      // 12 picture is then in place before the next read.
      if (c.Repaired && asked == c.Retries.size()) Png(broken.filename().string(), 16, 12);
    };
    Document().OnImageReadFailure = [&](const std::string& file) { failed.push_back(file); };
    Paint(frame);
    // The second paint must neither ask nor report again; the exact counts below would show it.
    Paint(frame);
    EXPECT_EQ(asked, c.Retries.size());
    EXPECT_EQ(frame.DecodeCount(), c.Decodes);
    EXPECT_EQ(failed,
              c.Failed ? std::vector<std::string>{broken.string()} : std::vector<std::string>{});
    EXPECT_EQ(frame.PictureWidth(), c.Failed ? 8 : 16);
    // Both handlers hold references to variables of this pass, so they are taken off before those
    // go out of scope.
    Document().OnImageReadRetry = nullptr;
    Document().OnImageReadFailure = nullptr;
  }
}

TEST_F(PhotoFrame, AnEmptyWorkingFileIsPaintedFromTheProjectStore) {
  TBitmapShape::SetSharpenDisabled(true);
  const fs::path project = dir_ / "project";
  fs::create_directories(project / "IMA_SRC");
  engine::SaveBitmap32ToPngFile(Quadrants(40, 40), project / "IMA_SRC" / "s.png", false, 6);
  const fs::path store = dir_ / "boda.nvc2";
  packages::TPackage package;
  packages::SaveProjectToStore(package, store, project, packages::TProjectStoreValues{}, nullptr);
  const fs::path working = Images() / "s.png";
  // The working file exists but has no bytes; the picture itself is only in the store saved above,
  // under the same file name.
  testsupport::WriteFileBytes(working, "");
  Document().SetPhotoStore(std::make_shared<packages::TProjectPhotoStore>(store));

  TBitmapShape& frame = Frame();
  frame.SetStretchShape(true);
  Document().SetBulkUpdate(true);
  frame.SetFileName(working.string());
  Document().SetBulkUpdate(false);
  frame.SetDocBounds(0, 0, 40, 40);
  const platform::TBitmap32 target = Paint(frame);
  // 40 is the width of the stored picture; the placeholder's would be 8.
  EXPECT_EQ(frame.PictureWidth(), 40);
  EXPECT_EQ(target.Pixel(frame.GetPaintRect(1).Left + 5, frame.GetPaintRect(1).Top + 5), kRed);
}

TEST_F(PhotoFrame, AMissingPictureAsksForThePlaceholderOrRaises) {
  TBitmapShape& frame = Frame();
  const fs::path a = Png("a.png", 8, 8);
  Document().SetBulkUpdate(true);
  frame.SetFileName(a.string());
  Document().SetBulkUpdate(false);
  fs::remove(a);
  // With the photo deleted and no file at the placeholder's path either, the paint has nothing to
  // fall back on and must raise or ask.
  TBitmapShape::SetPlaceholderPath((dir_ / "none" / "VOIDIMA.PNG").string());
  try {
    Paint(frame);
    FAIL() << "no error";
  } catch (const EAlbumError& e) {
    EXPECT_EQ(std::string(e.what()), "paintdib:bmorig=nil:" + a.string() + ",0");
  }
  std::string asked;
  frame.OnMissingImage = [&](TBitmapShape*, const std::string& file, bool& placeholder) {
    asked = file;
    // The handler answers through this reference; true lets the paint go on with an emptied frame
    // instead of raising.
    placeholder = true;
  };
  EXPECT_NO_THROW(Paint(frame));
  EXPECT_EQ(asked, a.string());
  // Unlike an unreadable photo, which leaves the frame its name, a missing one handed to the
  // placeholder makes the frame empty and replaces its name.
  EXPECT_TRUE(frame.GetEmpty());
  EXPECT_EQ(frame.FileName(), TBitmapShape::PlaceholderPath());
}

TEST_F(PhotoFrame, AHugeStoredBoxCostsNoMoreThanTheTarget) {
  TBitmapShape& frame = Frame();
  frame.SetFileName(Png("a.png", 80, 60).string());
  Document().SetPagesRebuilding(true);
  frame.SetDocBounds(-50000, -50000, 100000, 100000);
  Document().SetPagesRebuilding(false);
  // At one dot per millimetre the box is 100000 x 100000 dots, about 40 GB at four bytes each, so
  // the paint must work only on the part that falls on the 200 x 200 target.
  const platform::TBitmap32 target = Paint(frame);
  EXPECT_NE(target.Pixel(100, 100), 0u);
}

// The effect lists must match after the copy: a source showing the placeholder with an effect the
// document does not list loses that effect in the copy's own placeholder load.
TEST_F(PhotoFrame, AssignRaisesWhenTheEffectListsDiffer) {
  struct TCase {
    const char* Name;
    bool KeepsPlaceholderMark;
    const char* Message;
  };
  const std::vector<TCase> cases = {
      {"one effect fewer", true, "EffectCount<>cast.EffectCount"},
      {"another class in its place", false, "TVoidIma<>TMarc"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmapShape& source = Frame();
    source.ClearContent();
    // With the mark kept, the source has mark and TMarc but the copy only the mark, so the counts
    // differ. With it removed, the source has TMarc where the copy's own load puts TVoidIma: equal
    // counts, different classes.
    if (!c.KeepsPlaceholderMark) TEffectsManager::RemoveEffect<TVoidIma>(&source);
    source.SetMarc(1, 0xFF, 2);
    TBitmapShape& copy = Frame();
    try {
      copy.Assign(source);
      // Unlike FAIL, this does not leave the test, so the other case still runs.
      ADD_FAILURE() << "no error";
    } catch (const EAlbumError& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
}

TEST_F(PhotoFrame, AFailedCropIsReportedWithItsStages) {
  TBitmapShape& frame = Frame();
  const fs::path a = Png("a.png", 80, 60);
  frame.SetFileName(a.string());
  // A kernel the paint cannot copy for its own resampler.
  const platform::TKernelResampler resampler(std::make_unique<platform::TBoxKernel>());
  engine::TdtpPaintInfo info;
  // The paint is handed only a pointer, so the resampler is declared first and outlives the call.
  info.Resampler = &resampler;
  platform::TBitmap32 target(200, 200);
  try {
    frame.PaintDIB(target, info);
    FAIL() << "no error";
  } catch (const EAlbumError& e) {
    // The file name and the stage follow each other with no separator, and the text is compared
    // whole, so renaming a stage breaks this test.
    EXPECT_EQ(std::string(e.what()),
              "BitmapShape.PaintDib exc:" + a.string() + "retalla:DuplicateFilter");
  }
}

}  // namespace
}  // namespace album
