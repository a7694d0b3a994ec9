#include "editor/composition/auto_fill_wizard.h"

#include <typeinfo>

#include "album/document/switch_scope.h"
#include "album/filling/auto_fill_options.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/composition/preview_copies.h"
#include "foundation/images/image_files.h"
#include "foundation/lang/decimal_text.h"

namespace editor {
namespace {

// The photo frames of the page that show, plain ones only.
template <typename Visit>
void ForEachVisibleFrame(album::TPage& page, Visit visit) {
  for (int i = 0; i < page.GetShapeCount(); ++i) {
    engine::TdtpShape* shape = page.GetShapes(i);
    if (typeid(*shape) == typeid(album::TBitmapShape) && shape->Visible())
      visit(static_cast<album::TBitmapShape&>(*shape));
  }
}

// The document's loading flag for the span of a scope.
album::TSwitchScope Loading(album::TDocument& document) {
  return album::TSwitchScope([&document](bool v) { document.SetBulkUpdate(v); },
                             document.BulkUpdate(), true);
}

}  // namespace

TAutoFillWizard::TAutoFillWizard(IAutoFillEditor& editor, IProgressView& progress,
                                 IWizardDialogs& dialogs)
    : FEditor(editor), FProgress(progress), FDialogs(dialogs) {}

void TAutoFillWizard::Start(album::TDocument& document, std::vector<TProductVariant> variants,
                            TProductVariant chosen) {
  FPlans.clear();
  document.SetAutoPageUpdate(false);
  FDocument = &document;
  FViewSettings.emplace(document);
  TDocumentViewSettings::SetRenderScale(document, kWizardRenderScale);
  document.SetThumbnailWidth(kWizardThumbnailWidth);
  document.SetThumbnailHeight(kWizardThumbnailHeight);
  FVariants = std::move(variants);
  FChosen = std::move(chosen);
  FPageCounts.clear();
  FSelected.reset();
  FStep = TWizardStep::Cover;
}

void TAutoFillWizard::Next() {
  if (Busy()) return;
  if (FStep == TWizardStep::Cover)
    FStep = TWizardStep::Background;
  else if (FStep == TWizardStep::Background)
    FStep = TWizardStep::Photos;
}

void TAutoFillWizard::Back() {
  if (FStep == TWizardStep::Cover || (FStep == TWizardStep::PageCount && Busy())) return;
  FStep = static_cast<TWizardStep>(static_cast<int>(FStep) - 1);
}

void TAutoFillWizard::OfferPageCounts() {
  if (Busy()) return;
  FSelected.reset();
  const TPageCountOffer offer = editor::OfferPageCounts(FVariants, FChosen, FPhotos);
  FPageCounts = offer.Items;
  if (offer.BestItem < 0) {
    FDialogs.ShowInformation(offer.Message);
    return;
  }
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
  const float perPage = static_cast<float>(FPhotos.size()) / static_cast<float>(PageCount());
  return foundation::DecimalText(perPage, 2) + kPhotosPerPage;
}

int TAutoFillWizard::PageCount() const { return FPageCounts.at(*FSelected)->Pages; }

bool TAutoFillWizard::SpreadAlbum() const {
  const album::TPage* first = FDocument->GetPage(1);
  return first && first->GetEditableLogicPageCount() == 2;
}

void TAutoFillWizard::LayoutAlbum() {
  if (!FDocument) return;
  TPreviewCopies::Clear();
  FPlans.clear();
  FPlans = PlanPages(FPhotos, PageCount(), SpreadAlbum());
  PointAtPreviewCopies();
  FProgress.SetTitle(kFilling);
  FProgress.Show();
  album::TAutoFillOptions options;
  options.PageCount = PageCount();
  for (const auto& plan : FPlans) options.Plans.push_back(plan.get());
  options.BackgroundIsColor = FChoices.BackgroundIsColor;
  options.BackgroundColor = FChoices.BackgroundColor;
  options.BackgroundFile = FChoices.BackgroundFile;
  options.FrameColor = FChoices.FrameColor;
  options.Frames = true;
  options.FitWholePhoto = true;
  options.MemoText = FChoices.Title;
  options.Progress = [this](int page, int pageCount) {
    FProgress.SetTitle(std::string(kFilling) + " : " + std::to_string(page * 100 / pageCount) +
                       " %");
    FProgress.ProcessMessages();
  };
  try {
    FDocument->AutoFillPages(options);
  } catch (...) {
    FProgress.Hide();
    throw;
  }
  FProgress.Hide();
}

// The photos' own thumbnails, each saved once per pass, stand in for the photos.
void TAutoFillWizard::PointAtPreviewCopies() {
  int number = 0;
  for (const auto& plan : FPlans)
    for (int k = 0; k < plan->GetImapagCount(); ++k) {
      album::Timapag& record = plan->GetImapag(k);
      record.FileName2 = TPreviewCopies::Ensure(number++, TPreviewCopies::kBody, [&record] {
        int width = 0, height = 0;
        return foundation::LoadFileThumbnail32(record.FileName, width, height);
      });
    }
}

void TAutoFillWizard::AcceptLayout() {
  if (Busy() || !FDocument) return;
  LoadFullPhotos();
  FStep = TWizardStep::Preview;
}

void TAutoFillWizard::LoadFullPhotos() {
  FProgress.SetTitle(kFilling);
  FProgress.SetMax(static_cast<int64_t>(FPlans.size()));
  FProgress.SetPosition(0);
  FProgress.Show();
  {
    const album::TSwitchScope loading = Loading(*FDocument);
    for (size_t n = 0; n < FPlans.size(); ++n) {
      FProgress.SetPosition(static_cast<int64_t>(n));
      FProgress.ProcessMessages();
      for (int k = 0; k < FPlans[n]->GetImapagCount(); ++k) {
        const album::Timapag& record = FPlans[n]->GetImapag(k);
        if (record.Frame)
          FDocument->LoadPhotoIntoFrame(*record.Frame, record.FileName, false, record.Rotation);
      }
    }
  }
  FProgress.Hide();
}

void TAutoFillWizard::Leave(TWizardExit exit) {
  if (!FDocument) return;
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
    const album::TSwitchScope loading = Loading(*FDocument);
    if (keep)
      KeepCover();
    else
      DiscardComposition();
  }
  FViewSettings->Restore();
  FViewSettings.reset();
  FEditor.RebindPageList();
  FDocument->SetAutoPageUpdate(true);
  FDocument = nullptr;
  FPhotos.clear();
  FPlans.clear();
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
  constexpr int kWholeSpread = 2;
  for (int i = 0; i < FDocument->GetPageCount(); ++i) {
    album::TPage& page = *FDocument->GetPage(i);
    if (page.GetBackgroundZoneCount() > kWholeSpread)
      page.SetBackgroundEffect(kWholeSpread, kDiscardedBackground, nullptr);
    ForEachVisibleFrame(page, [](album::TBitmapShape& frame) { frame.ClearContent(); });
  }
}

}  // namespace editor
