// TPage: the background zones, their previews, images and effects, the photo swap, and the
// page's own journal entries with their replay.
#include <algorithm>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/journal_fields.h"
#include "album/document/page.h"
#include "album/document/switch_scope.h"
#include "album/document/undo_copy.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/black_white.h"
#include "album/effects/effects_manager.h"
#include "album/effects/gradient_effect.h"
#include "album/effects/marc.h"
#include "album/effects/sepia.h"
#include "album/shapes/background.h"
#include "album/shapes/ishared_utility.h"
#include "engine/shapes/undo_group.h"
#include "foundation/util/util.h"
#include "platform/delphi_math.h"
#include "platform/number_text.h"
#include "platform/resamplers.h"

namespace album {
namespace {

// The backgrounds' journal is off while the page changes them in one entry of its own.
class TBackgroundsBypass {
 public:
  // Each background's own bypass state is remembered rather than assumed to be off, so a scope
  // opened inside another one puts back "on" and leaves the outer one intact. The backgrounds must
  // outlive the scope, since only raw pointers are kept.
  explicit TBackgroundsBypass(const TPage& page) {
    for (int i = 0; i < page.GetBackgroundCount(); ++i)
      if (TBackGround* background = page.GetBackground(i)) {
        FFormer.emplace_back(background, background->BypassUndo());
        background->SetBypassUndo(true);
      }
  }
  ~TBackgroundsBypass() {
    for (auto& [background, former] : FFormer) background->SetBypassUndo(former);
  }
  // A copy would write the former states back a second time, possibly after someone else had
  // changed them.
  TBackgroundsBypass(const TBackgroundsBypass&) = delete;
  TBackgroundsBypass& operator=(const TBackgroundsBypass&) = delete;

