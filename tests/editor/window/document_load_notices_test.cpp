/*
 * Checks what the user is told when parts of a saved project cannot be read, and in what state the
 * album is left. Each scenario writes a project folder, packs it into a store, opens that store
 * through the window model and paints the first page, since some failures surface only while
 * painting. The recorded prompts, the modified flag and the shapes on the page are then compared
 * with the expected ones. Handlers and prepared answers have to be in place before the open,
 * because questions and binding happen inside it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <typeinfo>

#include "album/document/document.h"
#include "album/effects/alpha_double_mask.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/effects_manager.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/clipart_shape.h"
#include "packages/package.h"
#include "packages/project_store_save.h"
#include "packages/template_package.h"
#include "platform/memory_stream.h"
#include "support/album_definition.h"
#include "support/files.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using editor::IEditorPrompts;
using testsupport::TDefinitionFrame;

// The retry question is compared as a whole. The texts for a read failure and a broken clipart are
// beginnings, completed at run time with a file name or a page label.
const std::string kRetry =
    "No se puede leer una de las imágenes. Compruebe que se tiene acceso al proyecto.\r\n¿Desea "
    "reintentar el acceso al fichero?";
const std::string kReadFailure = "Una de las imágenes no se pudo leer correctamente: ";
const std::string kMaskError = "Error al aplicar una máscara. Compruebe el documento resultante.";
const std::string kEffectError = "Error al aplicar un efecto. Compruebe el documento resultante.";
const std::string kLoadErrors =
    "El proyecto contiene errores y algunas imágenes no se han podido leer";
const std::string kBrokenClipart = "Se ha encontrado un clipart erróneo en la página ";

// Builds the stored form of a mask effect: switched on, and naming its picture by file name alone.
// The tests put the damaged file of that name in the matching masks folder.
std::string Effect(const std::string& name, const std::string& className,
                   const std::string& picture) {
  return "<efecte nom=\"" + name + "\" clase=\"" + className +
         "\"><param name=\"mascara\" value=\"" + picture +
         "\"/><param name=\"active\" value=\"1\"/></efecte>";
}

// Leaves a file that exists but cannot be decoded, which is a different failure from a missing
// file. The folder is created first because it may not be there yet.
void Damage(const fs::path& picture) {
  fs::create_directories(picture.parent_path());
  testsupport::WriteFileBytes(picture, "damaged");
}

// A saved project is opened from a definition the test writes; the window then paints its
// first page.
class DocumentLoadNotices : public editortest::WindowFixture {
 protected:
  // One scenario: the page to store, the answers the user will give, and what must have been
  // shown, asked and changed once the page has been painted.
  struct TCase {
    const char* Name;
    std::string Page;
    std::deque<IEditorPrompts::TAnswer> Answers;
    // Runs once the album is open, before the page is painted.
    std::function<void()> BeforePaint;
    std::vector<std::string> Shown;  // how each text shown begins
    std::vector<std::string> ErrorQuestions;
    // Whether the album counts as changed after the first paint, before Check runs.
    bool Modified;
    std::function<void()> Check;
    // Runs as the user is asked, before the answer.
    std::function<void()> OnQuestion = nullptr;
  };

  // Goes through a scratch file because the encoder writes to disk. Each call overwrites the same
  // picture.png, so callers get the bytes rather than the path.
  std::string PngBytes(int width, int height) {
    platform::TBitmap32 picture(width, height);
    picture.Clear(0xFF3366CC);
    const fs::path file = dir_ / "picture.png";
    engine::SaveBitmap32ToPngFile(picture, file, false, 6);
    return testsupport::ReadFileBytes(file);
  }

  // "album.def", the photos in IMA_SRC and "FONTS.DAT" stored as the program stores a project
  // of the product template.
  fs::path Store(const std::string& name, const std::string& page) {
    const fs::path work = dir_ / name;
    fs::create_directories(work / "IMA_SRC");
    testsupport::WriteFileBytes(work / "IMA_SRC" / "a.png", PngBytes(64, 48));
    // b.png is packed like a real photo but holds plain text, so the frames that use it fail on
    // decoding, not on a missing entry.
    testsupport::WriteFileBytes(work / "IMA_SRC" / "b.png", "not a picture");
    testsupport::WriteFileBytes(work / "album.def", testsupport::AlbumDefinition({page}));
    platform::TMemoryStream fonts;
    // The font data comes from the fixture's own document, so the project carries a FONTS.DAT in
    // the format the program writes.
    Document().FontManager()->SaveToStream(fonts);
    testsupport::WriteFileBytes(work / "FONTS.DAT",
                                std::string(fonts.Bytes().begin(), fonts.Bytes().end()));
    packages::TProjectStoreValues values;
    values.TemplatePackage = Template;
    values.TemplateVersion = 1;
    packages::TPackage package;
    const fs::path store = dir_ / (name + ".nvc2");
    packages::SaveProjectToStore(package, store, work, values, nullptr);
    return store;
  }

  // Runs the whole load synchronously: when it returns, the document is either bound to the facade
  // or has failed.
  void Open(const fs::path& store) {
    Model->SetRequest(Request(editor::TLoadKind::SavedProject, store));
    Model->OpenProject(false, dir_.path());
  }

  // The bitmap is thrown away; the rendering matters for its side effects, as it makes the effects
  // load their pictures and report failures.
  void PaintFirstPage() {
    platform::TBitmap32 bitmap;
    Album().RenderPageShape(*Album().GetPage(0), bitmap, false, 25.4f);
  }

  album::TPage& FirstPage() { return *Album().GetPage(0); }

  // The first page's photo frame, background aside.
  album::TBitmapShape& Photo() {
    album::TPage& page = FirstPage();
    for (int i = 0; i < page.GetShapeCount(); ++i)
      if (typeid(*page.GetShapes(i)) == typeid(album::TBitmapShape))
        return static_cast<album::TBitmapShape&>(*page.GetShapes(i));
    // Throwing makes a page without a frame fail the test at once, instead of handing back a
    // reference to nothing.
    throw std::runtime_error("no photo frame");
  }

  template <class TKind>
  int ShapesOf() {
    // Compares the exact class, so a shape of a class derived from TKind is not counted.
    album::TPage& page = FirstPage();
    int count = 0;
    for (int i = 0; i < page.GetShapeCount(); ++i)
      if (typeid(*page.GetShapes(i)) == typeid(TKind)) ++count;
    return count;
  }

  // Uses the readable a.png, so that a notice can come only from the effect and not from the photo
  // below it.
  static TDefinitionFrame WithEffect(const std::string& effect) {
    TDefinitionFrame frame("a.png");
    frame.Effects = effect;
    return frame;
  }
};

TEST_F(DocumentLoadNotices, TellTheUserWhatCouldNotBeReadAndOpenTheAlbum) {
  using IEditorPrompts::TAnswer::No;
  using IEditorPrompts::TAnswer::Yes;
  const std::vector<TCase> cases = {
      {"a readable album tells nothing and opens unchanged",
       testsupport::AlbumPage({TDefinitionFrame("a.png")}),
       {},
       nullptr,
       {},
       {},
       false,
       [this] { EXPECT_EQ(Photo().PictureWidth(), 64); }},
      {"a mask whose picture is damaged is switched off",
       testsupport::AlbumPage({WithEffect(Effect("alphamask", "TAlphaMask", "m.png"))}),
       {},
       [] { Damage(packages::TNVT::GetMasksDir() / "m.png"); },
       {kMaskError},
       {},
       true,
       [this] {
         // The effect has to be still on the frame and merely inactive: the definition stored
         // active as 1, and the failure turned it to 0. That change is why this row expects a
         // modified album.
         auto* mask = dynamic_cast<album::TAlphaMask*>(
             album::TEffectsManager::FindEffect<album::TAlphaMask>(&Photo()));
         ASSERT_NE(mask, nullptr);
         EXPECT_EQ(mask->GetActive(), 0);
       }},
      {"another effect that fails stays as stored",
       testsupport::AlbumPage({WithEffect(Effect("alphamask2", "TAlphaDoubleMask", "d.mng"))}),
       {},
       [] { Damage(packages::TNVT::GetMasks2Dir() / "d.mng"); },
       {kEffectError},
       {},
       false,
       [this] {
         // Unlike the single mask, this effect keeps its stored active value of 1, so nothing in
         // the album differs and it stays unmodified.
         auto* mask = dynamic_cast<album::TAlphaDoubleMask*>(
             album::TEffectsManager::FindEffect<album::TAlphaDoubleMask>(&Photo()));
         ASSERT_NE(mask, nullptr);
         EXPECT_EQ(mask->GetActive(), 1);
       }},
      {"an unreadable photo is read again once the user brought it back",
       testsupport::AlbumPage({TDefinitionFrame("b.png")}),
       {Yes},
       nullptr,
       {},
       {kRetry},
       false,
       [this] {
         // The question handler replaces the file with a 32 by 24 picture before the answer Yes is
         // given. A width of 32, not the 64 of a.png, shows that the retry read the new file.
         EXPECT_EQ(Photo().PictureWidth(), 32);
         EXPECT_FALSE(Photo().GetEmpty());
       },
       [this] { testsupport::WriteFileBytes(Photo().FileName(), PngBytes(32, 24)); }},
      {"an unreadable photo given up is told once and shows the placeholder",
       testsupport::AlbumPage({TDefinitionFrame("b.png")}),
       {No},
       nullptr,
       {kReadFailure},
       {kRetry},
       false,
       [this] {
         // A second paint of the same page would repeat the notice or the question if the failure
         // were not remembered.
         PaintFirstPage();
         EXPECT_EQ(Prompts.Shown, std::vector<std::string>{kReadFailure + Photo().FileName()});
         EXPECT_EQ(Prompts.ErrorQuestions.size(), 1u) << "painted again, not asked again";
         EXPECT_TRUE(Photo().FileName().ends_with("b.png")) << "the frame keeps its photo";
       }},
      {"a broken clipart is taken off its page with a notice",
       testsupport::AlbumPageOfShapes(TDefinitionFrame("a.png").Element() +
                                      testsupport::ClipartElement("")),
       {},
       nullptr,
       {kBrokenClipart},
       {},
       true,  // the album lost the clipart
       [this] {
         // The notice is checked in full here, because the table compares only its beginning and
         // the page label is known only once the album is open.
         EXPECT_EQ(Prompts.Shown,
                   std::vector<std::string>{kBrokenClipart + FirstPage().GetPageLabel() +
                                            "\r\nEl clipart ha sido eliminado"});
         EXPECT_EQ(ShapesOf<album::TClipartShape>(), 0);
         // The photo frame on the same page has to survive the removal of its neighbour.
         EXPECT_EQ(ShapesOf<album::TBitmapShape>(), 1);
       }},
      {"a photo missing from the project is reported and the album opens",
       testsupport::AlbumPage({TDefinitionFrame("a.png"), TDefinitionFrame("c.png")}),
       {},
       nullptr,
       {kLoadErrors},
       {},
       false,
       [this] { EXPECT_EQ(ShapesOf<album::TBitmapShape>(), 2); }},
  };
  int number = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The fixture is shared by all rows, so texts, answers and the question handler of the
    // previous row are dropped first.
    Prompts = {};
    Prompts.Answers = c.Answers;
    Prompts.OnQuestion = c.OnQuestion;
    // The counter gives each row its own folder and store, caso1, caso2 and so on, so no row opens
    // files left by another.
    Open(Store("caso" + std::to_string(++number), c.Page));
    ASSERT_NE(Facade.GetDocument(), nullptr) << testing::PrintToString(Prompts.Shown);
    EXPECT_TRUE(View.Shown);
    if (c.BeforePaint) c.BeforePaint();
    PaintFirstPage();
    // The sizes have to agree before the loop indexes Shown by the expected count.
    ASSERT_EQ(Prompts.Shown.size(), c.Shown.size()) << testing::PrintToString(Prompts.Shown);
    for (size_t i = 0; i < c.Shown.size(); ++i)
      EXPECT_TRUE(Prompts.Shown[i].starts_with(c.Shown[i])) << Prompts.Shown[i];
    EXPECT_EQ(Prompts.ErrorQuestions, c.ErrorQuestions);
    // Read before Check, which may paint the page again.
    EXPECT_EQ(Album().Modified(), c.Modified);
    if (c.Check) c.Check();
    // The next row has to start without an open document, or its check for a loaded one could pass
    // on this album.
    Model->CloseDocument();
  }
}

// Saving keeps what the user saw of an album whose effect failed as it was first painted.
TEST_F(DocumentLoadNotices, AnEffectThatFailsWhileTheAlbumIsBoundMakesItStartModified) {
  const fs::path store = Store(
      "efecto",
      testsupport::AlbumPage({WithEffect(Effect("alphamask2", "TAlphaDoubleMask", "d.mng"))}));
  // The handler runs inside OpenProject, so it is set before Open. The table has the same damage
  // done after the open and expects an unmodified album; here the failure falls within the open
  // and the album starts modified.
  Model->OnDocumentBound = [this](album::TDocument&) {
    Damage(packages::TNVT::GetMasks2Dir() / "d.mng");
    PaintFirstPage();
  };
  Open(store);
  ASSERT_NE(Facade.GetDocument(), nullptr);
  // The whole list is compared: one failing effect gives one notice, even though the page is
  // painted while the album is still being opened.
  EXPECT_EQ(Prompts.Shown, std::vector<std::string>{kEffectError});
  EXPECT_TRUE(Album().Modified());
}

}  // namespace
