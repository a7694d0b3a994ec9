#pragma once

#include <memory>
#include <string>

#include "engine/shapes/dtp_round_rect_shape.h"

namespace engine {

class TdtpPolygonMemo;

// A rounded rectangle with a tail whose tip is a draggable anchor point; the text lives in a
// polygon memo child that follows the bubble's size.
class TdtpSpeechBubble : public TdtpRoundRectShape {
 public:
  static constexpr const char* kClassName = "TdtpSpeechBubble";

  TdtpSpeechBubble() = default;
  // With a polygon memo child over the whole box holding text, centred both ways at 12 points,
  // that follows the bubble's size.
  explicit TdtpSpeechBubble(const std::string& text);
  static std::unique_ptr<TdtpSpeechBubble> CreateWithMemo(const std::string& text) {
    return std::make_unique<TdtpSpeechBubble>(text);
  }
  const char* ClassName() const override { return kClassName; }

  // The first child that is a polygon memo; nullptr when there is none.
  TdtpPolygonMemo* GetTextMemo() const;

  void BuildPolygon() override;
  void UpdateHandles() override;
  void PaintHandles(TCanvas32& canvas) override;
  void ApplyDragBounds() override;
  // The anchor names are matched exactly, unlike the polygon's.
  void SetPropertyByName(const std::string& name, const std::string& value) override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  // The tip of the tail, in the bubble's millimetres.
  double AnchorX() const { return FAnchorX; }
  void SetAnchorX(double value);
  double AnchorY() const { return FAnchorY; }
  void SetAnchorY(double value);
  // The anchor's index in the handle painter's list since the last UpdateHandles.
  int AnchorHandleIndex() const { return FAnchorHandleIndex; }

 private:
  void StoreAnchor(double& field, const char* name, double value);

  double FAnchorY = 0;
  double FAnchorX = 0;
  int FAnchorHandleIndex = -1;
};

}  // namespace engine
