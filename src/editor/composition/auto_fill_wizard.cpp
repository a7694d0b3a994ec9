/*
 * Leads through the composition steps, shows choices at once on the open document and runs two
 * long passes over it: the quick layout and the loading of the full photos. Both passes run inside
 * WhileProgressShows, and serving the window's messages meanwhile lets new calls arrive in the
 * middle of one. Next, OfferPageCounts and AcceptLayout therefore return while the progress window
 * is visible, and Leave only asks the pass to stop. Start attaches the document and changes its
 * settings; Finish restores them and lets the document go.
 */
#include "editor/composition/auto_fill_wizard.h"

#include <typeinfo>

#include "album/document/switch_scope.h"
#include "album/filling/auto_fill_options.h"
#include "album/filling/plan_filling.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/memo_shape.h"
#include "editor/composition/loading_scope.h"
#include "foundation/images/image_files.h"

namespace editor {
namespace {

// The photo frames of the page that show, plain ones only.
template <typename Visit>
void ForEachVisibleFrame(album::TPage& page, Visit visit) {
  for (int i = 0; i < page.GetShapeCount(); ++i) {
    engine::TdtpShape* shape = page.GetShapes(i);
    // Comparing typeid leaves out classes derived from TBitmapShape, which a dynamic_cast would
    // let in.
    if (typeid(*shape) == typeid(album::TBitmapShape) && shape->Visible())
      visit(static_cast<album::TBitmapShape&>(*shape));
  }
}

// Plans returns a reference, so the empty answer needs an object that outlives the call.
const TPagePlans kNoPlans;
// The background zone of a double page that covers both halves.
constexpr int kWholeSpread = 2;

}  // namespace

TAutoFillWizard::TAutoFillWizard(IAutoFillEditor& editor, IProgressView& progress,
                                 IWizardDialogs& dialogs)
    : FEditor(editor), FProgress(progress), FDialogs(dialogs) {}

void TAutoFillWizard::Start(album::TDocument& document, std::vector<TProductVariant> variants,
                            TProductVariant chosen) {
  document.SetAutoPageUpdate(false);
  FDocument = &document;
  FLayout.emplace(document, TCompositionLayout::DefaultPreviewFolder());
  FLayout->OnWait = [this] { FProgress.ProcessMessages(); };
  FExitAfterPass.reset();
  // Saved before the scale and thumbnail sizes change, for Finish to restore.
  FViewSettings.emplace(document);
  TDocumentViewSettings::SetRenderScale(document, kWizardRenderScale);
  document.SetThumbnailWidth(kWizardThumbnailWidth);
  document.SetThumbnailHeight(kWizardThumbnailHeight);
  FVariants = std::move(variants);
  FChosen = std::move(chosen);
  // The offer holds pointers to variants, so it is emptied along with the variants it was made
  // from.
  FPageCounts.clear();
  FSelected.reset();
  FStep = TWizardStep::Cover;
}

// Does nothing from the photos step on: OfferPageCounts leads out of that one and AcceptLayout out
// of the page-count step.
void TAutoFillWizard::Next() {
  if (Busy()) return;
  if (FStep == TWizardStep::Cover)
    FStep = TWizardStep::Background;
  else if (FStep == TWizardStep::Background)
    FStep = TWizardStep::Photos;
}

void TAutoFillWizard::Back() {
  if (FStep == TWizardStep::Cover || (FStep == TWizardStep::PageCount && Busy())) return;
  // Relies on the enumerators standing in step order without gaps: Preview, 4, goes back to
  // PageCount, 3.
  FStep = static_cast<TWizardStep>(static_cast<int>(FStep) - 1);
}

void TAutoFillWizard::OfferPageCounts() {
  if (Busy()) return;
  FSelected.reset();
  const TPageCountOffer offer = editor::OfferPageCounts(FVariants, FChosen, FPhotos);
  FPageCounts = offer.Items;
  // A negative best item means that no page count suits. The step stays at the photos and the
  // selection stays empty, so PhotosPerPageText gives an empty text.
  if (offer.BestItem < 0) {
    FDialogs.ShowInformation(offer.Message);
    return;
  }
  // The layout runs before the step changes, so an error raised by it leaves the wizard at the
  // photos.
  ChoosePageCount(offer.BestItem);
  FStep = TWizardStep::PageCount;
}

void TAutoFillWizard::ChoosePageCount(int item) {
  if (item < 0 || item >= static_cast<int>(FPageCounts.size())) return;
  FSelected = item;
  LayoutAlbum();
}

std::string TAutoFillWizard::PhotosPerPageText() const {
  if (!FSelected) return {};
  return TCompositionLayout::PhotosPerPageText(static_cast<int>(FPhotos.size()), PageCount());
}

const TPagePlans& TAutoFillWizard::Plans() const { return FLayout ? FLayout->Plans() : kNoPlans; }

// Needs a selection: PhotosPerPageText checks for one first, and ChoosePageCount sets it before
// the layout runs.
int TAutoFillWizard::PageCount() const { return FPageCounts.at(*FSelected)->Pages; }

void TAutoFillWizard::LayoutAlbum() {
  if (!FDocument) return;
  album::TAutoFillOptions options;
  options.BackgroundIsColor = FChoices.BackgroundIsColor;
  options.BackgroundColor = FChoices.BackgroundColor;
  options.BackgroundFile = FChoices.BackgroundFile;
  options.FrameColor = FChoices.FrameColor;
  options.Frames = true;
  options.FitWholePhoto = true;
  options.MemoText = FChoices.Title;
  options.Progress = [this](int page, int pageCount) {
    // Whole percent, rounded down: page 7 of 24 gives 700 / 24 = 29.
    FProgress.SetTitle(std::string(kFilling) + " : " + std::to_string(page * 100 / pageCount) +
                       " %");
  };
  FProgress.SetTitle(kFilling);
  WhileProgressShows([&] { FLayout->LayoutAlbum(FPhotos, PageCount(), std::move(options)); });
}

void TAutoFillWizard::WhileProgressShows(const std::function<void()>& work) {
  FProgress.Show();
  SetPassing(true);
  try {
    // TPassStopped ends here and takes the same way out as finished work; other errors go on to
    // the caller once the flag and the window are reset.
    work();
  } catch (const TPassStopped&) {
  } catch (...) {
    SetPassing(false);
    FProgress.Hide();
    throw;
  }
  SetPassing(false);
  FProgress.Hide();
}

void TAutoFillWizard::SetPassing(bool passing) {
  FPassing = passing;
  if (OnPassing) OnPassing(passing);
}

void TAutoFillWizard::AcceptLayout() {
  if (Busy() || !FDocument) return;
  // The step changes only after this returns, so an error while loading leaves the wizard at the
  // page counts.
  LoadFullPhotos();
  FStep = TWizardStep::Preview;
}

void TAutoFillWizard::LoadFullPhotos() {
  FProgress.SetTitle(kFilling);
  FProgress.SetMax(static_cast<int64_t>(Plans().size()));
  FProgress.SetPosition(0);
  WhileProgressShows([this] {
    FLayout->LoadFullPhotos(FCoverPickers, [this](int plan) { FProgress.SetPosition(plan); });
  });
}

void TAutoFillWizard::SetTitle(const std::string& title) {
  // Kept even when there is no cover to show it on, because LayoutAlbum hands the title to the
  // next layout.
  FChoices.Title = title;
  album::TPage* cover = FDocument ? FDocument->GetPage(0) : nullptr;
  if (!cover) return;
  for (int i = 0; i < cover->GetShapeCount(); ++i)
    if (auto* memo = dynamic_cast<album::TMemoShape*>(cover->GetShapes(i));
        memo && memo->UseInAutoMatic())
      memo->SetText(title);
}

void TAutoFillWizard::ChooseBackgroundColor(platform::TColor color) {
  FChoices.BackgroundIsColor = true;
  FChoices.BackgroundColor = color;
  // Without a document or a sample page the colour is only recorded, and the next layout takes it
  // from FChoices.
  if (album::TPage* sample = FDocument ? FDocument->GetPage(kSamplePage) : nullptr)
    sample->SetBackgroundEffect(kWholeSpread, platform::ColorToColor32(color), nullptr);
}

void TAutoFillWizard::ChooseBackgroundImage(const std::string& file) {
  FChoices.BackgroundIsColor = false;
  FChoices.BackgroundFile = file;
  album::TPage* sample = FDocument ? FDocument->GetPage(kSamplePage) : nullptr;
  if (!sample) return;
  int width = 0, height = 0;
  // The choice is already stored here, so an error in reading the size leaves only the sample page
  // as it was.
  foundation::GetImageFileSize(file, width, height);
  // The sample spread only shows the choice: no resolution or fold alert for it.
  const album::TSwitchScope quiet([this](bool on) { FDocument->SetAlertsSuppressed(on); },
                                  FDocument->AlertsSuppressed(), true);
  sample->SetBackgroundImage(kWholeSpread, file, file, false,
                             {static_cast<float>(width), static_cast<float>(height)}, true);
}

void TAutoFillWizard::ChooseFrameColor(platform::TColor color) {
  FChoices.FrameColor = color;
  album::TPage* sample = FDocument ? FDocument->GetPage(kSamplePage) : nullptr;
  if (!sample) return;
  ForEachVisibleFrame(*sample, [color](album::TBitmapShape& frame) {
    if (!frame.IsVirtualImage())
      album::TPlanFilling::SetFrameBorder(frame, color, kSampleBorderWidth);
  });
}

void TAutoFillWizard::Leave(TWizardExit exit) {
  if (!FDocument) return;
  // The pass is still running further up the call stack and uses FLayout and the document, so
  // neither may be released here. The exit is noted for TakeExitAfterPass, and Leave has to be
  // called again with it once the pass has ended. A second request during the same pass replaces
  // the first.
  if (FPassing) {
    FExitAfterPass = exit;
    FLayout->Stop();
    return;
  }
  // Comes before the editor is called, so that the wizard has let go of the document when, on a
  // cancel, the editor closes the album.
  Finish(exit != TWizardExit::Cancel);
  switch (exit) {
    case TWizardExit::Edit:
      FEditor.EditComposition();
      break;
    case TWizardExit::Save:
      FEditor.SaveComposition();
      break;
    case TWizardExit::Order:
      FEditor.OrderComposition();
      break;
    case TWizardExit::Cancel:
      FEditor.CloseAlbumAndSelectProduct();
      break;
  }
}

void TAutoFillWizard::Finish(bool keep) {
  {
    // The inner block ends the loading scope before the settings are restored and the page list is
    // bound again.
    const TLoadingScope loading(*FDocument);
    if (keep)
      KeepCover();
    else
      DiscardComposition();
  }
  FViewSettings->Restore();
  FViewSettings.reset();
  FEditor.RebindPageList();
  // Undoes the switch made in Start, and has to happen while FDocument is still set.
  FDocument->SetAutoPageUpdate(true);
  FDocument = nullptr;
  FPhotos.clear();
  FLayout.reset();
  FCoverPickers.clear();
  FProgress.Hide();
}

// Cover frames left without a photo show their placeholder.
void TAutoFillWizard::KeepCover() {
  album::TPage* cover = FDocument->GetPage(0);
  if (!cover) return;
  ForEachVisibleFrame(*cover, [](album::TBitmapShape& frame) {
    if (!frame.IsVirtualImage() && frame.GetEmpty()) frame.ClearContent();
  });
}

void TAutoFillWizard::DiscardComposition() {
  for (int i = 0; i < FDocument->GetPageCount(); ++i) {
    album::TPage& page = *FDocument->GetPage(i);
    // The whole-spread zone has index 2, so it exists only on a page with at least three zones;
    // other pages keep their background.
    if (page.GetBackgroundZoneCount() > kWholeSpread)
      page.SetBackgroundEffect(kWholeSpread, kDiscardedBackground, nullptr);
    // Unlike KeepCover, this also clears frames that hold a photo or a virtual image, on the cover
    // as well as on the inner pages.
    ForEachVisibleFrame(page, [](album::TBitmapShape& frame) { frame.ClearContent(); });
  }
}

}  // namespace editor
