#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "album/document/document.h"
#include "editor/composition/auto_fill_editor.h"
#include "editor/composition/composition_layout.h"
#include "editor/composition/document_view_settings.h"
#include "editor/composition/page_count_offer.h"
#include "editor/composition/plan_pages.h"
#include "editor/composition/wizard_dialogs.h"
#include "editor/facade/progress_view.h"

namespace editor {

// The steps of the composition wizard, in the order the user goes through them.
enum class TWizardStep { Cover, Background, Photos, PageCount, Preview };

// The ways out of the wizard: the first three keep the composition, the last discards it.
enum class TWizardExit { Edit, Save, Order, Cancel };

// What the wizard's pages chose for the inner pages and the cover.
struct TCompositionChoices {
  bool BackgroundIsColor = true;
  platform::TColor BackgroundColor = 0xFFFFFF;
  // The full name of the chosen background of the low-resolution backgrounds.
  std::string BackgroundFile;
  platform::TColor FrameColor = 0;
  std::string Title;
};

// The automatic composition wizard without its window: the steps, the page counts offered for
// the chosen photos, a quick layout of the album at every page-count choice, the full photos
// once the layout is accepted, and the ways out. It edits the editor's album in place.
class TAutoFillWizard {
 public:
  static constexpr float kWizardRenderScale = 0.6f;
  static constexpr int kWizardThumbnailWidth = 240;
  static constexpr int kWizardThumbnailHeight = 180;
  static constexpr const char* kFilling = "Llenando álbum";
  // IDS_31
  static constexpr const char* kNoPreview =
      "No se pudo cargar la previsualización. Debe instalar primero \"Adobe Flash Player\"";
  // Double pages lose their background to this on cancel: opaque white.
  static constexpr platform::TColor32 kDiscardedBackground = 0xFFFFFFFF;
  // Where the background and the border colour are previewed.
  static constexpr int kSamplePage = 2;
  static constexpr int kSampleBorderWidth = 2;

  // The edition that composes with this wizard; the others use the older one.
  static constexpr const char* kEdition = "QUIRN";
  static bool ServesEdition(const std::string& edition) { return edition == kEdition; }

  TAutoFillWizard(IAutoFillEditor& editor, IProgressView& progress, IWizardDialogs& dialogs);

  void Start(album::TDocument& document, std::vector<TProductVariant> variants,
             TProductVariant chosen);
  bool Running() const { return FDocument != nullptr; }
  TWizardStep Step() const { return FStep; }

  // "Siguiente" of the cover and background steps.
  void Next();
  // "Anterior" of the background, photos and page-count steps and the retry of the preview.
  void Back();
  // "Siguiente" of the photos step: offers the page counts and lays the album out with the
  // best one; stays, telling why, when none suits the photos.
  void OfferPageCounts();
  // A choice of the page-count drop-down: a fresh layout of the same photos.
  void ChoosePageCount(int item);
  // "Siguiente" of the page-count step: the full photos replace the quick copies in the frames
  // the layout chose.
  void AcceptLayout();
  // While a pass runs (its progress serves the window's messages) leaving waits for it: the
  // pass stops at its next step and TakeExitAfterPass then gives the way out asked for.
  void Leave(TWizardExit exit);
  bool Passing() const { return FPassing; }
  // Told when a pass begins (true) and when it has ended (false).
  std::function<void(bool passing)> OnPassing;
  std::optional<TWizardExit> TakeExitAfterPass() { return std::exchange(FExitAfterPass, {}); }
  // The cover's text boxes marked for the automatic composition take the title at once.
  void SetTitle(const std::string& title);
  // The inner pages' background, previewed at once on the sample page over the whole spread.
  void ChooseBackgroundColor(platform::TColor color);
  void ChooseBackgroundImage(const std::string& file);
  // The photos' border colour, previewed at once on the sample page's photo frames.
  void ChooseFrameColor(platform::TColor color);

  // The cover step's pickers, front cover first; their photos load with the full photos.
  void SetCoverPickers(std::vector<const TCoverPicker*> pickers) {
    FCoverPickers = std::move(pickers);
  }
  TChosenPhotos& Photos() { return FPhotos; }
  TCompositionChoices& Choices() { return FChoices; }
  const std::vector<const TProductVariant*>& PageCounts() const { return FPageCounts; }
  std::optional<int> SelectedPageCount() const { return FSelected; }
  // All photos over all pages, as the label beside the drop-down shows it.
  std::string PhotosPerPageText() const;
  const TPagePlans& Plans() const;

 private:
  bool Busy() const { return FProgress.Visible(); }
  int PageCount() const;
  void LayoutAlbum();
  void LoadFullPhotos();
  // The progress window is hidden afterwards, also when the work raises; a pass stopped to
  // leave ends quietly.
  void WhileProgressShows(const std::function<void()>& work);
  void SetPassing(bool passing);
  void Finish(bool keep);
  void KeepCover();
  void DiscardComposition();

  IAutoFillEditor& FEditor;
  IProgressView& FProgress;
  IWizardDialogs& FDialogs;
  album::TDocument* FDocument = nullptr;
  std::optional<TDocumentViewSettings> FViewSettings;
  std::vector<TProductVariant> FVariants;
  TProductVariant FChosen;
  TWizardStep FStep = TWizardStep::Cover;
  TChosenPhotos FPhotos;
  TCompositionChoices FChoices;
  std::vector<const TProductVariant*> FPageCounts;
  std::optional<int> FSelected;
  std::vector<const TCoverPicker*> FCoverPickers;
  std::optional<TCompositionLayout> FLayout;
  bool FPassing = false;
  std::optional<TWizardExit> FExitAfterPass;
};

}  // namespace editor
