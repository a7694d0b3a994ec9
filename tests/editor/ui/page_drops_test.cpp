// Drops on the editor window's page view: each browser's thumbnail and each toolbox button,
// dragged onto the page the window shows, lands as one undo step that the window's undo button
// takes back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDrag>
#include <QMimeData>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

#include "../../engine/emf_builder.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/alpha_mask.h"
#include "album/shapes/background.h"
#include "album/shapes/memo_shape.h"
#include "editor/ui/properties/frame_bitmap_he.h"
#include "editor/ui/window/form_alert_low_res.h"
#include "editor_window_fixture.h"
#include "persist/persist_manager.h"
#include "sources/drag/drag_object_color.h"
#include "sources/drag/drag_object_ex.h"
#include "sources/drag/drag_text.h"
#include "sources/ui/drag_button_view.h"
#include "sources/ui/drag_color_panel.h"
#include "sources/ui/drag_payload.h"
#include "sources/ui/thumbnail_view.h"
#include "sources/ui/window_drag.h"

namespace {

namespace fs = std::filesystem;
using editor::TBrowserKind;

// What the page shows: its shapes with their pictures, colours, frames and masks.
std::string Shown(const album::TPage& page) {
  std::ostringstream shown;
  for (int i = 0; i < page.GetShapeCount(); ++i) {
    const engine::TdtpShape& shape = *page.GetShapes(i);
    shown << typeid(shape).name() << " at " << shape.DocLeft() << "," << shape.DocTop() << " "
          << shape.DocWidth() << "x" << shape.DocHeight();
    if (const auto* frame = dynamic_cast<const album::TBitmapShape*>(&shape)) {
      shown << " " << frame->FileName();
      const auto* effect = frame->FindEffect<album::TAlphaFrame>();
      const auto* mask = frame->FindEffect<album::TAlphaMask>();
      shown << " frame " << (effect && effect->GetActive()) << " mask "
            << (mask && mask->GetActive());
    }
    // A transparent colour shows the page's white.
    if (const auto* background = dynamic_cast<const album::TBackGround*>(&shape))
      shown << " colour " << (background->BackColor() >> 24 ? background->BackColor() : ~0u);
    shown << "\n";
  }
  return shown.str();
}

class PageDrops : public editortest::EditorWindowFixture {
 protected:
  // A signed vector shape of the installation.
  void LeaveShape(const fs::path& file) {
    MakeFolder(file.parent_path());
    enginetest::TEmfBuilder emf(120, 80);
    emf.Brush(1, 0x0000FF).Select(1).Add(42, {0, 0, 119, 79});
    testsupport::WriteFileBytes(file, emf.Bytes() + foundation::PictureSignatureMarker());
    Made.push_back(file);
  }
  // A page template of one photo frame, as the template's package holds it.
  TFiles PageTemplate() {
    albumtest::AddPages(Document(), {"P"});
    album::TPage& page = *Document().GetPage(0);
    auto frame = Document().NewPhotoFrame(false);
    album::TBitmapShape& added = *frame;
    page.AddShape(std::move(frame));
    added.SetDocBounds(20, 20, 100, 80);
    persist::TPersistManager::GetInstance().SaveTemplate(page, dir_ / "t1.nvb", false, false, true,
                                                         false, ".BMP", true, {".JPG", ".PNG"});
    NewDocument();
    return {{"plantilles/t1.nvb", testsupport::ReadFileBytes(dir_ / "t1.nvb")}};
  }
  // A photo frame on the page, a fifth of its size, at a left and top in parts of its size,
  // holding a photo of so few pixels that the editor would warn of it at each load and undo: the
  // warning is ticked away until the test ends.
  album::TBitmapShape& AddPhotoFrame(album::TDocument& album, album::TPage& page, float left,
                                     float top) {
    auto frame = album.NewPhotoFrame(false);
    album::TBitmapShape& framed = *frame;
    page.AddShape(std::move(frame));
    sources::WritePicture(dir_ / "foto.jpg", 60, 40);
    if (!warnAgain_) {
      QCheckBox& dontWarn = *editor::TFormAlertLowRes::GetInstance().mostrarAdverntencia;
      dontWarn.setChecked(true);
      warnAgain_.reset(&dontWarn, [](QCheckBox* box) { box->setChecked(false); });
    }
    framed.SetFileName(album.ImportImageFile((dir_ / "foto.jpg").string(), true, true).WorkingPath);
    framed.SetEmpty(false);
    framed.SetDocBounds(page.DocWidth() * left, page.DocHeight() * top, page.DocWidth() * 0.2f,
                        page.DocHeight() * 0.2f);
    return framed;
  }
  static std::unique_ptr<QMimeData> DataOf(album::IDragSource& source,
                                           std::unique_ptr<sources::TDragPayload>& payload) {
    payload = std::make_unique<sources::TDragPayload>(source);
    return payload->MimeData();
  }
  // The toolbox's button of a text kind, or the picture box's without one.
  sources::TDragButtonView& ToolboxButton(std::optional<sources::TDragText::TTextKind> kind) {
    QWidget& toolbox = *Pager().findChild<QWidget*>(QStringLiteral("tsNewtextosImas"));
    for (sources::TDragButtonView* button : toolbox.findChildren<sources::TDragButtonView*>()) {
      const auto* text = dynamic_cast<const sources::TDragText*>(&button->Model());
      if (text ? kind == text->TextKind() : !kind) return *button;
    }
    throw std::runtime_error("no such toolbox button");
  }

