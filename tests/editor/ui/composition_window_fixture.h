#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <filesystem>
#include <string>
#include <typeinfo>

#include "../../foundation/ui/ui_test_app.h"
#include "album/document/document.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/ui/form_doc_he2.h"
#include "facade/facade_fixture.h"
#include "foundation/images/image_files.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "persist/persist_manager.h"
#include "pointer_input.h"
#include "window_check.h"

namespace compositiontest {

namespace fs = std::filesystem;

// The editor window of the program opening an automatic album of a product with a single cover
// and spreads: its template brings a cover design with one photo frame and two backgrounds,
// and a folder of photos waits to be chosen. The composition windows are those the editor
// window makes. The program needs a screen of 1024 x 768 at least: smaller ones skip.
class CompositionWindowTest : public editortest::FacadeFixture {
 protected:
  static constexpr int kPhotos = 16;

  CompositionWindowTest() {
    editor::TProductSelection product;
    product.ProductName = "Boda 20x20";
    for (int pages : {8, 12}) {
      editor::TProductVariant variant;
      variant.Available = true;
      variant.Pages = pages;
      product.Variants.push_back(variant);
    }
    product.Chosen = product.Variants.front();
    Facade.SetProduct(product);
    fs::create_directories(PhotoFolder());
    for (int i = 0; i < kPhotos; ++i) {
      platform::TBitmap32 picture(400 + 10 * i, 300);
      picture.Clear(0xFF000000 | static_cast<uint32_t>(0x0F0F0F * (i + 1)));
      const fs::path file = PhotoFolder() / ("foto" + std::to_string(10 + i) + ".jpg");
      foundation::SaveBitmap32ToFile(picture, file, ".JPG");
    }
  }
  ~CompositionWindowTest() override { Facade.CloseProject(); }

  void SetUp() override {
    const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
    if (screen.width() < 1024 || screen.height() < 768)
      GTEST_SKIP() << "the program needs a screen of 1024 x 768 at least";
  }

  fs::path PhotoFolder() const { return dir_ / "fotos"; }

  // The template's cover design "una_foto": a frame in the cover's middle, and its thumbnail.
  TFiles CoverDesign() {
    album::TDocument designer;
    designer.SetDefaultPageWidth(200);
    designer.SetDefaultPageHeight(200);
    designer.OpenWorkDir(dir_ / "designer");
    albumtest::AddPages(designer, {"SC"});
    album::TPage& cover = *designer.GetPage(0);
    auto frame = std::make_unique<album::TBitmapShape>();
    frame->SetDocBounds(40, 40, 120, 120);
    cover.AddShape(std::move(frame));
    const fs::path design = dir_ / "designs" / "una_foto.clb";
    fs::create_directories(design.parent_path());
    persist::TPersistManager::GetInstance().SaveTemplate(cover, design, false, false, true, false,
                                                         ".jpg", true, {".jpg", ".png"});
    return {{"tapes/una_foto.clb", testsupport::ReadFileBytes(design)},
            {"tapes/.thumbs/una_foto.jpg", Picture(120, 120, 0xFF3366CC)},
            {"fondos/low/azul.jpg", Picture(120, 80, 0xFFCFE2F3)},
            {"fondos/low/verde.jpg", Picture(120, 80, 0xFFD9EAD3)}};
  }

  std::string Picture(int width, int height, platform::TColor32 color) {
    platform::TBitmap32 picture(width, height);
    picture.Clear(color);
    const fs::path file = dir_ / "picture.jpg";
    foundation::SaveBitmap32ToFile(picture, file, ".JPG");
    return testsupport::ReadFileBytes(file);
  }

  // The editor opens the product's template for an automatic album of that edition.
  void OpenAutomaticAlbum(const std::string& edition) {
    editor::TLoadRequest request;
    request.Kind = editor::TLoadKind::AutomaticAlbum;
    request.File = MakeTemplate("boda", "id=T-1\r\nversion=1\r\n", {"SC", "EE", "EE", "EE", "EE"},
                                CoverDesign());
    request.EditionCode = edition;
    Window.Model().SetRequest(request);
    Window.Model().OpenProject(false, dir_.path());
  }

  template <class T>
  static T& Control(QWidget& window, const char* name) {
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    if (!control) throw std::runtime_error(std::string("no ") + name);
    return *control;
  }
  static void ExpectAllShown(QWidget& window, const char* step) {
    QApplication::processEvents();
    const std::vector<std::string> problems = windowcheck::Problems(window);
    EXPECT_TRUE(problems.empty()) << step << ":\n"
                                  << [&] {
                                       std::string text;
                                       for (const std::string& problem : problems)
                                         text += "  " + problem + "\n";
                                       return text;
                                     }();
  }

  // Every inner page of the composed album shows the background colour, and each of its photos
  // has a border of the frame colour.
  void ExpectColours(platform::TColor32 background, platform::TColor32 border) {
    album::TDocument& album = *Facade.GetDocument();
    int frames = 0;
    for (int i = 1; i < album.GetPageCount(); ++i) {
      album::TPage& page = *album.GetPage(i);
      bool coloured = false;
      for (int zone = 0; zone < page.GetBackgroundCount(); ++zone)
        coloured = coloured || page.GetBackground(zone)->BackColor() == background;
      EXPECT_TRUE(coloured) << "the background of page " << i;
      for (int j = 0; j < page.GetShapeCount(); ++j) {
        auto* frame = dynamic_cast<album::TBitmapShape*>(page.GetShapes(j));
        if (!frame || typeid(*frame) != typeid(album::TBitmapShape) || frame->GetEmpty()) continue;
        ++frames;
        auto* marc =
            static_cast<album::TMarc*>(album::TEffectsManager::FindEffect<album::TMarc>(frame));
        ASSERT_NE(marc, nullptr) << "a border on page " << i;
        EXPECT_EQ(platform::ColorToColor32(marc->GetColor()), border) << "page " << i;
      }
    }
    EXPECT_EQ(frames, kPhotos);
  }

  QApplication& App = foundation::App();
  foundation::TScriptedDialogRunner DialogRunner;
  editor::TFormDocHE2 Window{Facade};
};

}  // namespace compositiontest
