/*
 * Reads a live album through TPersistDoc in two ways: pumped by Transfer into a TPersistXML file,
 * or asked value by value through its getters. The getters answer for a current position, so calls
 * must come in order: Begin, then FirstPage or NextPage, then FirstShape or NextShape, then the
 * effect and its parameters. The expected strings are the forms a definition stores, such as -1
 * for a true flag. Tests that save also check the thumbnails, the list of used files and what
 * stays on disk after a failure.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <functional>
#include "album/album_test_support.h"
#include "album/effects/shadow.h"
#include "album/failing_file_ops.h"
#include "album/shapes/background.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "engine/raster/jpeg_helpers.h"
#include "persist/persist_doc.h"
#include "persist/persist_error.h"
#include "persist/persist_xml.h"
#include "platform/file_ops.h"
#include "support/files.h"

namespace persist {
namespace {

using albumtest::AddPages;

class PersistDocRead : public albumtest::AlbumTest {
 protected:
  album::TBitmapShape& AddFrame(album::TPage& page) {
    auto frame = std::make_unique<album::TBitmapShape>();
    // Taken before the move: only the ownership passes to the page, the shape keeps its address,
    // so the reference stays valid as long as the page keeps the shape.
    album::TBitmapShape& added = *frame;
    page.AddShape(std::move(frame));
    added.SetDocBounds(20, 20, 40, 30);
    return added;
  }

  // The album saved as a definition, thumbnails into thumbs/.
  pugi::xml_document Save() {
    TPersistDoc source(&Document());
    source.ThumbsDir = Thumbs().string();
    source.UsedFiles = &Used;
    source.Kind = TPersists::kSave;
    const std::string file = (dir_ / "album.def").string();
    TPersistXML target(file);
    // The first argument receives the values and the second gives them. The file is parsed while
    // the target still exists, so the definition must be complete on disk when Transfer returns.
    source.Transfer(target, source);
    pugi::xml_document tree;
    EXPECT_TRUE(tree.load_file(file.c_str()));
    return tree;
  }

  std::filesystem::path Thumbs() const { return dir_ / "thumbs"; }

  // Filled by Save through the pointer in UsedFiles; as a member of the fixture it is still there
  // after the source is gone.
  std::vector<std::string> Used;
};

TEST_F(PersistDocRead, ThumbnailLabelsFollowThePageNumbers) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Pages;
    std::vector<std::string> Labels;
  };
  // The labels show how numbers are used up. In the first case the cover takes none, EE takes 1
  // and 2, NN takes none, EN takes only 3, and P gets 4. NE likewise takes one number, so the EE
  // after it starts at 2. A cover type that is not the first page gets no TAPA: after P with 1, SC
  // is labelled 1 as well.
  const TCase cases[] = {
      {"cover, spreads and a single page",
       {"DC", "EE", "NN", "EN", "P"},
       {"TAPA.jpg", "Página 1-2.jpg", "No editable.jpg", "Página 3.jpg", "Página 4.jpg"}},
      {"a cover that is not the first page", {"P", "SC"}, {"Página 1.jpg", "Página 1.jpg"}},
      {"a spread after a non-editable half",
       {"DC", "NE", "EE"},
       {"TAPA.jpg", "Página 1.jpg", "Página 2-3.jpg"}},
  };
  for (const TCase& c : cases) {
    // A label depends on the pages before it, so each case needs a document without those of the
    // previous case.
    NewDocument();
    AddPages(Document(), c.Pages);
    for (size_t index = 0; index < c.Labels.size(); ++index)
      EXPECT_EQ(TPersistDoc::ThumbnailLabel(Document(), static_cast<int>(index)), c.Labels[index])
          << c.Name << ", page " << index;
  }
}

TEST_F(PersistDocRead, SavingStoresEachPageThumbnailAsJpegAndListsIt) {
  AddPages(Document(), {"DC", "EE", "NN"});
  Save();
  for (const char* name : {"#000@TAPA.jpg", "#001@Página 1-2.jpg", "#002@No editable.jpg"}) {
    SCOPED_TRACE(name);
    platform::TBitmap32 picture;
    engine::TJpegImageSize size;
    // Decoding the file shows that it really holds a JPEG, which its extension alone would not.
    engine::LoadJpegFileToBitmap32(Thumbs() / name, picture, size);
    EXPECT_FALSE(picture.Empty());
    // The thumbnail of page 0 is the measure for the three files, so the test relies on these
    // pages having equally wide thumbnails.
    EXPECT_EQ(picture.Width(), Document().GetPage(0)->GetThumbnail()->Width());
  }
  // The file name is "#", the page index from zero in three digits, "@" and the label. The list
  // has the same names without ".jpg", in page order.
  EXPECT_EQ(Used, (std::vector<std::string>{"#000@TAPA", "#001@Página 1-2", "#002@No editable"}));
}

TEST_F(PersistDocRead, AFailedSaveLeavesTheOldThumbnailAndDefinition) {
  AddPages(Document(), {"DC", "EE"});
  std::filesystem::create_directories(Thumbs());
  const std::string thumbnail = (Thumbs() / "#000@TAPA.jpg").string();
  const std::string definition = (dir_ / "album.def").string();
  for (albumtest::TFailingOps::TStep step : albumtest::TFailingOps::kSteps) {
    // Both files are written afresh for every step, before the failing operations are installed,
    // so each step starts from known contents and the set-up itself cannot fail through them.
    testsupport::WriteFileBytes(thumbnail, "old thumbnail");
    testsupport::WriteFileBytes(definition, "old definition");
    // Declared before the scope that refers to it, so it is destroyed after the scope has ended.
    albumtest::TFailingOps failing(step);
    platform::TScopedFileOps scope(failing);
    EXPECT_THROW(Save(), std::runtime_error) << "step " << step;
    EXPECT_EQ(testsupport::ReadFileBytes(thumbnail), "old thumbnail") << "step " << step;
    EXPECT_EQ(testsupport::ReadFileBytes(definition), "old definition") << "step " << step;
  }
}

// The page thumbnails are made again by every save: only the definition waits on the disk (its
// file and its folder synced), however many pages the album has; no temporary file stays.
TEST_F(PersistDocRead, ASaveSyncsItsDefinitionAndNotThePageThumbnails) {
  class TCountingSyncs : public platform::TFileOps {
   public:
    void Sync(int fd, const std::filesystem::path& path) override {
      ++Syncs;
      // Passes the call on, so the save runs as usual and is only counted.
      TFileOps::Sync(fd, path);
    }
    int Syncs = 0;
  } counting;
  // Four pages give four thumbnails; if these were synced too, the count would rise well above the
  // two of the definition.
  AddPages(Document(), {"DC", "EE", "EE", "EE"});
  {
    platform::TScopedFileOps scope(counting);
    Save();
  }
  EXPECT_EQ(counting.Syncs, 2);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Thumbs()))
    names.push_back(entry.path().filename().string());
  // The count catches an extra file under any name; the check for a leading dot catches a
  // temporary one left in place of a thumbnail.
  EXPECT_EQ(names.size(), 4u);
  for (const std::string& name : names) EXPECT_NE(name[0], '.') << name;
}

TEST_F(PersistDocRead, NoThumbnailFolderStoresNone) {
  AddPages(Document(), {"EE"});
  // ThumbsDir keeps its initial value here, unlike in Save(), and the transfer must then leave the
  // thumbnail step out without an error.
  TPersistDoc source(&Document());
  TPersistXML target((dir_ / "album.def").string());
  source.Transfer(target, source);
  EXPECT_FALSE(std::filesystem::exists(Thumbs()));
}

TEST_F(PersistDocRead, AThumbnailFolderThatCannotBeMadeIsAClearError) {
  AddPages(Document(), {"EE"});
  TPersistDoc source(&Document());
  // The parent folder "missing" does not exist. A save makes the last folder of the path but not
  // the ones above it, so this path must fail.
  source.ThumbsDir = (dir_ / "missing" / "thumbs").string();
  TPersistXML target((dir_ / "album.def").string());
  try {
    source.Transfer(target, source);
    FAIL() << "no error";
  } catch (const std::runtime_error& failure) {
    // A search from the end that may start only at position 0 is a test for a prefix. The reason
    // after the colon is left open, as it comes from the failure itself.
    EXPECT_EQ(std::string(failure.what())
                  .rfind("Imposible crear la carpeta " + source.ThumbsDir + ": ", 0),
              0u)
        << failure.what();
  }
}

TEST_F(PersistDocRead, ValuesTravelInTheirDefinitionForms) {
  AddPages(Document(), {"EE"});
  album::TPage& page = *Document().GetPage(0);
  album::TBitmapShape& frame = AddFrame(page);
  frame.SetFixedContent(true);
  // Each step is appended with its own "@", so 1, 1, 3 is read back below as "1@1@3@".
  for (int step : {1, 1, 3}) frame.RotateStep(step);
  auto memo = std::make_unique<album::TMemoShape>();
  // An empty default text is not stored as empty: the source content reads "--" in the list below.
  memo->SetDefaultText("");
  page.AddShape(std::move(memo));
  Document().SetPhotoFrameCount(7);

  TPersistDoc reader(&Document());
  ASSERT_TRUE(reader.Begin());
  ASSERT_TRUE(reader.FirstPage());
  EXPECT_EQ(reader.GetIsTemplate(), "False");
  Document().SetIsTemplate(true);
  EXPECT_EQ(reader.GetIsTemplate(), "True");
  const std::string counted = std::to_string(Document().CountPhotoFrames());
  EXPECT_EQ(reader.GetMaxImages(), counted) << "the frames present, not the stored count";
  // Added after Begin, so the higher count shows that the frames are counted at each call and not
  // once at the start.
  AddFrame(page);
  EXPECT_EQ(reader.GetMaxImages(), std::to_string(std::stoi(counted) + 1));
  // Without a date text in the document, GetDate gives the current local day; a text that is set
  // wins. The ten characters of the date and the closing zero fit in 16.
  char today[16];
  const std::time_t now = std::time(nullptr);
  std::strftime(today, sizeof today, "%d/%m/%Y", std::localtime(&now));
  EXPECT_EQ(reader.GetDate(), today);
  Document().SetDateText("01/02/2003");
  EXPECT_EQ(reader.GetDate(), "01/02/2003");
  EXPECT_EQ(reader.GetPageClass(), "TDoublePage");

  std::vector<std::string> seen;
  for (bool more = reader.FirstShape(); more; more = reader.NextShape()) {
    const std::string kind = reader.GetShapeClass();
    if (kind == album::TBitmapShape::kClassName)
      seen.push_back(kind + " " + reader.GetFixedContent() + " " + reader.GetRotateHistoric() +
                     " " + reader.GetFixedParams());
    if (kind == album::TBackGround::kClassName)
      seen.push_back(kind + " " + reader.GetRotateHistoric() + "|" + reader.GetEmpty());
    if (kind == album::TMemoShape::kClassName)
      seen.push_back(kind + " " + reader.GetSourceContent());
  }
  // The spread gives two backgrounds first, then the shapes in the order they were added: frame,
  // memo, frame. The second frame has never been turned, so its empty history leaves two blanks in
  // a row in "0  0".
  EXPECT_EQ(seen, (std::vector<std::string>{"TBackGround |-1", "TBackGround |-1",
                                            "TBitmapShape -1 1@1@3@ 0", "TMemoShape --",
                                            "TBitmapShape 0  0"}));
}

TEST_F(PersistDocRead, EveryFamilyGivesItsValuesInTheirForms) {
  AddPages(Document(), {"SC", "P"});
  album::TPage& page = *Document().GetPage(1);
  page.GetResolution().SetValue(300);
  page.GetBackground(0)->SetEmpty(false);
  // The reader is expected to give this colour by name, as clWhite, while the text colours set
  // further down come out as decimal integers.
  page.GetBackground(0)->SetBackColor(0xFFFFFFFF);
  album::TBitmapShape& frame = AddFrame(page);
  frame.SetMasterAlpha(128);
  frame.SetRotateAngle(2);
  // -1 marks proportions that are not known yet, and it must travel as it is.
  frame.SetAmpProp(-1);
  album::TISharedUtility::AddShadow(frame);
  frame.SetShadowEnabled(true);
  auto line = std::make_unique<album::TTextShape>();
  line->SetFontColor(0x0000FF);
  line->SetSrcContent("Título");
  page.AddShape(std::move(line));
  auto bubble = album::TBubbleShape::CreateWithMemo("¡Hola!");
  // 0xFF0000 is 255 * 65536 = 16711680, the text expected below.
  bubble->SetFontColor(0xFF0000);
  // Style value 4 is the underline bit alone, which the getter reduces to 1.
  bubble->SetFontStyle(4);
  page.AddShape(std::move(bubble));

  TPersistDoc reader(&Document());
  reader.Begin();
  reader.FirstPage();
  // Moves from the cover to page 1, the one filled above. The page values in the table are read
  // here, before a shape is looked for.
  reader.NextPage();
  // Positions the reader on the first shape of the class.
  const auto at = [&](const std::string& className) {
    // Starts again from the first shape each time, so the order of the shape cases is free. A
    // missing class is recorded as a failure but does not stop the test.
    for (bool more = reader.FirstShape(); more; more = reader.NextShape())
      if (reader.GetShapeClass() == className) return;
    ADD_FAILURE() << "no " << className;
  };
  // The getters are stored as functions because they must run after the reader has been
  // positioned, not while the table is built.
  struct TCase {
    const char* Name;
    const char* Shape;  // empty: a page value
    std::function<std::string()> Get;
    std::string Expected;
  };
  const TCase cases[] = {
      {"page dpi as stored", "", [&] { return reader.GetPageDpi(); }, "300"},
      {"document dpi in dots per inch", "", [&] { return reader.GetDpi(); }, "150"},
      {"no split background off spreads", "",
       [&] { return std::to_string(reader.GetDoubleBackground()); }, "0"},
      {"page class", "", [&] { return reader.GetPageClass(); }, "TPage"},
      {"covers", "", [&] { return std::to_string(reader.GetCoverPageCount()); }, "1"},
      {"back colour by name", "TBackGround", [&] { return reader.GetBackColor(); }, "clWhite"},
      {"background not empty", "TBackGround", [&] { return reader.GetEmpty(); }, "0"},
      {"alpha as integer text", "TBitmapShape", [&] { return reader.GetShapeAlpha(); }, "128"},
      {"quarter turns", "TBitmapShape", [&] { return reader.GetRotate(); }, "2"},
      {"proportions not yet known", "TBitmapShape", [&] { return reader.GetWidthProp(); }, "-1"},
      {"shadow switch", "TBitmapShape", [&] { return reader.GetShadowEnabled(); }, "-1"},
      {"text colour as integer", "TTextShape", [&] { return reader.GetTextColor(); }, "255"},
      {"text line source", "TTextShape", [&] { return reader.GetSourceContent(); }, "Título"},
      {"sixteen path numbers", "TTextShape",
       [&] {
         // Counts the marks, not the numbers: sixteen are found only if the last number is
         // followed by "@" too.
         const std::string points = reader.GetPoints();
         return std::to_string(std::count(points.begin(), points.end(), '@'));
       },
       "16"},
      {"bubble colour unsigned", "TBubbleShape", [&] { return reader.GetBubbleColor(); },
       "16711680"},
      {"bubble underline bit", "TBubbleShape",
       [&] { return std::to_string(reader.GetBubbleUnderline()); }, "1"},
      {"bubble source always empty", "TBubbleShape",
       [&] { return reader.GetBubbleSourceContent(); }, ""},
  };
  for (const TCase& c : cases) {
    if (*c.Shape) at(c.Shape);
    EXPECT_EQ(c.Get(), c.Expected) << c.Name;
  }
}

TEST_F(PersistDocRead, EffectParametersAreReadByTheirNames) {
  AddPages(Document(), {"P"});
  album::TBitmapShape& frame = AddFrame(*Document().GetPage(0));
  album::TISharedUtility::AddShadow(frame).GetData()->SetProperty("deltaX", "7");
  TPersistDoc reader(&Document());
  reader.Begin();
  reader.FirstPage();
  reader.FirstShape();
  // The first shape of the page is its background; the frame with the shadow comes next.
  ASSERT_TRUE(reader.NextShape());
  std::string shadow;
  for (bool more = reader.FirstEffect(); more; more = reader.NextEffect()) {
    if (!reader.IsShadowEffect()) continue;
    for (bool param = reader.FirstEffectParam(); param; param = reader.NextEffectParam()) {
      const std::string name = reader.GetEffectParamName();
      shadow += name + "=" + reader.GetEffectParamValue(name) + ";";
    }
    // When the parameter loop ends the position is past the last one, and asking for a name there
    // must throw instead of repeating the last name.
    EXPECT_THROW(reader.GetEffectParamName(), EPersistError) << "past the list";
  }
  // Also fails when no shadow effect was met, since the collected text is then empty.
  EXPECT_NE(shadow.find("deltaX=7;"), std::string::npos) << shadow;
}

TEST_F(PersistDocRead, ShapeGettersOfAnotherClassAreAnInvalidCast) {
  AddPages(Document(), {"P"});
  TPersistDoc reader(&Document());
  reader.Begin();
  reader.FirstPage();
  // The first shape is the background, so a getter for text has the wrong class. The page is a
  // plain one, and GetEditablePageCount is refused with the same error type.
  ASSERT_TRUE(reader.FirstShape());
  EXPECT_THROW(reader.GetTextFont(), EPersistError);
  EXPECT_THROW(reader.GetEditablePageCount(), EPersistError);
}

}  // namespace
}  // namespace persist
