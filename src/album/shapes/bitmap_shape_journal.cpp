// TBitmapShape: its undo-journal entries and their replay.
#include "album/shapes/bitmap_shape_journal.h"

#include <functional>
#include <string>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/switch_scope.h"
#include "album/document/undo_copy.h"
#include "album/effects/alpha_double_mask.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/alpha_mask_data.h"
#include "album/effects/blur_effect.h"
#include "album/effects/effect.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/effects/msk_forma.h"
#include "album/effects/mskforma_data.h"
#include "album/effects/sat_brill_cont.h"
#include "album/effects/shadow.h"
#include "album/effects/virtual_image.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/own_effect.h"
#include "engine/effects/effect_class_registry.h"
#include "engine/shapes/dtp_command.h"
#include "platform/name_case.h"

namespace album {
namespace {

// Turns each undoable change of a photo frame into a named text entry and plays such entries back.
// A Record function writes the state before a change; SetPropertyByName later hands the name and
// text to Replay, which looks the name up in a table and runs the matching function. That function
// first records the inverse entry, then applies the old values with the bypass on, so undo and
// redo feed each other. Writer and reader share nothing but the order of the fields, so both must
// change together.
constexpr const char* kMskFormaDel = "EffectTMskForma:filename@noperm";
constexpr const char* kShadowDel = "EffectTShadowDel:deltax@deltay@blur@color@intensity@enabled";
constexpr const char* kMarcDel = "EffectTMarcDel:active@color@width";
// The three alpha deletion entries keep the mask name but not the active value; their replay sets
// 1 when it has to create the effect.
constexpr const char* kAlphaFrameDel = "EffectTAlphaFrameDel:filename";
constexpr const char* kAlphaMaskDel = "EffectTAlphaMaskDel:filename";
constexpr const char* kAlphaDoubleMaskDel = "EffectTAlphaDoubleMaskDel:filename";
constexpr const char* kEffectDel = "EffectDel:effectname";
// Shares its beginning with kEffectDel, which does no harm because names are compared whole.
constexpr const char* kVirtualImageDel = "EffectDel:VirtualImage:Disabledpreview@Disabledprint";
constexpr const char* kAlphaFrame = "EffectAlphaFrame:effectname:active@mascara";
constexpr const char* kAlphaMask = "EffectAlphaMask:effectname:active@mascara";
constexpr const char* kAlphaDoubleMask = "EffectAlphaDoubleMask:effectname:active@mascara";

// An effect without the IEffectsData interface makes the reference cast throw std::bad_cast. The
// second cast is unchecked, so the caller must name the data type that belongs to the effect's
// class.
template <class TData>
TData& DataOf(engine::TdtpEffect& effect) {
  return static_cast<TData&>(*dynamic_cast<IEffectsData&>(effect).GetData());
}

// ReplayShadowDel reads these six fields back by position, 0 to 5; the colour travels as an
// integer and is cast back there.
TJournalValue ShadowValue(TShadow& shadow) {
  const TShadowData& data = *shadow.GetData();
  return TJournalValue()
      .AddFloat(data.DeltaX())
      .AddFloat(data.DeltaY())
      .AddFloat(data.Blur())
      .AddInt(static_cast<int>(data.Color()))
      .AddFloat(data.Intensity())
      .AddBool(data.Enabled());
}

// Serves both the deletion entry and the inverse that ReplayMarc writes, so it has to keep the
// field order of RecordMarc too.
TJournalValue MarcValue(const TMarcData& data) {
  return TJournalValue()
      .AddInt(data.active())
      .AddInt(static_cast<int>(data.color()))
      .AddInt(data.width());
}

// The reference points into the effect's data and must be used before the effect is deleted.
template <class TData>
const std::string& MaskName(engine::TdtpEffect& effect) {
  return DataOf<TData>(effect).mascara();
}

// One replay: the inverse entry first, then the value applied with the frame's journal off.
class TReplay {
 public:
  // Text is kept by reference, so the string has to outlive the replay; V is the same text split
  // into fields.
  TReplay(TBitmapShape& frame, const std::string& text) : F(frame), Text(text), V(text) {}

