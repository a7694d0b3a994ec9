// The vector shape: its shared interface, template metafiles and the store, folders, storage
// and its twin.
#include "album/shapes/forma_shape.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "../album_test_support.h"
#include "album/document/album_error.h"
#include "album/effects/effects_manager.h"
#include "album/effects/shadow.h"
#include "album/shapes/clipart_shape.h"
#include "packages/project_photo_store.h"
#include "packages/project_store_save.h"
#include "packages/template_package.h"
#include "support/files.h"

namespace album {
namespace {

namespace fs = std::filesystem;

// 711 x 333 pixels.
std::string Metafile() {
  return testsupport::ReadFileBytes(testsupport::FixturesDir() / "metafile" / "clipart.wmf");
}

class VectorShape : public albumtest::AlbumTest {
 protected:
  VectorShape() {
    albumtest::AddPages(Document(), {"P"});
    Document().OpenWorkDir(dir_ / "album");
    // The resources folder is a static setting of TNVT, not of the document. It must be set before
    // GetMetafilesDir() is asked for, since the folder created next is found through it.
    packages::TNVT::SetResourcesDir(dir_ / "resources");
    fs::create_directories(packages::TNVT::GetMetafilesDir());
  }
  ~VectorShape() override { packages::TNVT::SetResourcesDir(dir_ / "resources"); }

