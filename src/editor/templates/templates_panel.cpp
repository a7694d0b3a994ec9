/*
 * Filters two template browsers by page type and picture count, and adds or deletes the user's own
 * templates. FillTemplateFilters fills both lists from the indexes, PagesChanged narrows the types
 * to the page, and FilterChanged checks the choice before ApplyTemplateFilter hands file names to
 * the browsers. The user's index is opened anew for each use, so additions and deletions reach
 * later filters through the saved file. A deletion runs in two steps: a request that starts a
 * timer, and the timer's handler that does the work.
 */
#include "editor/templates/templates_panel.h"

#include <algorithm>
#include <typeinfo>

#include "album/document/document.h"
#include "album/document/page.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/facade/editor_messages.h"
#include "editor/templates/template_page_type.h"
#include "foundation/util/util.h"
#include "packages/resource_package.h"
#include "packages/template_index.h"
#include "packages/template_package.h"
#include "persist/persist_manager.h"
#include "platform/number_text.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/thumbs/thumbnail_viewer.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

constexpr int kSortByDate = 1;
const std::vector<std::string> kPictureExtensions{".JPG", ".PNG", ".JNG"};

// Photo frames (of exactly that class) of the page: landscape (not higher than wide) and
// portrait.
struct TFrameCounts {
  int32_t H = 0;
  int32_t V = 0;
};

TFrameCounts CountFrames(const album::TPage& page) {
  TFrameCounts counts;
  for (int i = 0; i < page.GetShapeCount(); ++i) {
    const engine::TdtpShape& shape = *page.GetShapes(i);
    // The exact class is compared, so a shape of a class derived from TBitmapShape is not counted.
    if (typeid(shape) != typeid(album::TBitmapShape)) continue;
    // A square frame counts as landscape: 10 by 10 adds to H, 10 wide and 12 high to V.
    if (shape.DocHeight() > shape.DocWidth())
      ++counts.V;
    else
      ++counts.H;
  }
  return counts;
}

std::vector<std::string> NamesOf(const std::vector<packages::TTemplateInfo>& list) {
  std::vector<std::string> names;
  for (const packages::TTemplateInfo& info : list) names.push_back(info.FileName);
  return names;
}

void RemoveQuietly(const fs::path& file) {
  // With an error code the removal does not raise when the file system refuses it, so a cleanup
  // can go on to its next step.
  std::error_code error;
  if (!file.empty()) fs::remove(file, error);
}

}  // namespace

TTemplatesPanel::TTemplatesPanel(IEditorMessages& messages, persist::TPersistManager& manager)
    : UserViewerClass(sources::ViewerClassOf<sources::TThumbnailViewer>()),
      FMessages(messages),
      FManager(manager),
      FDeleteTimer(platform::CreateTimer()) {
  FDeleteTimer->SetEnabled(false);
  FDeleteTimer->SetInterval(kDeleteDelay);
  FDeleteTimer->OnTimer = [this] { DeleteTimer(); };
}

TTemplatesPanel::~TTemplatesPanel() = default;

void TTemplatesPanel::SetBrowsers(sources::TFrameEntradaSingle* predefined,
                                  sources::TFrameEntradaSingle* mine) {
  FPredefined = predefined;
  FMine = mine;
  if (!FMine) return;
  FMine->ViewerOptions().Deletable = true;
  FMine->ViewerOptions().OnDelete = [this](sources::TThumbnailViewer& viewer) {
    RequestUserTemplateDelete(viewer);
  };
}

bool TTemplatesPanel::UserTemplatesEnabled(const album::TDocument& document) {
  return document.GetPageCount() > 0 && document.GetPage(0)->IsCover();
}

fs::path TTemplatesPanel::MyTemplatesDir() const {
  return FTemplate ? FTemplate->GetMyTemplatesDir() : fs::path();
}

std::unique_ptr<packages::TIndex> TTemplatesPanel::OpenUserIndex() const {
  // Callers make sure a template is set first, as without one MyTemplatesDir is an empty path.
  fs::create_directories(MyTemplatesDir());
  auto index = std::make_unique<packages::TIndex>(UserIndexFile());
  index->Reset();
  return index;
}

