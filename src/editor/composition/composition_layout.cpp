/*
 * Fills the album in two passes that share the page plans. LayoutAlbum plans the pages, writes one
 * small bitmap per plan record and lets the document fill itself from them; LoadFullPhotos later
 * walks the same plans and loads the full file into each record's frame, so it must run before the
 * plans are freed. File work goes to the pool, while the calling thread waits and serves OnWait. A
 * stop request is a flag checked at those waits and between pages or plans, and leaves the pass as
 * an exception.
 */
#include "editor/composition/composition_layout.h"

#include <exception>
#include <unordered_map>

#include "album/document/document.h"
#include "album/document/page.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/composition/cover_picker.h"
#include "editor/composition/frame_turns.h"
#include "editor/composition/loading_scope.h"
#include "engine/raster/bmp_codec.h"
#include "foundation/lang/decimal_text.h"
#include "packages/package.h"
#include "platform/file_ops.h"
#include "platform/memory_stream.h"
#include "platform/name_case.h"
#include "platform/scratch_file.h"

namespace editor {

namespace {

constexpr const char* kPreviewSuffix = "B.bmp";

bool IsBitmapFile(const std::filesystem::directory_entry& entry) {
  return entry.is_regular_file() &&
         platform::SameNameNoCase(entry.path().extension().string(), ".bmp");
}

void SaveAsBitmap(const platform::TBitmap32& bitmap, const std::filesystem::path& file) {
  platform::TMemoryStream stream;
  engine::SaveBmpToStream(stream, bitmap, 24);
  const std::vector<uint8_t>& bytes = stream.Bytes();
  platform::WriteScratchFile(
      file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

std::string TCompositionLayout::PhotosPerPageText(int photos, int pageCount) {
  const float perPage = static_cast<float>(photos) / static_cast<float>(pageCount);
  return foundation::DecimalText(perPage, 2) + kPerPage;
}

std::filesystem::path TCompositionLayout::DefaultPreviewFolder() {
  return packages::TPackage::GetTempDir() / "autofill";
}

TCompositionLayout::TCompositionLayout(album::TDocument& document,
                                       std::filesystem::path previewFolder, unsigned workers)
    : FDocument(document), FPreviewFolder(std::move(previewFolder)), FPool(workers) {}

void TCompositionLayout::LayoutAlbum(TChosenPhotos& photos, int pageCount,
                                     album::TAutoFillOptions options) {
  // A stop asked of an earlier pass must not end this one at its first wait.
  FStopping = false;
  DeletePreviewCopies();
  FPlans.clear();
  // Page 1 is the first page after the cover; two editable logical pages on it mean that the
  // inside pages are openings. An album with only a cover is planned without spreads.
  const bool spread =
      FDocument.GetPageCount() > 1 && FDocument.GetPage(1)->GetEditableLogicPageCount() == 2;
  FPlans = PlanPages(photos, pageCount, spread);
  std::filesystem::create_directories(FPreviewFolder);
  MakePreviewCopies(photos);
  options.PageCount = pageCount;
  options.Plans.clear();
  // The options borrow raw pointers, so FPlans must stay untouched until AutoFillPages returns.
  for (const auto& plan : FPlans) options.Plans.push_back(plan.get());
  // The copies are small bitmaps, taken as they are rather than converted.
  options.NoConversion = true;
  options.ImportAhead = [this](const std::vector<std::string>& files, bool convert) {
    ImportAhead(files, convert);
  };
  // The caller's progress is wrapped so that each report also serves the window and can end the
  // fill by throwing.
  options.Progress = ServedProgress(std::move(options.Progress));
  FDocument.AutoFillPages(options);
}

void TCompositionLayout::LoadFullPhotos(const std::vector<const TCoverPicker*>& coverPickers,
                                        const std::function<void(int plan)>& progress) {
  FStopping = false;
  const TLoadingScope loading(FDocument);
  // Every file that the loops below will load is gathered first, so the workers can import them
  // together before the frames are filled one by one on this thread. Both gathering loops use the
  // same conditions as the loading loops and must change with them.
  std::vector<std::string> files;
  for (const TCoverPicker* picker : coverPickers)
    if (picker->Frame() && !picker->File().empty()) files.push_back(picker->File());
  for (const auto& plan : FPlans)
    for (int k = 0; k < plan->GetImapagCount(); ++k)
      if (plan->GetImapag(k).Frame) files.push_back(plan->GetImapag(k).FileName2);
  ImportAhead(files, true);
  for (const TCoverPicker* picker : coverPickers)
    if (picker->Frame() && !picker->File().empty())
      TFrameTurns::Load(FDocument, *picker->Frame(), picker->File(), picker->Rotation());
  for (size_t p = 0; p < FPlans.size(); ++p) {
    if (progress) progress(static_cast<int>(p));
    // The stop check comes before a plan's frames are touched, so a stop here leaves whole plans
    // either loaded or not.
    Served();
    for (int k = 0; k < FPlans[p]->GetImapagCount(); ++k) {
      const album::Timapag& record = FPlans[p]->GetImapag(k);
      if (record.Frame)
        TFrameTurns::Load(FDocument, *record.Frame, record.FileName2, record.Rotation);
    }
  }
}

void TCompositionLayout::DeletePreviewCopies() const {
  std::error_code error;
  std::vector<std::filesystem::path> copies;
  // Paths are collected before anything is removed, because changing a folder during its iteration
  // gives unspecified results. With the error code, a folder that does not exist yet simply yields
  // no entries.
  for (const auto& entry : std::filesystem::directory_iterator(FPreviewFolder, error))
    if (IsBitmapFile(entry)) copies.push_back(entry.path());
  for (const auto& copy : copies) platform::FileOps().Remove(copy);
}

// The thumbnails are read and the copies written on the workers; a photo's tile keeps the
// thumbnail read for it. A copy that cannot be written stops the pass, as the first one to
// fail in the records' order would have.
void TCompositionLayout::MakePreviewCopies(TChosenPhotos& photos) {
  struct TCopy {
    TChosenPhoto* Photo;
    std::filesystem::path File;
    const platform::TBitmap32* Known;
    TTilePhoto::TThumbnail Read;
    std::exception_ptr Failure;
  };
  // Records know their photo only as a plan source item; the map leads back to the chosen photo. A
  // record whose source is not in the list makes at() throw.
  std::unordered_map<const album::IPlanSourceItem*, TChosenPhoto*> photoOf;
  for (const auto& photo : photos) photoOf[photo.get()] = photo.get();
  std::vector<TCopy> copies;
  // The number runs on across plans, so names do not collide: plans of 3 and 2 records use 0B.bmp
  // to 4B.bmp.
  int n = 0;
  for (const auto& plan : FPlans) {
    for (int k = 0; k < plan->GetImapagCount(); ++k, ++n) {
      album::Timapag& record = plan->GetImapag(k);
      const std::filesystem::path copy = FPreviewFolder / (std::to_string(n) + kPreviewSuffix);
      TChosenPhoto* photo = photoOf.at(record.Source);
      if (!std::filesystem::exists(copy))
        copies.push_back(
            {photo, copy, photo->HasThumbnail() ? &photo->GetThumbnail() : nullptr, {}, {}});
      record.FileName = copy.string();
    }
  }
  // Posting starts only once the list is complete, since the tasks hold references to its elements
  // and a growing vector would move them. Each task writes to its own element, so no lock is
  // needed for the results.
  for (TCopy& copy : copies)
    FPool.Post([&copy](unsigned) {
      try {
        if (!copy.Known) copy.Read = TTilePhoto::ReadThumbnail(copy.Photo->Path);
        SaveAsBitmap(copy.Known ? *copy.Known : *copy.Read.Bitmap, copy.File);
      } catch (...) {
        copy.Failure = std::current_exception();
      }
    });
  WaitForWorkers();
  // Thumbnails are handed over here, on the calling thread, and before any failure is rethrown, so
  // those that were read are kept even when another copy failed.
  for (TCopy& copy : copies)
    if (copy.Read.Bitmap) copy.Photo->AdoptThumbnail(std::move(copy.Read));
  for (const TCopy& copy : copies)
    if (copy.Failure) std::rethrow_exception(copy.Failure);
}

void TCompositionLayout::ImportAhead(const std::vector<std::string>& files, bool convert) {
  FDocument.ImportAhead(files, convert, FPool);
  WaitForWorkers();
}

void TCompositionLayout::WaitForWorkers() {
  constexpr std::chrono::milliseconds kServeEvery(50);
  // After a stop the loop still runs until the pool reports idle, because tasks may refer to
  // locals of the waiting caller. Throwing earlier would destroy those under them.
  while (!FPool.WaitFor(kServeEvery)) {
    if (OnWait) OnWait();
    if (FStopping) FPool.Drop();
  }
  if (FStopping) throw TPassStopped();
}

void TCompositionLayout::Served() {
  // OnWait runs first because it may itself call Stop, which then takes effect at once.
  if (OnWait) OnWait();
  if (FStopping) throw TPassStopped();
}

std::function<void(int, int)> TCompositionLayout::ServedProgress(
    std::function<void(int, int)> progress) {
  return [this, progress = std::move(progress)](int page, int pageCount) {
    if (progress) progress(page, pageCount);
    Served();
  };
}

}  // namespace editor
