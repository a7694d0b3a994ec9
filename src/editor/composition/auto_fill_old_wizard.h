#pragma once

#include <optional>
#include <string>
#include <vector>

#include "album/document/document.h"
#include "editor/composition/auto_fill_editor.h"
#include "editor/composition/document_view_settings.h"
#include "editor/composition/plan_pages.h"
#include "editor/composition/wizard_dialogs.h"
#include "editor/facade/progress_view.h"

namespace editor {

enum class TPhotoOrder { Original, ByDate, ByName };

// What the older wizard's options and borders pages chose.
struct TOldCompositionChoices {
  platform::TColor BackgroundColor = 0xFFFFFF;
  platform::TColor FrameColor = 0;
  bool Frames = false;
  std::string Title;
  bool KeepFormat = false;
  TPhotoOrder Order = TPhotoOrder::Original;
  bool RandomLayout = false;
};

// The older one-screen composition wizard without its window: the photos for the inner pages
// and the cover, a quick layout after every change, which "Aceptar" replays with the full
// photos.
class TAutoFillOldWizard {
 public:
  static constexpr float kWizardRenderScale = 0.2f;
  static constexpr int kCopyWidth = 90;
  static constexpr int kCopyHeight = 60;
  static constexpr const char* kFilling = "Llenando álbum";
  static constexpr const char* kNoBodyPhotos =
      "No ha seleccionado imágenes para el cuerpo del libro";
  static constexpr const char* kRatioStart = "Con las imágenes seleccionadas,";
  static constexpr const char* kRatioAverage = "tendrás una media de ";
  static constexpr const char* kRatioEnd = " imágenes";
  static constexpr const char* kRatioPerPage = "por página";
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;

  TAutoFillOldWizard(IAutoFillEditor& editor, IProgressView& progress, IWizardDialogs& dialogs);

  // The editor's page counts in any order; the smallest is selected.
  void Execute(album::TDocument& document, std::vector<int> pageCounts);
  bool Running() const { return FDocument != nullptr; }
  const std::vector<int>& PageCounts() const { return FPageCounts; }
  int SelectedPageCount() const { return FPageCounts.at(FSelected); }
  void SelectPageCount(int index);
  // After any change of the photos or the options.
  void LayoutPreview();
  std::string RatioText() const;
  // "Aceptar": kOk when the album was filled, kCancel when the fill failed, nothing when the
  // user stays.
  std::optional<int> Accept();
  // "Cancelar".
  int Cancel();
  // The window closes: the document renders as before the wizard.
  void Close();

  TChosenPhotos& Photos() { return FPhotos; }
  TChosenPhotos& CoverPhotos() { return FCoverPhotos; }
  TOldCompositionChoices& Choices() { return FChoices; }
  const std::vector<std::string>& SpreadLayouts() const { return FSpreadLayouts; }

 private:
  float Average() const;
  void SortPhotos();
  void Plan();
  void Fill(bool preview);

  IAutoFillEditor& FEditor;
  IProgressView& FProgress;
  IWizardDialogs& FDialogs;
  album::TDocument* FDocument = nullptr;
  std::optional<TDocumentViewSettings> FViewSettings;
  std::vector<int> FPageCounts;
  int FSelected = 0;
  TChosenPhotos FPhotos;
  TChosenPhotos FCoverPhotos;
  TOldCompositionChoices FChoices;
  TPagePlans FCoverPlans;
  TPagePlans FPlans;
  std::vector<std::string> FSpreadLayouts;
  std::vector<std::string> FSingleLayouts;
};

}  // namespace editor
