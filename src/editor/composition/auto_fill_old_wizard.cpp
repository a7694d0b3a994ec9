/*
 * Fills an album in two kinds of pass: a quick one with small copies of the photos after a change,
 * and a final one with the photos themselves. Both build the plans anew, point their records at
 * the files to load and run Fill, which shares the lists of chosen layouts between them. Execute
 * comes first, since it attaches the document and saves its view settings. Accept and Cancel leave
 * the document attached, so Close has to follow them.
 */
#include "editor/composition/auto_fill_old_wizard.h"

#include <algorithm>

#include "album/filling/auto_fill_options.h"
#include "editor/composition/chosen_photo_order.h"
#include "editor/composition/photo_box_painter.h"
#include "editor/composition/plan_pages_old.h"
#include "editor/composition/preview_copies.h"
#include "editor/composition/shortage_question.h"
#include "foundation/images/image_files.h"
#include "foundation/lang/decimal_text.h"

namespace editor {
namespace {

// The photo's thumbnail scaled to fit the chosen tiles' box, its shape kept, as the tile
// shows it.
std::unique_ptr<platform::TBitmap32> SmallCopy(const std::string& path) {
  int width = 0, height = 0;
  const std::unique_ptr<platform::TBitmap32> thumbnail =
      foundation::LoadFileThumbnail32(path, width, height);
  return std::make_unique<platform::TBitmap32>(TPhotoBoxPainter::Fitted(
      *thumbnail, TAutoFillOldWizard::kCopyWidth, TAutoFillOldWizard::kCopyHeight));
}

// The older filling loads FileName; the plans hold the photo's path in FileName2. A preview
// pass points the records at small copies of kind, the final pass at the photos.
void PointAt(const TPagePlans& plans, std::optional<char> kind) {
  // The count runs on across the plans: two plans with three and two records use the numbers 0 to
  // 4. It starts at 0 again for the cover, whose copies are kept apart by their kind.
  int number = 0;
  for (const auto& plan : plans)
    for (int k = 0; k < plan->GetImapagCount(); ++k) {
      album::Timapag& record = plan->GetImapag(k);
      const std::string& path = record.FileName2;
      record.FileName =
          kind ? TPreviewCopies::Ensure(number++, *kind, [&path] { return SmallCopy(path); })
               : path;
    }
}

}  // namespace

TAutoFillOldWizard::TAutoFillOldWizard(IAutoFillEditor& editor, IProgressView& progress,
                                       IWizardDialogs& dialogs)
    : FEditor(editor), FProgress(progress), FDialogs(dialogs) {}

void TAutoFillOldWizard::Execute(album::TDocument& document, std::vector<int> pageCounts) {
  // Sorted so that index 0 is the smallest page count; Accept words its question by whether that
  // one is selected.
  std::sort(pageCounts.begin(), pageCounts.end());
  FPageCounts = std::move(pageCounts);
  FSelected = 0;
  FDocument = &document;
  // Taken before the scale and the quality change below, so that Close can put the former settings
  // back.
  FViewSettings.emplace(document);
  TDocumentViewSettings::SetRenderScale(document, kWizardRenderScale);
  document.SetQuality(engine::sfNearest);
  LayoutPreview();
}

void TAutoFillOldWizard::SelectPageCount(int index) {
  // An index past the end selects the last entry: with three page counts, 5 becomes 2.
  FSelected = std::clamp(index, 0, static_cast<int>(FPageCounts.size()) - 1);
  LayoutPreview();
}

float TAutoFillOldWizard::Average() const {
  // 45 photos on 20 pages give 2.25.
  return static_cast<float>(FPhotos.size()) / static_cast<float>(SelectedPageCount());
}

std::string TAutoFillOldWizard::RatioText() const {
  return std::string(kRatioStart) + "\n" + kRatioAverage + foundation::DecimalText(Average(), 2) +
         kRatioEnd + "\n" + kRatioPerPage;
}

// Dates are read once per photo, as the current wizard's date sort keeps them.
void TAutoFillOldWizard::SortPhotos() {
  if (FChoices.Order == TPhotoOrder::ByDate)
    TChosenPhotoOrder::SortByDate(FPhotos);
  else if (FChoices.Order == TPhotoOrder::ByName)
    TChosenPhotoOrder::SortByName(FPhotos);
}

void TAutoFillOldWizard::Plan() {
  FCoverPlans.clear();
  FPlans.clear();
  // Only the photos of the inner pages are sorted, in place; the cover photos keep the order of
  // their list.
  SortPhotos();
  FCoverPlans = PlanCoverOld(FCoverPhotos);
  FPlans = PlanPagesOld(FPhotos, SelectedPageCount());
}

void TAutoFillOldWizard::LayoutPreview() {
  if (!FDocument) return;
  // Copies are known by number and kind, not by path, so one left from an earlier layout could
  // stand for a different photo now.
  TPreviewCopies::Clear();
  Plan();
  PointAt(FPlans, TPreviewCopies::kBody);
  PointAt(FCoverPlans, TPreviewCopies::kCover);
  // Emptied here and not in Fill, because the final pass needs the layouts that the last preview
  // recorded.
  FSpreadLayouts.clear();
  FSingleLayouts.clear();
  Fill(true);
}

// The preview pass chooses a layout per page and records it; the final pass replays the
// recorded layouts with the full photos.
void TAutoFillOldWizard::Fill(bool preview) {
  FProgress.SetTitle(kFilling);
  FProgress.SetMax(SelectedPageCount());
  FProgress.SetPosition(0);
  FProgress.Show();
  album::TAutoFillOptions options;
  options.PageCount = SelectedPageCount();
  // The options hold bare pointers, so the plans must stay unchanged until the filling returns.
  for (const auto& plan : FPlans) options.Plans.push_back(plan.get());
  for (const auto& plan : FCoverPlans) options.CoverPlans.push_back(plan.get());
  options.BackgroundColor = FChoices.BackgroundColor;
  options.FrameColor = FChoices.FrameColor;
  options.Frames = FChoices.Frames;
  options.TitleText = FChoices.Title;
  options.FitWholePhoto = FChoices.KeepFormat;
  options.NoConversion = preview;
  options.UseTemplates = FChoices.RandomLayout;
  options.SkipTemplateFiles = preview;
  options.SpreadTemplateFiles = &FSpreadLayouts;
  options.SingleTemplateFiles = &FSingleLayouts;
  int position = 0;
  // The callback counts its own calls and ignores the numbers it is given. It refers to a local
  // variable, so it must not be called after this method ends.
  options.Progress = [this, &position](int, int) {
    FProgress.SetPosition(++position);
    FProgress.ProcessMessages();
  };
  try {
    FDocument->AutoFillPagesOld(options);
  } catch (...) {
    // Hidden before the error goes on, so that Accept shows its message without the progress
    // window.
    FProgress.Hide();
    throw;
  }
  FProgress.Hide();
}

std::optional<int> TAutoFillOldWizard::Accept() {
  if (FPhotos.empty()) {
    FDialogs.ShowInformation(kNoBodyPhotos);
    return std::nullopt;
  }
  const int photos = static_cast<int>(FPhotos.size());
  if (TShortageQuestion::Needed(photos, SelectedPageCount()) &&
      !FDialogs.AskInformation(TShortageQuestion::Text(FSelected == 0)))
    return std::nullopt;
  FEditor.RebindPageList();
  int result = kOk;
  try {
    // The records still name the small copies; new plans pointed at no kind name the photos
    // themselves.
    Plan();
    PointAt(FPlans, std::nullopt);
    PointAt(FCoverPlans, std::nullopt);
    Fill(false);
  } catch (const std::exception& error) {
    FDialogs.ShowError(error.what());
    result = kCancel;
  }
  FCoverPlans.clear();
  FPlans.clear();
  return result;
}

int TAutoFillOldWizard::Cancel() {
  FEditor.RebindPageList();
  return kCancel;
}

void TAutoFillOldWizard::Close() {
  // A second call does nothing. A null FDocument also turns later calls of LayoutPreview away.
  if (!FDocument) return;
  FViewSettings->Restore();
  FViewSettings.reset();
  FDocument = nullptr;
  FPhotos.clear();
  FCoverPhotos.clear();
}

}  // namespace editor