void TTemplatesPanel::FillTemplateFilters() {
  FTypes.Clear();
  std::vector<packages::TTemplateInfo> entries;
  if (FTemplate && FTemplate->Index) {
    std::vector<std::string> sections;
    FTemplate->Index->GetSectionNames(sections);
    for (const std::string& section : sections) FTypes.AddOnce(section);
    // The index lists its entries once until reset.
    FTemplate->Index->Reset();
    FTemplate->Index->LoadAll(entries);
    OpenUserIndex()->LoadAll(entries);
  }
  // With two sections or more kAll is added at the end, and choosing the last item starts the
  // filter there; with one section that section is chosen.
  if (FTypes.Items().size() > 1) FTypes.AddOnce(TTemplatePageType::kAll);
  if (!FTypes.Empty()) FTypes.Choose(static_cast<int>(FTypes.Items().size()) - 1);
  FCounts.Clear();
  FCounts.AddOnce(kAnyCount);
  // Sorted by total, the counts come out ascending and equal ones become one item: 2 landscape
  // with 1 portrait and 0 with 3 both give "3". The sum is taken in 64 bits so that two large
  // counters cannot overflow.
  std::ranges::stable_sort(entries, {}, [](const packages::TTemplateInfo& info) {
    return int64_t{info.BShapeCounterH} + info.BShapeCounterV;
  });
  for (const packages::TTemplateInfo& info : entries)
    FCounts.AddOnce(std::to_string(int64_t{info.BShapeCounterH} + info.BShapeCounterV));
  // Forgetting the last filter makes the next ApplyTemplateFilter run even for the same type and
  // count, since the template may be another one.
  FLastType.clear();
  FLastCountIndex = TOptionList::kNone;
  FCounts.Choose(0);
}

void TTemplatesPanel::PagesChanged(const album::TPage& current) {
  const std::string previous = FTypes.ChosenText();
  FTypes.Clear();
  for (const std::string& type : TTemplatePageType::Of(current).Offered) FTypes.AddOnce(type);
  // The choice stays where the page still offers it.
  FTypes.ChoosePreferring(previous);
  FilterChanged(&current);
}

void TTemplatesPanel::FilterChanged(const album::TPage* current) {
  if (!FTypes.IsChosen()) return;
  if (current) {
    const TTemplatePageType accepted = TTemplatePageType::Of(*current);
    // A list still filled from the index may hold types this page refuses. On a single page a
    // chosen "Todas" brings the message and then becomes "Simples"; if the forced type is not
    // listed, nothing stays chosen and no filter is applied.
    if (!accepted.Accepts(FTypes.ChosenText())) {
      FMessages.ShowInformation(accepted.Message);
      const auto& items = FTypes.Items();
      const auto forced = std::ranges::find(items, accepted.Forced, &foundation::TV::Key);
      FTypes.Choose(forced == items.end() ? TOptionList::kNone
                                          : static_cast<int>(forced - items.begin()));
    }
  }
  if (FTypes.IsChosen()) ApplyTemplateFilter(FTypes.ChosenText(), FCounts.ItemIndex());
}

void TTemplatesPanel::ListTemplates(packages::TIndex& index, const std::string& type, int32_t count,
                                    std::vector<packages::TTemplateInfo>& list) const {
  if (type == TTemplatePageType::kSimples) {
    index.ListSimples(list, false, count);
    return;
  }
  if (type == TTemplatePageType::kAll) {
    index.ListTemplates(list, 0, false, count);
    return;
  }
  // Any other type is compared with the section names of kinds 0 to 3; one that matches none lists
  // nothing.
  for (int kind = 0; kind < 4; ++kind)
    if (type == packages::TIndex::SectionOfKind(kind)) index.ListSection(list, kind, false, count);
}

void TTemplatesPanel::ApplyTemplateFilter(const std::string& type, int countIndex) {
  if (!FTemplate || !FTemplate->Index || type.empty() || countIndex == TOptionList::kNone) return;
  if (type == FLastType && countIndex == FLastCountIndex) return;
  const std::string countText = FCounts.Items().at(countIndex).Key;
  // A count of -1 stands for any number of pictures: "--" gives -1, "3" gives 3.
  const int32_t count = countText == kAnyCount ? -1 : platform::ParseIntDef(countText, -1);
  std::vector<packages::TTemplateInfo> predefined, mine;
  ListTemplates(*FTemplate->Index, type, count, predefined);
  ListTemplates(*OpenUserIndex(), type, count, mine);
  if (FPredefined) FPredefined->FilterByList(NamesOf(predefined));
  if (FMine) FMine->FilterByList(NamesOf(mine));
  FLastType = type.substr(0, kMaxTypeText);
  FLastCountIndex = countIndex;
}