  // Must be called outside Apply, where the bypass would discard the entry.
  void Inverse(const std::string& name, const TJournalValue& value) {
    TBitmapShapeJournal::Record(F, name, value);
  }
  // The inverse of bringing an effect back. Its own replay deletes the effect again, which writes
  // the deletion entry anew, and so the two alternate.
  void InverseAdd(const std::string& className) {
    Inverse(TBitmapShapeJournal::kEffectAdd, TJournalValue().Add(className));
  }
  // The frame's ordinary setters can be used inside apply, although some of them journal by
  // themselves: with the bypass on they add no second entry next to the inverse.
  void Apply(const std::function<void()>& apply) {
    TSwitchScope bypass([this](bool v) { F.SetBypassUndo(v); }, F.BypassUndo(), true);
    apply();
  }

  TBitmapShape& F;
  const std::string& Text;
  const TJournalValue V;
};

void ReplayFixedParams(TReplay& r) {
  r.Inverse(TBitmapShapeJournal::kFixedParams, TJournalValue().AddBool(r.F.GetFixedParams()));
  r.Apply([&] { r.F.SetFixedParams(r.V.Bool(0)); });
  r.F.Changed();
}

void ReplayFit(TReplay& r) {
  TBitmapShapeJournal::RecordFit(r.F);
  r.Apply([&] {
    // The flag is off while the measures are set and receives its recorded value last, so the
    // setters do not run under a flag left over from the present state.
    r.F.SetFixedParams(false);
    r.F.SetDocHeight(static_cast<float>(r.V.Float(1)));
    r.F.SetDocWidth(static_cast<float>(r.V.Float(2)));
    r.F.SetDocLeft(static_cast<float>(r.V.Float(3)));
    r.F.SetDocTop(static_cast<float>(r.V.Float(4)));
    r.F.SetZoomPercent(static_cast<float>(r.V.Float(5)));
    r.F.SetFixedParams(r.V.Bool(0));
  });
}

void ReplayIsResource(TReplay& r) {
  r.Inverse(TBitmapShapeJournal::kIsResource, TJournalValue().AddBool(r.F.GetIsResource()));
  r.Apply([&] { r.F.SetIsResource(r.V.Bool(0)); });
}

// The picture comes back from its undo copy under a new working name; without a copy the frame
// is left without a picture file.
void ReplayContent(TReplay& r) {
  TDocument* document = dynamic_cast<TDocument*>(r.F.Document());
  // The current file is copied before anything changes, because the entry recorded next names it
  // and its replay will look for that copy.
  if (document) KeepUndoCopy(r.F.FileName(), document->WorkFolder());
  TBitmapShapeJournal::RecordContent(r.F);
  r.Apply([&] {
    r.F.SetIsResource(r.V.Bool(1));
    // An entry taken from an empty frame clears the content and leaves; its file name is not used.
    if (r.V.Bool(2)) {
      r.F.ClearContent();
      r.F.SetEmpty(true);
      return;
    }
    // Without a TDocument there is no place to restore from, and the name becomes empty.
    r.F.SetFileName(document ? RestoreUndoCopy(*document, r.V.Field(0)) : std::string());
    r.F.SetEmpty(r.V.Bool(2));
  });
}

// The deletion of the added effect records the matching deletion entry, the inverse.
void ReplayEffectAdd(TReplay& r) {
  // When the frame has no effect of that class, nothing is deleted and no inverse is written.
  if (engine::TdtpEffect* effect = r.F.FindEffectByName(r.V.Field(0)))
    r.F.DeleteEffect(r.F.IndexOfEffect(effect));
}

void ReplayMskFormaDel(TReplay& r) {
  r.InverseAdd(TMskForma::kClassName);
  r.Apply([&] {
    if (!OwnEffect<TMskForma>(r.F)) r.F.AddMskForma(r.V.Field(0));
    // Looked up again because AddMskForma may have added nothing: it does so for a background and
    // for an empty file name.
    if (TMskForma* mask = OwnEffect<TMskForma>(r.F)) {
      mask->SetMaskFile(r.V.Field(0));
      DataOf<TMskformaData>(*mask).SetNoPerm(r.V.Bool(1));
    }
  });
}

void ReplayShadowDel(TReplay& r) {
  r.InverseAdd(TShadow::kClassName);
  r.Apply([&] {
    // A shadow that is already on the frame is reused and overwritten, so the replay does not add
    // a second one.
    TShadowData& data = *OwnOrAddedEffect<TShadow>(r.F).GetData();
    data.SetDeltaX(static_cast<float>(r.V.Float(0)));
    data.SetDeltaY(static_cast<float>(r.V.Float(1)));
    data.SetBlur(static_cast<float>(r.V.Float(2)));
    data.SetColor(static_cast<platform::TColor>(r.V.Int(3)));
    data.SetIntensity(static_cast<float>(r.V.Float(4)));
    data.SetEnabled(r.V.Bool(5));
  });
}

void ReplayMarcDel(TReplay& r) {
  r.InverseAdd(TMarc::kClassName);
  r.Apply([&] {
    TMarcData& data = OwnOrAddedEffect<TMarc>(r.F).Data();
    data.Setactive(r.V.Int(0));
    data.Setcolor(static_cast<platform::TColor>(r.V.Int(1)));
    data.Setwidth(r.V.Int(2));
  });
}

template <class T, class TData>
void ReplayAlphaDel(TReplay& r, void (TBitmapShape::*set)(int, const std::string&)) {
  r.InverseAdd(T::kClassName);
  r.Apply([&] {
    // An effect already present only gets its mask name back and keeps its active value. A missing
    // one is created by the setter passed in, with active 1.
    if (T* effect = OwnEffect<T>(r.F))
      DataOf<TData>(*effect).Setmascara(r.V.Field(0));
    else
      (r.F.*set)(1, r.V.Field(0));
  });
}

void ReplayEffectDel(TReplay& r) {
  const std::string& className = r.V.Field(0);
  r.InverseAdd(className);
  if (r.F.FindEffectByName(className)) return;
  const engine::TEffectClassHolder& holder = TEffect::ClassNameToClass(className);
  // The entry holds the class name alone, so the effect returns as Create makes it, without
  // earlier settings.
  r.Apply([&] { TEffectsManager::AddEffectToShape(r.F, holder.Create()); });
}

void ReplayVirtualImageDel(TReplay& r) {
  r.InverseAdd(TVirtualImage::kClassName);
  r.Apply([&] {
    TVirtualImage& image = OwnOrAddedEffect<TVirtualImage>(r.F);
    image.SetDisabledPreview(r.V.Bool(0));
    image.SetDisabledPrint(r.V.Bool(1));
  });
}

// An active value of 1 sets the effect; any other deletes it.
template <class T, class TData>
void ReplayAlpha(TReplay& r, const char* name, void (TBitmapShape::*set)(int, const std::string&)) {
  T* effect = OwnEffect<T>(r.F);
  if (!effect) {
    // A missing effect is added with active 0, so that the inverse says "off". Replaying an entry
    // with 1 on a bare frame thus records 0 and sets the effect; replaying that inverse finds 0,
    // records 1 with the mask name, and deletes the effect again.
    r.Apply([&] { DataOf<TData>(OwnOrAddedEffect<T>(r.F)).Setactive(0); });
    effect = OwnEffect<T>(r.F);
  }
  const TData& data = DataOf<TData>(*effect);
  // Written before the step below, which may delete the effect that data refers to.
  r.Inverse(name, TJournalValue().AddInt(data.active()).Add(data.mascara()));
  r.Apply([&] {
    if (r.V.Int(0) == 1)
      (r.F.*set)(1, r.V.Field(1));
    else
      r.F.DeleteEffect(r.F.IndexOfEffect(effect));
  });
  r.F.Changed();
}

void ReplayMarc(TReplay& r) {
  // As for the alpha effects, a missing one is added with active 0 to give the inverse something
  // to hold. Here a value of 0 does not delete: SetMarc just stores it and the effect stays.
  if (!OwnEffect<TMarc>(r.F)) r.Apply([&] { OwnOrAddedEffect<TMarc>(r.F).Data().Setactive(0); });
  r.Inverse(TBitmapShapeJournal::kMarc, MarcValue(OwnEffect<TMarc>(r.F)->Data()));
  r.Apply([&] { r.F.SetMarc(r.V.Int(0), static_cast<platform::TColor>(r.V.Int(1)), r.V.Int(2)); });
  r.F.Changed();
}

void ReplayRotation(TReplay& r) {
  TBitmapShapeJournal::RecordRotation(r.F);
  // Takes the raw text and not the split fields, since the history has no fixed number of steps:
  // "0@3@" stands for the steps 0 and 3.
  r.F.SetRotateHistoric(TBitmapShape::SplitHistoric(r.Text));
  r.F.Changed();
}

void ReplayCrop(TReplay& r) {
  TBitmapShapeJournal::RecordCrop(r.F);
  // The fields come in the order of RecordCrop: angle, the two crop origins, zoom, flipped,
  // mirrored.
  r.Apply([&] {
    r.F.RotateByType(r.V.Int(0));
    r.F.SetInitX(static_cast<float>(r.V.Float(1)));
    r.F.SetInitY(static_cast<float>(r.V.Float(2)));
    r.F.SetZoomPercent(static_cast<float>(r.V.Float(3)));
    r.F.SetFlipped(r.V.Bool(4));
    r.F.SetMirrored(r.V.Bool(5));
  });
  r.F.Changed();
}

// Only the pre-effect that the replay deletes gets its inverse entry.
void ReplayPreEffectAdd(TReplay& r) {
  const std::string& className = r.V.Field(0);
  // An unknown class is passed over in silence here, whereas ReplayPreEffectDel throws for one.
  if (!PreEffectClassByName(className)) return;
  for (int i = 0; i < r.F.PreEffectCount(); ++i) {
    if (className != r.F.GetPreEffect(i)->ClassName()) continue;
    // The entry needs the pre-effect's parameter, so it is written before the deletion. The return
    // below ends the walk at the first match, as the list has just changed.
    TBitmapShapeJournal::RecordPreEffectDeletion(r.F, i);
    r.Apply([&] { r.F.DeletePreEffect(className); });
    r.F.Changed();
    return;
  }
}

void ReplayPreEffectDel(TReplay& r) {
  const TPreEffectClass* preEffectClass = PreEffectClassByName(r.V.Field(0));
  if (!preEffectClass) throw EAlbumError("PreEffectClassByName:" + r.V.Field(0));
  std::unique_ptr<TPreEffect> effect = preEffectClass->Create();
  // A pre-effect without a parameter was recorded with 0, and that number is ignored here.
  if (TInteger* parameter = effect->Parameter()) parameter->Setvalue(r.V.Int(1));
  // Reads the class name from effect, so it has to precede the move in the next step.
  r.Inverse(TBitmapShapeJournal::kPreEffectAdd, TJournalValue().Add(effect->ClassName()));
  r.Apply([&] { r.F.AddPreEffect(std::move(effect)); });
}

void ReplayBlurValue(TReplay& r) {
  TPreEffect* blur = r.F.FindPreEffect(TBlurEffect::kClassName);
  if (blur)
    r.Inverse(TBitmapShapeJournal::kBlurValue, TJournalValue().AddInt(blur->Parameter()->value()));
  const int value = r.V.Int(0);
  r.Apply([&] {
    // Ownership goes to the frame with the call, so the pointer is fetched back through the index
    // that AddPreEffect returns.
    if (!blur) blur = r.F.GetPreEffect(r.F.AddPreEffect(std::make_unique<TBlurEffect>()));
    r.F.SetBlurValue(*blur, value);
  });
}

void ReplaySatContBrill(TReplay& r) {
  // The effect must exist before its values can be read for the inverse; it is added under the
  // bypass so that this leaves no entry of its own.
  if (!OwnEffect<TSatBrillCont>(r.F)) r.Apply([&] { OwnOrAddedEffect<TSatBrillCont>(r.F); });
  const TSatBrillContData& data = OwnEffect<TSatBrillCont>(r.F)->Data();
  TBitmapShapeJournal::RecordSatContBrill(r.F, data.Sat(), data.Cont(), data.Brill());
  // SetSatContBrill journals the former values itself; the bypass keeps that from repeating the
  // entry just written.
  r.Apply([&] { r.F.SetSatContBrill(r.V.Int(0), r.V.Int(1), r.V.Int(2)); });
}

}  // namespace

void TBitmapShapeJournal::Record(TBitmapShape& frame, const std::string& name,
                                 const TJournalValue& value) {
  frame.StoreUndo(engine::ckProperty, name, value.Text());
}

void TBitmapShapeJournal::RecordCrop(TBitmapShape& frame) {
  Record(frame, kCrop,
         TJournalValue()
             .AddInt(frame.RotateAngle())
             .AddFloat(frame.InitX())
             .AddFloat(frame.InitY())
             .AddFloat(frame.Zoom())
             .AddBool(frame.Flipped())
             .AddBool(frame.Mirrored()));
}

// This entry's name does not list its fields, so their order is fixed only here and in ReplayFit:
// the flag, height before width, left, top, zoom.
void TBitmapShapeJournal::RecordFit(TBitmapShape& frame) {
  Record(frame, kFit,
         TJournalValue()
             .AddBool(frame.GetFixedParams())
             .AddFloat(frame.DocHeight())
             .AddFloat(frame.DocWidth())
             .AddFloat(frame.DocLeft())
             .AddFloat(frame.DocTop())
             .AddFloat(frame.Zoom()));
}

// To be called before the content changes, since it reads the frame's present file name and flags.
void TBitmapShapeJournal::RecordContent(TBitmapShape& frame) {
  Record(frame, kContent,
         TJournalValue()
             .Add(frame.FileName())
             .AddBool(frame.GetIsResource())
             .AddBool(frame.GetEmpty()));
}

// The whole history, each step followed by "@" (the steps hold neither "@" nor "%").
void TBitmapShapeJournal::RecordRotation(TBitmapShape& frame) {
  // The text is stored directly, not as a TJournalValue, because ReplayRotation reads it whole.
  frame.StoreUndo(engine::ckProperty, kRotate, frame.RotateHistoricText());
}

// The index must belong to an existing effect, as it is dereferenced unchecked.
void TBitmapShapeJournal::RecordDeletion(TBitmapShape& frame, int index) {
  engine::TdtpEffect& effect = *frame.GetEffects(index);
  // The class name picks the entry and also justifies the static casts below, so a class name must
  // not be shared by unrelated types.
  const std::string className = effect.ClassName();
  if (className == TVirtualImage::kClassName) {
    auto& image = static_cast<TVirtualImage&>(effect);
    Record(frame, kVirtualImageDel,
           TJournalValue().AddBool(image.DisabledPreview()).AddBool(image.DisabledPrint()));
  } else if (className == TAlphaFrame::kClassName)
    Record(frame, kAlphaFrameDel, TJournalValue().Add(MaskName<TAlphaFrameData>(effect)));
  else if (className == TAlphaMask::kClassName)
    Record(frame, kAlphaMaskDel, TJournalValue().Add(MaskName<TAlphaMaskData>(effect)));
  else if (className == TAlphaDoubleMask::kClassName)
    Record(frame, kAlphaDoubleMaskDel, TJournalValue().Add(MaskName<TAlphaMaskData>(effect)));
  else if (className == TMskForma::kClassName)
    Record(frame, kMskFormaDel,
           TJournalValue()
               .Add(static_cast<TMskForma&>(effect).MaskFile())
               .AddBool(DataOf<TMskformaData>(effect).NoPerm()));
  else if (className == TMarc::kClassName)
    Record(frame, kMarcDel, MarcValue(static_cast<TMarc&>(effect).Data()));
  else if (className == TShadow::kClassName)
    Record(frame, kShadowDel, ShadowValue(static_cast<TShadow&>(effect)));
  else
    Record(frame, kEffectDel, TJournalValue().Add(className));
}

// The index must be valid. A pre-effect without a parameter is written with the value 0, which
// keeps the number of fields constant.
void TBitmapShapeJournal::RecordPreEffectDeletion(TBitmapShape& frame, int index) {
  const TPreEffect& effect = *frame.GetPreEffect(index);
  Record(frame, kPreEffectDel,
         TJournalValue()
             .Add(effect.ClassName())
             .AddInt(effect.Parameter() ? effect.Parameter()->value() : 0));
}

void TBitmapShapeJournal::RecordAlpha(TBitmapShape& frame, const std::string& name, int active,
                                      const std::string& mask) {
  Record(frame, name, TJournalValue().AddInt(active).Add(mask));
}

void TBitmapShapeJournal::RecordMarc(TBitmapShape& frame, int active, int color, int width) {
  Record(frame, kMarc, TJournalValue().AddInt(active).AddInt(color).AddInt(width));
}

void TBitmapShapeJournal::RecordSatContBrill(TBitmapShape& frame, int sat, int cont, int brill) {
  Record(frame, kSatContBrill, TJournalValue().AddInt(sat).AddInt(cont).AddInt(brill));
}

void TBitmapShapeJournal::Replay(TBitmapShape& frame, const std::string& name,
                                 const std::string& value) {
  using TRun = std::function<void(TReplay&)>;
  // Built once, at the first call. Replays that need a setter or an entry name besides the TReplay
  // are wrapped in a lambda that supplies them. A new kind of entry needs a row here, or its
  // replay does nothing.
  static const std::pair<const char*, TRun> kReplays[] = {
      {kFixedParams, ReplayFixedParams},
      {kFit, ReplayFit},
      {kIsResource, ReplayIsResource},
      {kContent, ReplayContent},
      {kEffectAdd, ReplayEffectAdd},
      {kMskFormaDel, ReplayMskFormaDel},
      {kShadowDel, ReplayShadowDel},
      {kMarcDel, ReplayMarcDel},
      {kAlphaFrameDel,
       [](TReplay& r) {
         ReplayAlphaDel<TAlphaFrame, TAlphaFrameData>(r, &TBitmapShape::SetAlphaFrame);
       }},
      {kAlphaMaskDel,
       [](TReplay& r) {
         ReplayAlphaDel<TAlphaMask, TAlphaMaskData>(r, &TBitmapShape::SetAlphaMask);
       }},
      {kAlphaDoubleMaskDel,
       [](TReplay& r) {
         ReplayAlphaDel<TAlphaDoubleMask, TAlphaMaskData>(r, &TBitmapShape::SetAlphaDoubleMask);
       }},
      {kEffectDel, ReplayEffectDel},
      {kVirtualImageDel, ReplayVirtualImageDel},
      {kAlphaFrame,
       [](TReplay& r) {
         ReplayAlpha<TAlphaFrame, TAlphaFrameData>(r, kAlphaFrame, &TBitmapShape::SetAlphaFrame);
       }},
      {kAlphaMask,
       [](TReplay& r) {
         ReplayAlpha<TAlphaMask, TAlphaMaskData>(r, kAlphaMask, &TBitmapShape::SetAlphaMask);
       }},
      {kAlphaDoubleMask,
       [](TReplay& r) {
         ReplayAlpha<TAlphaDoubleMask, TAlphaMaskData>(r, kAlphaDoubleMask,
                                                       &TBitmapShape::SetAlphaDoubleMask);
       }},
      {kMarc, ReplayMarc},
      {kRotate, ReplayRotation},
      {kCrop, ReplayCrop},
      {kSatContBrill, ReplaySatContBrill},
      {kPreEffectAdd, ReplayPreEffectAdd},
      {kPreEffectDel, ReplayPreEffectDel},
      {kBlurValue, ReplayBlurValue},
  };
  // The loop does not stop at a match, but the names differ from one another even without regard
  // to case, so one call runs at most one replay. A name that is not in the table changes nothing.
  for (const auto& [entry, run] : kReplays) {
    if (!platform::SameNameNoCase(name, entry)) continue;
    TReplay replay(frame, value);
    run(replay);
  }
}

// The engine sees the property first, whatever its name; then the journal picks out the names it
// knows. Setting a property under one of those names therefore also records an inverse, unless the
// bypass is on.
void TBitmapShape::SetPropertyByName(const std::string& name, const std::string& value) {
  engine::TdtpBitmapShape::SetPropertyByName(name, value);
  TBitmapShapeJournal::Replay(*this, name, value);
}

}  // namespace album