 private:
  std::vector<std::pair<TBackGround*, bool>> FFormer;
};

// The setter holds frame by reference, so the returned scope must not outlive the frame. It has to
// be kept in a named variable, because a temporary would end at once.
TSwitchScope Bypassed(TBitmapShape& frame) {
  return TSwitchScope([&frame](bool v) { frame.SetBypassUndo(v); }, frame.BypassUndo(), true);
}

// Gives nullptr when the background has no gradient, so callers use it both as a test and as
// access to the effect.
TGradientEffect* GradientOf(TBackGround& background) {
  return dynamic_cast<TGradientEffect*>(TEffectsManager::FindEffect<TGradientEffect>(&background));
}

void KeepUndoCopyOf(const TBitmapShape& frame, const TDocument* document) {
  KeepUndoCopy(frame.FileName(), document ? document->WorkFolder() : std::filesystem::path());
}

// The four fields a swap entry holds of a frame.
std::vector<std::string> SwapFields(engine::TdtpShape& shape) {
  // The order here is the order ReplaySwap reads: Id, file name, resource flag, empty flag. A
  // shape that is no TBitmapShape is written with the resource flag off.
  IShared& shared = TISharedUtility::GetShared(shape);
  const auto* frame = dynamic_cast<const TBitmapShape*>(&shape);
  return {shape.Id(), shared.GetFileName(), JournalFlag(frame && frame->GetIsResource()),
          JournalFlag(shared.GetEmpty())};
}

template <class T>
T& OwnOrAdded(TBitmapShape& frame) {
  // An effect the frame already has is returned with its settings untouched; one is added only
  // when none is found.
  if (auto* effect = dynamic_cast<T*>(TEffectsManager::FindEffect<T>(&frame))) return *effect;
  TEffectsManager(&frame).AddEffectClass<T>();
  return static_cast<T&>(*TEffectsManager::FindEffect<T>(&frame));
}

// A swap always leaves both frames with a margin, an alpha mask and an alpha frame, each set
// again to its present values through the frame's journalling setters, so that the swap's undo
// restores them.
void EnsureSwapEffects(engine::TdtpShape& shape) {
  auto* frame = dynamic_cast<TBitmapShape*>(&shape);
  if (!frame) return;
  const TMarc& marc = OwnOrAdded<TMarc>(*frame);
  frame->SetMarc(marc.GetActive(), marc.GetColor(), marc.GetWidth());
  const TAlphaMask& mask = OwnOrAdded<TAlphaMask>(*frame);
  frame->SetAlphaMask(mask.GetActive(), mask.GetMascara());
  const TAlphaFrame& alphaFrame = OwnOrAdded<TAlphaFrame>(*frame);
  frame->SetAlphaFrame(alphaFrame.GetActive(), alphaFrame.GetMascara());
}

}  // namespace

// --- previews ---

const std::vector<std::unique_ptr<platform::TBitmap32>>& TPage::BuildBackgroundPreviews(
    const std::string& fileName, const platform::TBitmap32* bitmap, int mode) {
  const float w = DocWidth(), h = DocHeight();
  // A page without area has no proportions: its preview is empty.
  const float r = w > 0 && h > 0 ? std::min(h / w, w / h) : 0.0f;
  // The shorter side keeps the page's proportions: a 30 by 20 page gives r = 0.667 and a short
  // side of 100, so the preview is 150 by 100, and a 20 by 30 page gives 100 by 150. A square page
  // takes the else branch below with 150 on both sides.
  const int shortSide = static_cast<int>(platform::DelphiRound(r * kPreviewSide));
  for (int i = 0; i < GetBackgroundZoneCount(); ++i) {
    // Bitmaps from an earlier call are reused and only resized; the list grows when the page has
    // more zones than before and is not shortened here.
    if (static_cast<int>(FPreviews.size()) <= i)
      FPreviews.push_back(std::make_unique<platform::TBitmap32>());
    if (w > h)
      FPreviews[i]->SetSize(kPreviewSide, shortSide);
    else
      FPreviews[i]->SetSize(shortSide, kPreviewSide);
    RenderBackgroundPreview(i, fileName, mode, bitmap);
  }
  // Set only after every zone is rendered, so an exception on the way leaves the former source
  // name. The name is kept in every mode, though only mode 1 loads the picture from it.
  FPreviewSource = fileName;
  return FPreviews;
}

// The base page gives its only zone the whole preview. A page kind with more zones has to override
// this together with GetBackgroundZoneCount, or building the preview of zone 1 throws.
platform::TRect TPage::PreviewZoneRect(int zone, int width, int height) const {
  if (zone != 0) throw EAlbumError("Assertion failure (upage): a single page has only zone 0");
  return {0, 0, width, height};
}

void TPage::RenderBackgroundPreview(int zone, const std::string& fileName, int mode,
                                    const platform::TBitmap32* bitmap) {
  // The preview bitmap must already exist at its final size, which BuildBackgroundPreviews sees to
  // before it calls this.
  if (zone < 0 || zone >= static_cast<int>(FPreviews.size()))
    throw EAlbumError("Assertion failure (upage): no preview of zone " + std::to_string(zone));
  platform::TBitmap32& preview = *FPreviews[zone];
  const platform::TRect rect = PreviewZoneRect(zone, preview.Width(), preview.Height());
  // The whole bitmap is cleared, not just the zone, so the area outside the zone, or everything
  // when there is no picture to draw, stays white.
  preview.Clear(platform::clWhite32);
  std::unique_ptr<platform::TBitmap32> source;
  if (mode == 1) {
    int width = 0, height = 0;
    if (const TDocument* document = AlbumDocument())
      source = document->LoadPictureThumbnail(fileName, width, height);
  } else if (bitmap) {
    // A copy is needed because the resampler is set on the source below, and the caller's bitmap
    // is const.
    source = std::make_unique<platform::TBitmap32>(*bitmap);
  }
  if (!source || source->Empty() || rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
  source->SetResampler(std::make_unique<platform::TLinearResampler>());
  platform::TPoint size{};
  foundation::TUtil::CoverSize(rect.Right - rect.Left, rect.Bottom - rect.Top,
                               {source->Width(), source->Height()}, size);
  // The picture is anchored at the zone's top left corner, so whatever part of size goes beyond
  // the zone is cut off at the right and bottom instead of running into the rest of the preview.
  preview.SetClipRect(rect);
  preview.Draw({rect.Left, rect.Top, rect.Left + size.X, rect.Top + size.Y}, source->BoundsRect(),
               *source);
  preview.ResetClipRect();
}

// --- images and effects of a zone ---

TBackGround* TPage::SetBackgroundImage(int zone, const std::string& fileName,
                                       const std::string& sourceName, bool isResource,
                                       platform::TFloatPoint sourceSize, bool clearOthers) {
  TBackGround* background = GetBackground(zone);
  if (!background || zone >= GetBackgroundCount()) return nullptr;
  // The gradient's values must be journalled while the effect still exists; it is removed below,
  // once the new picture is set. The backgrounds entry written by SetBackgroundFile does not hold
  // them.
  if (GradientOf(*background)) JournalGradient(zone);
  background->SetFileNameSrc(sourceName);
  background->SetSrcDimensions(sourceSize.X, sourceSize.Y);
  SetBackgroundFile(zone, fileName, isResource, clearOthers);
  if (GradientOf(*background)) TEffectsManager::RemoveEffect<TGradientEffect>(background);
  return background;
}

void TPage::SetBackgroundFile(int zone, const std::string& fileName, bool isResource,
                              bool clearOthers) {
  // The entry must be written before anything changes, the layout included, because it holds the
  // bounds as well as the pictures. From here on the bypass keeps the backgrounds from adding
  // entries of their own to it.
  JournalBackgrounds();
  TBackgroundsBypass bypass(*this);
  LayoutBackgrounds(false);
  TBackGround* background = GetBackground(zone);
  if (!background) return;
  background->SetIsResource(isResource);
  background->SetFileName(fileName);
  if (!clearOthers) return;
  for (int i = 0; i < GetBackgroundCount(); ++i) {
    TBackGround* other = GetBackground(i);
    if (!other || other == background) continue;
    // A different picture and the effects stay for the undo of this change.
    const bool keep = other->FileName() != fileName;
    // The switch can only turn keeping on: a background that already keeps its effects goes on
    // doing so even when its picture is the same as the new one. It is set per background and ends
    // with each pass of the loop.
    TSwitchScope keepEffects([other](bool v) { other->SetKeepEffects(v); }, other->KeepEffects(),
                             keep || other->KeepEffects());
    other->ClearContent();
  }
}

TBackGround* TPage::SetBackgroundEffect(int zone, platform::TColor32 color,
                                        std::unique_ptr<engine::TdtpEffect> effect) {
  // Zone -1 means that nothing was chosen and leaves the page alone, without even a repaint; a
  // zone the page lacks also changes nothing but does repaint.
  if (zone == -1) return nullptr;
  TBackGround* background = zone < GetBackgroundCount() ? GetBackground(zone) : nullptr;
  if (!background) {
    Refresh();
    return nullptr;
  }
  // The layout runs before the undo entry here, so the journalled bounds are those of the current
  // layout. The entry must still precede SetBackColor, or the old colour would be lost.
  LayoutBackgrounds(false);
  StoreBackgroundsUndo();
  background->SetBackColor(color);
  TEffectsManager manager(background);
  manager.SetRedEyeAreas({});
  manager.SetSatContBrill(255, 0, 0);
  manager.RemoveEffectClass<TBlackWhite>();
  manager.RemoveEffectClass<TSepia>();
  if (effect) {
    // StoreBackgroundsUndo has already journalled the former gradient, if there was one, so adding
    // the new effect must not write another entry.
    TSwitchScope bypass = Bypassed(*background);
    manager.AddEffect(std::move(effect));
  } else if (GradientOf(*background)) {
    TEffectsManager::RemoveEffect<TGradientEffect>(background);
  }
  SetModified(true);
  Refresh();
  return background;
}

int TPage::DropBackgroundZone(const std::string& fileName, int x, int y,
                              const TZoneRoutine& routine) {
  // The cases run from certain to uncertain: a single zone needs no question, a cover with several
  // zones takes the background across its whole width, and a partly editable page goes by the
  // logical page under the drop point. Only a fully editable page with several zones reaches the
  // routine, which must then be set.
  if (GetBackgroundZoneCount() == 1) return 0;
  if (IsCover()) return 2;
  if (!AllLogicPagesEditable() && Document()) {
    const platform::TFloatPoint point =
        Document()->ClientToDoc({static_cast<float>(x), static_cast<float>(y)});
    return LogicPageIndexAt(point.X, point.Y);
  }
  if (!routine)
    throw EAlbumError(
        "Si la pàgina té diferents configacions de fondo, has de passar un mètode (upage)");
  return routine(AlbumDocument(), fileName);
}

// --- journal ---

std::vector<std::string> TPage::BackgroundFields(int index) const {
  // An absent background still yields eight fields, so an entry is sixteen fields long on every
  // page and the second group starts at index 8. The order must match both kBackgroundsKey and
  // ReplayBackgrounds.
  const TBackGround* background = index < GetBackgroundCount() ? GetBackground(index) : nullptr;
  if (!background)
    return {"",
            JournalColor(0),
            JournalFlag(false),
            JournalFlag(false),
            JournalFloat(0),
            JournalFloat(0),
            JournalFloat(0),
            JournalFloat(1)};
  return {background->FileName(),
          JournalColor(background->BackColor()),
          JournalFlag(background->GetIsResource()),
          JournalFlag(background->GetEmpty()),
          JournalFloat(background->DocLeft()),
          JournalFloat(background->DocTop()),
          JournalFloat(background->DocWidth()),
          JournalFloat(background->DocHeight())};
}

void TPage::JournalBackgrounds() {
  std::vector<std::string> fields = BackgroundFields(0);
  const std::vector<std::string> second = BackgroundFields(1);
  fields.insert(fields.end(), second.begin(), second.end());
  StoreUndo(engine::ckProperty, kBackgroundsKey, JoinJournalFields(fields));
}

// The background must exist and have a gradient, as neither is checked here; callers test
// GradientOf first. The background's index goes last, where ReplayGradient looks for it.
void TPage::JournalGradient(int index) {
  TGradientData& data = GradientOf(*GetBackground(index))->Data();
  StoreUndo(engine::ckProperty, kGradientKey,
            JoinJournalFields({std::to_string(static_cast<int>(data.paletteMethod())),
                               JournalColor(data.Color1()), JournalColor(data.Color2()),
                               std::to_string(data.Preset()), std::to_string(data.Direction()),
                               std::to_string(data.FillMethod()), std::to_string(index)}));
}

// The backgrounds entry has no room for gradients, so each gradient gets an entry of its own
// beside it.
void TPage::StoreBackgroundsUndo() {
  for (int i = 0; i < GetBackgroundCount(); ++i)
    if (TBackGround* background = GetBackground(i); background && GradientOf(*background))
      JournalGradient(i);
  JournalBackgrounds();
}

// The engine handles the property first; the page's own composite keys are then replayed here.
// Each replay journals the present state before overwriting it, so that the replay can itself be
// reversed.
void TPage::SetPropertyByName(const std::string& name, const std::string& value) {
  engine::TdtpPage::SetPropertyByName(name, value);
  if (SameJournalKey(name, kGradientKey)) ReplayGradient(value);
  if (SameJournalKey(name, kSwapKey)) ReplaySwap(value);
  if (SameJournalKey(name, kBackgroundsKey)) ReplayBackgrounds(value);
}

void TPage::ReplayGradient(const std::string& value) {
  StoreBackgroundsUndo();
  // Fields 0, c1, c2, 3, 1, 0, 1 give background 1 a gradient with palette method 0, colours c1
  // and c2, preset 3, direction 1 and fill method 0.
  const std::vector<std::string> fields = SplitJournalFields(value, 7);
  TBackGround* background = GetBackground(platform::ParseInt(fields[6]));
  if (!background) return;
  auto gradient = std::make_unique<TGradientEffect>();
  TGradientData& data = gradient->Data();
  data.SetpaletteMethod(static_cast<engine::TdtpPaletteMethodType>(platform::ParseInt(fields[0])));
  data.SetColor1(JournalColorValue(fields[1]));
  data.SetColor2(JournalColorValue(fields[2]));
  data.SetPreset(platform::ParseInt(fields[3]));
  data.SetDirection(platform::ParseInt(fields[4]));
  data.SetFillMethod(platform::ParseInt(fields[5]));
  TSwitchScope bypass = Bypassed(*background);
  TEffectsManager(background).AddEffect(std::move(gradient));
}

void TPage::ReplaySwap(const std::string& value) {
  const std::vector<std::string> fields = SplitJournalFields(value, 8);
  // Despite index1 and index2 in the key, these fields hold shape Ids, so frames are found again
  // even if their position among the children has changed. If either is gone, nothing is
  // journalled or altered.
  TBitmapShape* second = FindPhotoFrameById(fields[4]);
  TBitmapShape* first = FindPhotoFrameById(fields[0]);
  TDocument* document = AlbumDocument();
  if (!first || !second || !document) return;
  KeepUndoCopyOf(*second, document);
  KeepUndoCopyOf(*first, document);
  // The second frame is written first here, which does no harm: each group carries its own Id, so
  // the next replay still matches every picture to its frame.
  std::vector<std::string> present = SwapFields(*second);
  const std::vector<std::string> other = SwapFields(*first);
  present.insert(present.end(), other.begin(), other.end());
  StoreUndo(engine::ckProperty, kSwapKey, JoinJournalFields(present));
  TSwitchScope bypassFirst = Bypassed(*first);
  TSwitchScope bypassSecond = Bypassed(*second);
  // group points to four consecutive fields, of which Id is the first and has already served for
  // the lookup.
  const auto restore = [document](TBitmapShape& frame, const std::string* group) {
    const bool isResource = JournalFlagValue(group[2]);
    if (JournalFlagValue(group[3])) {
      frame.SetIsResource(isResource);
      frame.SetFileName(group[1]);
      frame.SetEmpty(true);
      frame.ClearContent();
      return;
    }
    // The frame gets the name that RestoreUndoCopy returns, which need not be the journalled one.
    const std::string working = RestoreUndoCopy(*document, group[1]);
    frame.SetIsResource(isResource);
    frame.SetFileName(working);
    frame.SetEmpty(false);
  };
  // Nothing is exchanged here: each frame takes back its own journalled group. If frame A held
  // a.jpg and B held b.jpg before the swap, the entry says so and A gets a.jpg again.
  restore(*first, &fields[0]);
  restore(*second, &fields[4]);
}

void TPage::ReplayBackgrounds(const std::string& value) {
  StoreBackgroundsUndo();
  const std::vector<std::string> fields = SplitJournalFields(value, 16);
  TDocument* document = AlbumDocument();
  TBackgroundsBypass bypass(*this);
  // An entry has two groups at most, whatever number of backgrounds the page has; group i starts
  // at field i * 8, so the second file name is field 8.
  for (int i = 0; i < std::min(GetBackgroundCount(), 2); ++i) {
    TBackGround* background = GetBackground(i);
    if (!background || !document) continue;
    const std::string* group = &fields[i * 8];
    const bool isResource = JournalFlagValue(group[2]);
    if (JournalFlagValue(group[3])) {
      background->SetIsResource(isResource);
      background->SetFileName(group[0]);
      background->SetBackColor(kPlainBackColor);
      background->SetEmpty(true);
    } else {
      const std::string working = RestoreUndoCopy(*document, group[0]);
      background->SetIsResource(isResource);
      background->SetFileName(working);
      // The journalled colour is put back only where no picture is; with a picture the present
      // back colour stays.
      if (working.empty()) background->SetBackColor(JournalColorValue(group[1]));
      background->SetEmpty(false);
    }
    background->SetDocBounds(JournalFloatValue(group[4]), JournalFloatValue(group[5]),
                             JournalFloatValue(group[6]), JournalFloatValue(group[7]));
  }
}

// --- photo frames ---

TBitmapShape* TPage::FindPhotoFrameById(const std::string& id) const {
  // Backgrounds are TBitmapShapes too, so one among the children can match as well; the first
  // match in child order wins.
  for (int i = 0; i < GetShapeCount(); ++i)
    if (auto* frame = dynamic_cast<TBitmapShape*>(GetShapes(i)); frame && frame->Id() == id)
      return frame;
  return nullptr;
}

void TPage::SwapImages(engine::TdtpShape& target, engine::TdtpShape& dragged) {
  IShared& shared = TISharedUtility::GetShared(target);
  // Refused before any copy or undo entry is made, so a swap that cannot happen leaves no trace in
  // the journal.
  if (!shared.CanSwapContent(&dragged)) return;
  const TDocument* document = AlbumDocument();
  for (engine::TdtpShape* shape : {&target, &dragged})
    if (const auto* frame = dynamic_cast<const TBitmapShape*>(shape))
      KeepUndoCopyOf(*frame, document);
  engine::InUndoGroup(target, kSwapCaption, [&] {
    std::vector<std::string> fields = SwapFields(target);
    const std::vector<std::string> other = SwapFields(dragged);
    fields.insert(fields.end(), other.begin(), other.end());
    // Stored before SwapContent, while both frames still hold their own pictures; the missing
    // effects are added after it but inside the same group, so one undo takes back everything.
    StoreUndo(engine::ckProperty, kSwapKey, JoinJournalFields(fields));
    EnsureSwapEffects(target);
    EnsureSwapEffects(dragged);
    shared.SwapContent(&dragged);
  });
}

// --- template ---

void TPage::ApplyTemplate(const std::string& fileName) {
  ClearForTemplate();
  PumpTemplate(fileName);
}

// The page only hands itself to the album's OnApplyTemplate handler, so it must belong to a
// document with that handler set; otherwise this throws.
void TPage::PumpTemplate(const std::string& fileName) {
  TDocument* document = AlbumDocument();
  if (!document || !document->OnApplyTemplate)
    throw EAlbumError("No template reader for the page: " + fileName);
  document->OnApplyTemplate(*this, fileName);
}

}  // namespace album