 private:
  std::shared_ptr<QCheckBox> warnAgain_;
};

TEST_F(PageDrops, EachThumbnailAndToolboxButtonDroppedOnThePageIsOneStepUndone) {
  Leave(packages::TNVT::GetClipartsDir() / "sol.png", true);
  Leave(packages::TNVT::GetFramesDir() / "marco.png", true);
  Leave(packages::TNVT::GetMasksDir() / "oval.png", true);
  LeaveShape(packages::TNVT::GetMetafilesDir() / "elipse.emf");
  const fs::path background = dir_ / "azul.png";
  sources::WritePicture(background, 40, 30);
  TFiles files = PageTemplate();
  files.push_back({"fondos/low/azul.png", testsupport::ReadFileBytes(background)});
  MakeWindow();
  album::TDocument& album = OpenAlbum(false, files);
  album::TPage& cover = *album.GetPage(0);
  ASSERT_EQ(album.GetCurrentPage(), &cover);
  // A photo frame in the cover's middle takes the frames and masks (the background, too, has so
  // few pixels that the editor's warning stays ticked away).
  AddPhotoFrame(album, cover, 0.4f, 0.4f);
  album.ClearUndo();
  // Where on the cover, in parts of its size.
  const QPointF onFrame(0.5, 0.5), free(0.2, 0.2);

  const auto first = [this](TBrowserKind kind) -> sources::TDragObject2& {
    return dynamic_cast<sources::TDragObject2&>(*Browser(kind).GetViewers().at(0));
  };
  sources::TDragColorPanel& swatch = *Pager().findChild<sources::TDragColorPanel*>();
  const struct {
    const char* Name;
    std::function<std::unique_ptr<album::IDragSource>()> Source;
    QPointF At;
    std::string Caption;
  } cases[] = {
      {"clipart",
       [&] {
         return std::make_unique<sources::TViewerDragSource>(
             std::vector<sources::TDragObject2*>{&first(TBrowserKind::Cliparts)});
       },
       free, "Arrastrar objeto"},
      {"vector shape",
       [&] {
         return std::make_unique<sources::TViewerDragSource>(
             std::vector<sources::TDragObject2*>{&first(TBrowserKind::Shapes)});
       },
       free, "Arrastrar objeto"},
      {"background",
       [&] {
         return std::make_unique<sources::TViewerDragSource>(
             std::vector<sources::TDragObject2*>{&first(TBrowserKind::Backgrounds)});
       },
       free, "Arrastrar objeto"},
      {"frame",
       [&] {
         return std::make_unique<sources::TViewerDragSource>(
             std::vector<sources::TDragObject2*>{&first(TBrowserKind::Frames)});
       },
       onFrame, "Arrastrar objeto"},
      {"mask",
       [&] {
         return std::make_unique<sources::TViewerDragSource>(
             std::vector<sources::TDragObject2*>{&first(TBrowserKind::Masks)});
       },
       onFrame, "Arrastrar objeto"},
      {"page template",
       [&] {
         return std::make_unique<sources::TViewerDragSource>(
             std::vector<sources::TDragObject2*>{&first(TBrowserKind::Templates)});
       },
       free, "Arrastrar objeto"},
      {"text box",
       [&] { return ToolboxButton(sources::TDragText::tkMemo).Model().NewDragObject(); }, free,
       "Añadir texto"},
      {"speech bubble",
       [&] { return ToolboxButton(sources::TDragText::tkBubble).Model().NewDragObject(); }, free,
       "Añadir texto"},
      {"picture box", [&] { return ToolboxButton(std::nullopt).Model().NewDragObject(); }, free,
       "Añadir imagen"},
      {"colour", [&] { return std::make_unique<sources::TDragObjectColor>(swatch.Model()); }, free,
       "Cambiar color de fondo"},
  };
  auto* undo = foundation::Child<QPushButton>(*Window, "btnUndo");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::unique_ptr<album::IDragSource> source = c.Source();
    std::unique_ptr<sources::TDragPayload> payload;
    const std::unique_ptr<QMimeData> data = DataOf(*source, payload);
    const std::string before = Shown(cover);
    EXPECT_TRUE(DropAt(*data, cover.DocWidth() * c.At.x(), cover.DocHeight() * c.At.y()))
        << "the page takes the drop";
    EXPECT_EQ(album.GetUndoCaption(), c.Caption);
    EXPECT_NE(Shown(cover), before) << "the drop changed the cover";
    ASSERT_TRUE(undo->isEnabled());
    undo->click();
    EXPECT_EQ(album.GetUndoCount(), 0);
    EXPECT_EQ(Shown(cover), before) << "undone";
  }
  EXPECT_TRUE(Dialogs.ShownMessages.empty())
      << foundation::MessageTexts(Dialogs).join("; ").toStdString();
}

