#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "album/album_test_support.h"
#include "editor/composition/auto_fill_editor.h"
#include "editor/composition/chosen_photo.h"
#include "editor/composition/plan_pages.h"
#include "editor/composition/wizard_dialogs.h"
#include "editor/facade/product_variant.h"
#include "engine/raster/png_helpers.h"
#include "facade/facade_fakes.h"
#include "foundation/images/image_files.h"

namespace editor::test {

// The editor's side of a wizard run, as the calls it received.
class TRecordingEditor : public IAutoFillEditor {
 public:
  std::vector<std::string> Calls;

  void RebindPageList() override { Calls.push_back("rebind"); }
  void EditComposition() override { Calls.push_back("edit"); }
  void SaveComposition() override { Calls.push_back("save"); }
  void OrderComposition() override { Calls.push_back("order"); }
  void CloseAlbumAndSelectProduct() override { Calls.push_back("close"); }
};

// Answers every question with Answer and keeps every text shown.
class TRecordingWizardDialogs : public IWizardDialogs {
 public:
  bool Answer = false;
  std::vector<std::string> Informations, Errors, Questions;

  void ShowInformation(const std::string& text) override { Informations.push_back(text); }
  void ShowError(const std::string& text) override { Errors.push_back(text); }
  bool AskInformation(const std::string& text) override {
    Questions.push_back(text);
    return Answer;
  }
};

// An album of a double cover and two spreads, four editable pages, with real photo files to
// choose from.
class WizardTest : public albumtest::AlbumTest {
 protected:
  static constexpr int kPhotoWidth = 600;
  static constexpr int kPhotoHeight = 400;

  WizardTest() {
    albumtest::AddPages(Document(), {"DC", "EE", "EE"});
    Document().OpenWorkDir(dir_ / "album");
    std::filesystem::create_directories(dir_ / "photos");
  }

  // count photo files, named in the reverse order of their making.
  void AddPhotos(TChosenPhotos& photos, int count) {
    for (int i = 0; i < count; ++i) {
      auto photo = std::make_unique<TChosenPhoto>();
      photo->Path = Picture(std::string(1, static_cast<char>('z' - photos.size())) + ".png");
      photo->Width = kPhotoWidth;
      photo->Height = kPhotoHeight;
      photos.push_back(std::move(photo));
    }
  }

  std::string Picture(const std::string& name) {
    const std::filesystem::path file = dir_ / "photos" / name;
    platform::TBitmap32 picture(kPhotoWidth, kPhotoHeight);
    picture.Clear(platform::clRed32);
    engine::SaveBitmap32ToPngFile(picture, file, false, 6);
    return file.string();
  }

  static TProductVariant Variant(int pages) {
    TProductVariant variant;
    variant.Available = true;
    variant.Pages = pages;
    return variant;
  }

  // The pixel width of the picture a frame shows.
  static int ShownWidth(const album::TBitmapShape& frame) {
    int width = 0, height = 0;
    foundation::GetImageFileSize(frame.FileName(), width, height);
    return width;
  }

  static std::vector<const album::Timapag*> Records(const TPagePlans& plans) {
    std::vector<const album::Timapag*> records;
    for (const auto& plan : plans)
      for (int k = 0; k < plan->GetImapagCount(); ++k) records.push_back(&plan->GetImapag(k));
    return records;
  }

  TRecordingEditor editor_;
  editortest::TRecordingProgress progress_;
  TRecordingWizardDialogs dialogs_;
};

}  // namespace editor::test