  // A side of 0 leaves the size to the metafile, as with cliparts; a box with both sides is kept
  // when a file is set.
  TFormaShape& Add(float width, float height) {
    auto shape = std::make_unique<TFormaShape>();
    TFormaShape& added = *shape;
    Document().GetPage(0)->AddShape(std::move(shape));
    added.SetDocSize(width, height);
    return added;
  }
};

TEST_F(VectorShape, ItsContentIsFixedAlwaysPrintedAndNeverSwapped) {
  TFormaShape& shape = Add(10, 10);
  TFormaShape& other = Add(10, 10);
  // These three setters must have no effect: the getters below still report fixed, always printed
  // and not empty.
  shape.SetFixedContent(false);
  shape.SetAlwaysPrint(false);
  shape.SetEmpty(true);
  EXPECT_TRUE(shape.GetFixedContent());
  EXPECT_TRUE(shape.GetAlwaysPrint());
  EXPECT_TRUE(shape.GetStretchShape());
  EXPECT_FALSE(shape.GetEmpty());
  EXPECT_FALSE(shape.CanSwapContent(&other));
  EXPECT_EQ(shape.GetStateTemplates(true), nullptr);
  EXPECT_EQ(platform::WinColor(shape.Brush().Color), TFormaShape::kDefaultBrushColor);
  EXPECT_TRUE(shape.OverrideBrush() && shape.OverridePen());
}

TEST_F(VectorShape, TakesTheTemplateMetafileOrTheStoresCopy) {
  testsupport::WriteFileBytes(packages::TNVT::GetMetafilesDir() / "flor.wmf", Metafile());
  TFormaShape& fromTemplate = Add(0, 0);
  // Only the last part of the path is kept, even for a Windows path on another system, and the
  // metafile is then looked up by that name in the template folder.
  fromTemplate.SetFileName("C:\\plantillas\\flor.wmf");
  EXPECT_EQ(fromTemplate.GetFileName(), "flor.wmf");
  EXPECT_EQ(fromTemplate.PictureWidth(), 711);
  EXPECT_EQ(fromTemplate.PictureHeight(), 333);
  EXPECT_FLOAT_EQ(fromTemplate.DocHeight(), 50);
  // The shorter side becomes 50, so the scale is 333 / 50 = 6.66 and the width about 106.76.
  EXPECT_NEAR(fromTemplate.DocWidth(), 711 / (333 / 50.0), 1e-3);

  const fs::path project = dir_ / "project";
  fs::create_directories(project / "IMA_SRC");
  // This file goes only into the project saved to the store. The template folder does not have it,
  // so a picture of 711 pixels must come from the store.
  testsupport::WriteFileBytes(project / "IMA_SRC" / "hoja.wmf", Metafile());
  const fs::path store = dir_ / "boda.nvc2";
  packages::TPackage package;
  packages::SaveProjectToStore(package, store, project, packages::TProjectStoreValues{}, nullptr);
  Document().SetPhotoStore(std::make_shared<packages::TProjectPhotoStore>(store));
  TFormaShape& fromStore = Add(30, 20);
  fromStore.SetFileName("hoja.wmf");
  EXPECT_EQ(fromStore.PictureWidth(), 711) << "missing from the templates";
  EXPECT_FLOAT_EQ(fromStore.DocWidth(), 30) << "a box with both sides keeps them";
}

TEST_F(VectorShape, MovesItsFileIntoAFolderThatExists) {
  TFormaShape& shape = Add(10, 10);
  const std::string missing = (dir_ / "none").string();
  try {
    // The folder is checked even though the shape has no file yet, so a missing one raises in
    // either case.
    shape.MoveToFolder(missing);
    FAIL() << "no error";
  } catch (const EAlbumError& e) {
    EXPECT_EQ(std::string(e.what()), "No existe el directorio \"" + missing + "\"");
  }
  testsupport::WriteFileBytes(packages::TNVT::GetMetafilesDir() / "flor.wmf", Metafile());
  shape.SetFileName("flor.wmf");
  shape.MoveToFolder(dir_.path().string());
  // Folder and name are joined with a backslash whatever the platform's own separator, so the
  // expected text is built by hand and not with a path.
  EXPECT_EQ(shape.GetFileName(), dir_.path().string() + "\\flor.wmf");
}

TEST_F(VectorShape, AnEmptyFileNameClearsThePicture) {
  testsupport::WriteFileBytes(packages::TNVT::GetMetafilesDir() / "flor.wmf", Metafile());
  TFormaShape& shape = Add(10, 10);
  shape.SetFileName("flor.wmf");
  // Clearing has to drop the loaded metafile along with the name, or the shape would go on drawing
  // a picture it no longer names.
  shape.SetFileName("");
  EXPECT_EQ(shape.GetFileName(), "");
  EXPECT_TRUE(shape.MetafileResource().IsEmpty());
}

TEST_F(VectorShape, StorageKeepsFileAndColoursAndDefaultsToTheCurrentOnes) {
  TFormaShape& shape = Add(10, 10);
  shape.SetBrushColor(platform::clRed);
  shape.SetPenColor(platform::clBlue);
  shape.SetPenWidth(3);
  testsupport::WriteFileBytes(packages::TNVT::GetMetafilesDir() / "flor.wmf", Metafile());
  shape.SetFileName("flor.wmf");
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("Shape");
  shape.SaveToXml(node);
  // The copy belongs to no page or document, so what it reports afterwards comes from the XML and
  // the template folder.
  TFormaShape copy;
  copy.LoadFromXml(node);
  EXPECT_EQ(copy.GetFileName(), "flor.wmf");
  EXPECT_EQ(copy.BrushColor(), platform::clRed);
  EXPECT_EQ(copy.PenColor(), platform::clBlue);
  EXPECT_EQ(copy.PenWidth(), 3);

  TFormaShape bare;
  bare.SetPenWidth(2);
  pugi::xml_document none;
  // The node has no attributes. The pen width of 2 set beforehand survives, which shows that
  // missing values fall back to the shape's current ones and not to fixed defaults.
  bare.LoadFromXml(none.append_child("Shape"));
  EXPECT_EQ(bare.BrushColor(), TFormaShape::kDefaultBrushColor);
  EXPECT_EQ(bare.PenWidth(), 2);
}

TEST_F(VectorShape, TheGeometryLockIsJournalledAndUndone) {
  TFormaShape& shape = Add(10, 10);
  // Adding and sizing the shape may leave entries of their own, so the journal is emptied to make
  // the count below speak for the lock alone.
  Document().ClearUndo();
  shape.SetFixedParams(true);
  EXPECT_FALSE(shape.AllowMove());
  ASSERT_EQ(Document().GetUndoCount(), 1);
  EXPECT_EQ(Document().GetUndoCommand(0)->PropertyName, "FixedParams:f");
  // Undo has to restore the lock and, with it, the permission to move that depends on it.
  Document().Undo();
  EXPECT_FALSE(shape.GetFixedParams());
  EXPECT_TRUE(shape.AllowMove());
}

TEST_F(VectorShape, ItsTwinIsEmptyWithAnEqualShadow) {
  TFormaShape& shape = Add(10, 10);
  // The flag is set with no shadow effect on the shape, and the first twin comes out without a
  // shadow: it follows the effect, not the flag.
  shape.SetShadowEnabled(true);
  std::unique_ptr<engine::TdtpShape> plain = shape.CreateEmptyTwin();
  EXPECT_FALSE(SharedOf(plain.get())->GetShadowEnabled());

  auto shadow = std::make_unique<TShadow>();
  // The value 7 is a marker: finding it in the twin shows that the shadow's settings were copied
  // and not just a new shadow made.
  shadow->GetData()->SetDeltaX(7);
  TEffectsManager::AddEffectToShape(shape, std::move(shadow));
  std::unique_ptr<engine::TdtpShape> twin = shape.CreateEmptyTwin();
  auto& forma = dynamic_cast<TFormaShape&>(*twin);
  EXPECT_EQ(forma.GetFileName(), "");
  EXPECT_TRUE(forma.GetShadowEnabled());
  TShadow* copy = nullptr;
  // The twin's effects are searched by type, because the position of the shadow among them is not
  // part of what is promised.
  for (int i = 0; i < forma.GetEffectCount(); ++i)
    if (auto* effect = dynamic_cast<TShadow*>(forma.GetEffects(i))) copy = effect;
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->Enabled());
  EXPECT_EQ(copy->GetData()->DeltaX(), 7);
}

TEST_F(VectorShape, TheMouseIsFoundInTheParentOfVectorShapesAndCliparts) {
  TFormaShape& shape = Add(10, 10);
  auto clip = std::make_unique<TClipartShape>();
  TClipartShape& clipart = *clip;
  Document().GetPage(0)->AddShape(std::move(clip));
  Document().MouseMove(0, 120, 90);
  // The mouse is given in client pixels, so it is converted to document coordinates and then to
  // those of the page, the parent of both shapes.
  const platform::TFloatPoint expected =
      Document().GetCurrentPage()->DocumentToLocal(Document().ClientToDoc({120, 90}));
  for (const platform::TFloatPoint found :
       {shape.GetMousePosInParent(), clipart.GetMousePosInParent()}) {
    EXPECT_NEAR(found.X, expected.X, 1e-3);
    EXPECT_NEAR(found.Y, expected.Y, 1e-3);
  }
  // A shape without a parent has no coordinates to convert to, so asking raises instead of
  // returning a point.
  TFormaShape loose;
  try {
    loose.GetMousePosInParent();
    FAIL() << "no error";
  } catch (const EAlbumError& e) {
    EXPECT_STREQ(e.what(), "Assertion failure");
  }
}

TEST_F(VectorShape, ABoxTooWideForTheMarginsIsStillPlacedAtTheLeftMargin) {
  TPage& page = *Document().GetPage(0);
  page.SetMarginLeft(10);
  page.SetMarginRight(10);
  TFormaShape& shape = Add(10, 10);
  int told = 0;
  shape.OnGeometryChanged = [&](engine::TdtpShape*) { ++told; };
  // The margins leave 580 of the page's 600 mm, so a width of 700 cannot fit. The shape is still
  // moved from 20 to the left margin at 10 and keeps its width, whereas a photo frame in this
  // position ignores the change.
  shape.SetDocBounds(20, 20, 700, 20);
  EXPECT_FLOAT_EQ(shape.DocLeft(), 10);
  EXPECT_FLOAT_EQ(shape.DocWidth(), 700);
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace album