// A page template carries no use badge, and it asks before it would leave photos without a
// frame: No keeps the page as it was, Yes lays the template out.
TEST_F(PageDrops, APageTemplateShowsNoUseBadgeAndAsksBeforePhotosLoseTheirFrames) {
  TFiles files = PageTemplate();
  MakeWindow();
  album::TDocument& album = OpenAlbum(false, files);
  album::TPage& cover = *album.GetPage(0);
  for (const float left : {0.1f, 0.6f}) AddPhotoFrame(album, cover, left, 0.4f);
  album.ClearUndo();
  const std::string before = Shown(cover);
  auto& dropped =
      dynamic_cast<sources::TDragObject2&>(*Browser(TBrowserKind::Templates).GetViewers().at(0));
  const auto drop = [&] {
    sources::TViewerDragSource source({&dropped});
    std::unique_ptr<sources::TDragPayload> payload;
    const std::unique_ptr<QMimeData> data = DataOf(source, payload);
    return DropAt(*data, cover.DocWidth() * 0.5f, cover.DocHeight() * 0.1f);
  };
  editortest::TScriptedDialogs& asked = FacadeFixture::Dialogs;

  asked.Answer = false;
  EXPECT_TRUE(drop());
  EXPECT_EQ(asked.Questions.size(), 1u) << "two photos for the template's one frame";
  EXPECT_EQ(Shown(cover), before) << "No keeps the page";
  asked.Answer = true;
  EXPECT_TRUE(drop());
  EXPECT_EQ(asked.Questions.size(), 2u);
  EXPECT_NE(Shown(cover), before) << "Yes lays the template out";
  EXPECT_FALSE(dropped.ShowsBadge()) << "a template shows no use count";
  EXPECT_TRUE(asked.Errors.empty());
  EXPECT_TRUE(Dialogs.ShownMessages.empty())
      << foundation::MessageTexts(Dialogs).join("; ").toStdString();
}

