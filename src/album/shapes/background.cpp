/*
 * Holds the bottom picture of a page in one of two forms: a photo in a file, or a plain colour
 * kept as a small bitmap with no file name. PaintDIB tells them apart by that missing name and
 * then lays the guide marks on top. A change of colour passes through ClearContent, which journals
 * the old content before dropping it. That entry packs four values into one string, which
 * SetPropertyByName unpacks for undo and redo. So content is recorded before a setter touches it,
 * and flags are set after the clearing.
 */
#include "album/shapes/background.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <pugixml.hpp>

#include "album/document/document.h"
#include "album/document/file_name_part.h"
#include "album/document/journal_fields.h"
#include "album/document/page.h"
#include "album/document/switch_scope.h"
#include "album/document/undo_copy.h"
#include "album/effects/alpha_double_mask.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/shapes/guide_marks.h"
#include "engine/storage/xml_values.h"
#include "platform/color.h"

namespace album {
namespace {

constexpr const char* kPlaceholderFile = "voidima.png";
// The engine's external storage: the picture stays in its own file.
constexpr int kExternalStorage = 1;

// The file-name part, or empty for a name that has none.
std::string FilePartOf(const std::string& name) {
  return NamesAFile(name) ? FileNamePart(name) : std::string();
}

std::string Lower(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

TBackGround::TBackGround() {
  SetStorageMode(kExternalStorage);
  SetAllowDelete(false);
  SetAllowEdit(false);
  SetFixedParams(true);
}

// Records the content as it stands, so call it before the change. SetPropertyByName reads the
// fields by position: 0 file name, 1 colour, 2 is-resource, 3 empty.
void TBackGround::JournalBackground() {
  StoreUndo(engine::ckProperty, kContentKey,
            JoinJournalFields({FileName(), JournalColor(FBackColor), JournalFlag(GetIsResource()),
                               JournalFlag(GetEmpty())}));
}

void TBackGround::SetBackColor(platform::TColor32 color) {
  // The journal keeps the former colour with the former picture.
  ClearContent();
  FBackColor = color;
  // Comes after ClearContent, whose ReleaseBitmap resets the resource flag. SetEmpty(false) below
  // is late for the same reason: ClearContent sets the empty state anew.
  SetIsResource(true);
  platform::TBitmap32 plain(kColorSide, kColorSide);
  plain.Clear(color);
  Picture().SetBitmap(&plain);
  Picture().MarkBitmapChanged();
  SetEmpty(false);
}

// A name with a file part goes to the base class for loading, the placeholder changes nothing at
// all, and a name without a file part gives up the present file and loads no other.
void TBackGround::SetFileName(const std::string& name) {
  const std::string file = FilePartOf(name);
  if (!file.empty()) {
    if (Lower(file) != kPlaceholderFile) TBitmapShape::SetFileName(name);
    return;
  }
  // The undo copy is made from the stored name, so it has to precede RebaseFileName, which blanks
  // that name.
  KeepUndoCopy();
  TDocument* document = AlbumDocument();
  if (document) document->UnregisterImageUser(*this, true);
  RebaseFileName({});
  if (document) document->NotifyPhotoChanged(this);
}

void TBackGround::SetHintText(const std::string& text) {
  SetHint(GetEmpty() || GetIsResource() ? std::string() : text);
}

// The undo copy and the journal entry need the file name and flags that the next calls wipe out.
// ReleaseBitmap drops the decoded photo but not the bitmap in Picture(), where a plain colour
// lives, hence the separate SetBitmap(nullptr).
void TBackGround::ClearContent() {
  KeepUndoCopy();
  JournalBackground();
  SetFileName({});
  ReleaseBitmap();
  Picture().SetBitmap(nullptr);
  SetEmpty(Picture().IsEmpty());
  RefreshAll();
}

void TBackGround::DropFrameEffects() {
  TEffectsManager::RemoveEffect<TAlphaFrame>(this);
  TEffectsManager::RemoveEffect<TMarc>(this);
  TEffectsManager::RemoveEffect<TAlphaMask>(this);
  TEffectsManager::RemoveEffect<TAlphaDoubleMask>(this);
}

std::unique_ptr<TStateTemplates> TBackGround::GetStateTemplates(bool full) {
  return full ? TBitmapShape::GetStateTemplates(full) : nullptr;
}

// Creates no shape: it assigns onto the backgrounds the target page already has and returns the
// last one filled, or null. With two backgrounds in the source and one in the target, just the
// first is copied.
foundation::ICCPItem* TBackGround::CloneFor(foundation::ICCPDocument& target) {
  const auto* source = dynamic_cast<TPage*>(Parent());
  auto* document = dynamic_cast<TDocument*>(&target);
  TPage* page = document ? document->GetCurrentPage() : nullptr;
  if (!source || !page) return nullptr;
  TBackGround* last = nullptr;
  for (int i = 0; i < 2; ++i) {
    TBackGround* mine = page->GetBackground(i);
    TBackGround* theirs = source->GetBackground(i);
    if (!mine || !theirs) break;
    mine->Assign(*theirs);
    last = mine;
  }
  return last;
}

// The resource keeps its bitmap in memory only: it names no file that would count.
bool TBackGround::ShowsColor() {
  if (!FileName().empty()) return false;
  engine::TdtpBitmapResource& resource = Picture();
  resource.BeginAccess();
  const platform::TBitmap32* bitmap = resource.GetBitmap();
  const bool shows = bitmap && !bitmap->Empty();
  resource.EndAccess();
  return shows;
}

void TBackGround::PaintDIB(platform::TBitmap32& target, const engine::TdtpPaintInfo& info) {
  if (ShowsColor())
    PaintColor(target, info);
  else
    TBitmapShape::PaintDIB(target, info);
  PaintGuideMarks(target, info);
}

void TBackGround::PaintColor(platform::TBitmap32& target, const engine::TdtpPaintInfo& info) {
  if (info.Mode == engine::dtTransparent && GetEmpty()) return;
  engine::TdtpBitmapResource& resource = Picture();
  resource.BeginAccess();
  try {
    if (const platform::TBitmap32* bitmap = resource.GetBitmap(); bitmap && !bitmap->Empty()) {
      // Draws from a copy, so that the blend mode is not set on the resource's own bitmap.
      platform::TBitmap32 plain(*bitmap);
      plain.SetDrawMode(platform::dmBlend);
      target.Draw(GetPaintRect(info.Scale), plain.BoundsRect(), plain);
    }
  } catch (...) {
    resource.EndAccess();
    throw;
  }
  resource.EndAccess();
}

// Marks appear in screen mode only. The pattern ignores the grid size, while grid and dots need a
// positive one.
void TBackGround::PaintGuideMarks(platform::TBitmap32& target,
                                  const engine::TdtpPaintInfo& info) const {
  auto* page = dynamic_cast<engine::TdtpPage*>(Parent());
  if (info.Mode != engine::dtScreen || !page) return;
  const engine::THelperMethod method = page->GetHelperMethod();
  if (method == engine::hmPattern) {
    TGuideMarks::PaintPattern(
        target, {GetDeviceLeft(), GetDeviceTop(), GetDeviceRight(), GetDeviceBottom()});
    return;
  }
  const float grid = page->GetGridSize();
  if (grid <= 0 || !TGuideMarks::Visible(*this, grid)) return;
  // The OR sets the alpha byte to 255, which makes the marks opaque whatever the grid colour holds
  // there.
  const platform::TColor32 color = platform::ColorToColor32(page->GetGridColor()) | 0xFF000000u;
  if (method == engine::hmGrid) TGuideMarks::PaintGrid(target, *this, grid, color);
  if (method == engine::hmDots) TGuideMarks::PaintDots(target, *this, grid, color);
}

// Replaying the content entry records the present content first, so that redo finds it.
void TBackGround::SetPropertyByName(const std::string& name, const std::string& value) {
  TBitmapShape::SetPropertyByName(name, value);
  if (!SameJournalKey(name, kContentKey)) return;
  KeepUndoCopy();
  JournalBackground();
  const std::vector<std::string> fields = SplitJournalFields(value, 4);
  // From here the nested setters write no entries of their own; the one made above covers the
  // whole change.
  TSwitchScope bypass([this](bool v) { SetBypassUndo(v); }, BypassUndo(), true);
  SetIsResource(JournalFlagValue(fields[2]));
  const bool empty = JournalFlagValue(fields[3]);
  if (empty || fields[0].empty()) {
    RebaseFileName(fields[0]);
    SetBackColor(JournalColorValue(fields[1]));
  } else if (TDocument* document = AlbumDocument()) {
    SetFileName(RestoreUndoCopy(*document, fields[0]));
  }
  // Comes last, because SetBackColor and the base SetFileName both set the empty state themselves.
  SetEmpty(empty);
}

// A failed scale computation is tried once more; a second failure goes to the caller.
void TBackGround::RefreshAll() {
  TBitmapShape::RefreshAll();
  if (!AlbumDocument()) return;
  try {
    ComputeScale(nullptr, RenderDpm());
  } catch (const std::exception&) {
    ComputeScale(nullptr, RenderDpm());
  }
}

void TBackGround::LoadFromXml(pugi::xml_node node) {
  TBitmapShape::LoadFromXml(node);
  SetBackColor(static_cast<platform::TColor32>(engine::ReadInteger(node, "backcolor", 0)));
}

void TBackGround::SaveToXml(pugi::xml_node node) {
  TBitmapShape::SaveToXml(node);
  // The colour passes through a signed integer: 0xFFFFFFFF is stored as -1, and the cast in
  // LoadFromXml gives the same 32 bits back.
  engine::WriteInteger(node, "backcolor", static_cast<int32_t>(FBackColor), 0);
}

}  // namespace album
