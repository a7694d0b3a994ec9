#pragma once

#include "album/effects/mascara.h"
#include "album/effects/mskforma_data.h"

namespace album {

// Cuts the photo to a mask picture: albums of template version 1 or lower use a grey mask whose
// dark parts stay visible, later ones the mask's own alpha.
class TMskForma : public Tmascara {
 public:
  static constexpr const char* kClassName = "TMskForma";

  TMskForma() { SetParameters(std::make_unique<TMskformaData>()); }
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Borde"; }
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  // "noperm" after the base's, false when absent.
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  bool GetNoPerm() const { return Data().NoPerm(); }
  void SetNoPerm(bool value) { Data().SetNoPerm(value); }
  TMskformaData& Data() { return static_cast<TMskformaData&>(*GetData()); }
  const TMskformaData& Data() const { return static_cast<const TMskformaData&>(*GetData()); }

 protected:
  void NewMaskFile() override { FInvertedOnce = false; }

 private:
  int TemplateVersion() const;

  bool FInvertedOnce = false;
};

}  // namespace album
