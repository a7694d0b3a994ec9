#pragma once

#include <string>

#include "album/document/journal_value.h"

namespace album {

class TBitmapShape;

// The photo frame's undo journal: the names of its entries, their values taken from the frame's
// current state, and the replay of each entry. Recording goes through the frame's StoreUndo, so
// it records nothing while the frame bypasses undo.
class TBitmapShapeJournal {
 public:
  static constexpr const char* kFixedParams = "FixedParams:f";
  static constexpr const char* kFit = "AjustarAlafoto";
  static constexpr const char* kIsResource = "isResource";
  static constexpr const char* kContent = "filename@isResource@empty";
  static constexpr const char* kEffectAdd = "EffectAdd:effectname";
  static constexpr const char* kCrop = "Crop:angle@inix@iniy@zoom@flip@flop";
  static constexpr const char* kRotate = "RotateHistoric:State";
  static constexpr const char* kMarc = "EffectMarc:active@color@width";
  static constexpr const char* kSatContBrill = "SetSatContBrill:sat@cont@brill";
  static constexpr const char* kPreEffectAdd = "PreeffectAdd:Name";
  static constexpr const char* kPreEffectDel = "PreeffectDel:Name@value";
  static constexpr const char* kBlurValue = "SetBlurValue:value";

  static void Record(TBitmapShape& frame, const std::string& name, const TJournalValue& value);
  static void RecordCrop(TBitmapShape& frame);
  static void RecordFit(TBitmapShape& frame);
  static void RecordContent(TBitmapShape& frame);
  static void RecordRotation(TBitmapShape& frame);
  // The deletion entry of the effect at index, chosen by its class.
  static void RecordDeletion(TBitmapShape& frame, int index);
  // The entry of an alpha frame or mask: its entry name, its active value and mask name.
  static void RecordAlpha(TBitmapShape& frame, const std::string& name, int active,
                          const std::string& mask);
  static void RecordMarc(TBitmapShape& frame, int active, int color, int width);
  static void RecordSatContBrill(TBitmapShape& frame, int sat, int cont, int brill);
  // The deletion entry of the pre-effect at index: its class and integer parameter.
  static void RecordPreEffectDeletion(TBitmapShape& frame, int index);
  // Runs the replay of the entry of that name, when it is one of the frame's.
  static void Replay(TBitmapShape& frame, const std::string& name, const std::string& value);
};

}  // namespace album