// A text box dropped from the toolbox lies where it was dropped: the next click on a photo frame
// chooses the frame, and the property frame shows the frame, not the text box.
TEST_F(PageDrops, AClickAfterATextBoxIsDroppedShowsTheClickedFrameInThePropertyFrame) {
  MakeWindow();
  album::TDocument& album = OpenAlbum();
  album::TPage& cover = *album.GetPage(0);
  album::TBitmapShape& framed = AddPhotoFrame(album, cover, 0.1f, 0.4f);
  const std::unique_ptr<album::IDragSource> source =
      ToolboxButton(sources::TDragText::tkMemo).Model().NewDragObject();
  std::unique_ptr<sources::TDragPayload> payload;
  const std::unique_ptr<QMimeData> data = DataOf(*source, payload);
  ASSERT_TRUE(DropAt(*data, cover.DocWidth() * 0.6f, cover.DocHeight() * 0.2f));
  const editor::TFrameBitmapHE& properties = *editor::TFrameBitmapHE::GetInstance();
  ASSERT_NE(dynamic_cast<album::TMemoShape*>(properties.GetShape()), nullptr)
      << "the text box shows in the property frame";
  QCoreApplication::processEvents();
  const QPoint onFrame = PageView().viewport()->mapFrom(
      &*Window, WindowPointOf(framed.DocLeft() + framed.DocWidth() / 2,
                              framed.DocTop() + framed.DocHeight() / 2));
  ASSERT_TRUE(ClickAt(*PageView().viewport(), onFrame));
  EXPECT_TRUE(framed.Selected()) << "the click chose the frame";
  EXPECT_EQ(properties.GetShape(), &framed) << "the property frame shows it";
}

// A vector shape's thumbnail is drawn, so it can be pressed and dragged from its tab.
TEST_F(PageDrops, AVectorShapesThumbnailShowsAndStartsADrag) {
  LeaveShape(packages::TNVT::GetMetafilesDir() / "elipse.emf");
  MakeWindow();
  OpenAlbum();
  QWidget& tab = *Pager().findChild<QWidget*>(QStringLiteral("tsformas"));
  Pager().setCurrentWidget(&tab);
  auto& view = *tab.findChild<sources::TThumbnailView*>();
  QCoreApplication::processEvents();
  view.viewport()->repaint();
  const sources::TThumbnailViewer& shape = *Browser(TBrowserKind::Shapes).GetViewers().at(0);
  ASSERT_TRUE(
      Dispatcher.ProcessUntil([&] { return !shape.NeedsDecode(); }, std::chrono::seconds(20)))
      << "the workers decode it";
  EXPECT_TRUE(shape.Enabled()) << "its picture was read";
  EXPECT_GT(shape.SourceWidth(), 0);
  ASSERT_TRUE(ClickAt(*view.viewport(),
                      QPoint(shape.Left() + shape.Width() / 2, shape.Top() + shape.Height() / 2)));
  EXPECT_EQ(view.findChildren<QDrag*>().size(), 1) << "the shape was dragged";
}

// A file of another program is no drag of ours: the page refuses it.
TEST_F(PageDrops, AnotherProgramsFilesAreRefused) {
  MakeWindow();
  album::TDocument& album = OpenAlbum();
  const album::TPage& cover = *album.GetPage(0);
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile((dir_ / "a.jpg").string().c_str())});
  EXPECT_FALSE(DropAt(files, cover.DocWidth() / 2, cover.DocHeight() / 2));
  EXPECT_EQ(album.GetUndoCount(), 0);
}

// The window hands a drag to the widget under the pointer and sends no more of it to a widget
// that refused its entry: a drag that comes onto the page view over the margin beside the page
// still drops on the page.
TEST_F(PageDrops, ADragThatComesInBesideThePageDropsOnIt) {
  MakeWindow();
  album::TDocument& album = OpenAlbum();
  Window->show();
  QCoreApplication::processEvents();
  const album::TPage& cover = *album.GetPage(0);
  const QRect page(WindowPointOf(0, 0), WindowPointOf(cover.DocWidth(), cover.DocHeight()));
  QWidget& view = *PageView().viewport();
  const QPoint beside = view.mapTo(&*Window, QPoint(1, view.height() / 2));
  ASSERT_FALSE(page.contains(beside)) << "room beside the page";
  ASSERT_EQ(Window->childAt(beside), &view);
  const QPoint on = page.center();
  sources::TDragObjectColor colour(Pager().findChild<sources::TDragColorPanel*>()->Model());
  std::unique_ptr<sources::TDragPayload> payload;
  const std::unique_ptr<QMimeData> data = DataOf(colour, payload);
  sources::TWindowDrag pointer(*Window->windowHandle(), *data);
  pointer.Enter(beside);
  EXPECT_FALSE(pointer.Move(beside)) << "no drop beside the page";
  EXPECT_TRUE(pointer.Move(on)) << "the page takes it";
  pointer.Drop(on);
  EXPECT_EQ(album.GetUndoCaption(), "Cambiar color de fondo");
}

}  // namespace