void TTemplatesPanel::AddCurrentPage(album::TDocument& document) {
  album::TPage* page = document.GetCurrentPage();
  if (!page || !FTemplate) return;
  const TFrameCounts frames = CountFrames(*page);
  const fs::path folder = MyTemplatesDir();
  fs::create_directories(folder);
  // One new name serves the package and its index entry, which is how DeleteTimer can find both
  // again.
  const std::string name = foundation::TUtil::NewGuidString();
  const fs::path package = folder / (name + packages::TNVB::GetExt());
  fs::path thumbnail;
  try {
    // The order matters: the thumbnail is taken out of the saved package, and the index is saved
    // last, so a failure before that writes no entry for a package that is removed again.
    FManager.SaveTemplate(*page, package, false, document.TemplateVersion() <= 1, true, false,
                          ".BMP", true, kPictureExtensions);
    const fs::path thumbs = ThumbsDir();
    fs::create_directories(thumbs);
    packages::TNVB().OpenThumb(package, thumbs, thumbnail);
    const std::unique_ptr<packages::TIndex> index = OpenUserIndex();
    const std::string fileName = name + packages::TNVB::GetExt();
    if (page->IsSinglePage())
      index->AddSimple(fileName, frames.H, frames.V, false);
    else
      index->AddDouble(fileName, frames.H, frames.V, false, page->GetLogicPage(0),
                       page->GetLogicPage(1));
    index->Save();
  } catch (...) {
    // The names are new: removing them leaves the folder as it was.
    RemoveQuietly(thumbnail);
    RemoveQuietly(package);
    throw;
  }
  AddUserViewer(thumbnail);
  FCategory = TCategory::Mine;
}

void TTemplatesPanel::AddUserViewer(const fs::path& thumbnail) {
  if (!FMine || thumbnail.empty()) return;
  std::unique_ptr<sources::TThumbnailViewer> viewer = UserViewerClass(FMine->ViewerOptions());
  viewer->SetScrollBox(&FMine->SB());
  viewer->AssignFile(thumbnail.string());
  viewer->SetVisible(false);
  FMine->AddViewer(std::move(viewer));
  FMine->SortThumbnails(kSortByDate);
}

void TTemplatesPanel::RequestUserTemplateDelete(sources::TThumbnailViewer& viewer) {
  FViewerToDelete = &viewer;
  FDeleteTimer->SetEnabled(true);
}

void TTemplatesPanel::DeleteTimer() {
  // Switched off, and the pending viewer cleared, before the question is asked, so one request
  // leads to one run.
  FDeleteTimer->SetEnabled(false);
  const sources::TThumbnailViewer* target = std::exchange(FViewerToDelete, nullptr);
  if (!FMine || !target || !FTemplate) return;
  // The browser may have been refilled since the click.
  const sources::TViewerList& viewers = FMine->GetViewers();
  // Only addresses are compared here, as target may no longer point to a living viewer; it is read
  // only once found in the browser.
  if (std::ranges::none_of(viewers, [target](const auto& v) { return v.get() == target; })) return;
  if (!FMessages.Confirm(kDeleteQuestion)) return;
  FMine->SB().SetScrollX(0);
  FMine->SB().SetScrollY(0);
  // The file name is copied out before RemoveViewer, as target belongs to the browser and must not
  // be read after it.
  const fs::path thumbnail = target->FileName();
  // The thumbnail's stem is the package's: a thumbnail "x.bmp" leads to "x" plus the package
  // extension.
  const std::string packageName = thumbnail.stem().string() + packages::TNVB::GetExt();
  FMine->RemoveViewer(*target);
  // Only a thumbnail of the user's templates is deleted with them.
  if (thumbnail.parent_path() == ThumbsDir()) RemoveQuietly(thumbnail);
  RemoveQuietly(MyTemplatesDir() / packageName);
  const std::unique_ptr<packages::TIndex> index = OpenUserIndex();
  // AddCurrentPage wrote the entry under this same file name.
  index->RemoveItem(packageName);
  index->Save();
}

}  // namespace editor
