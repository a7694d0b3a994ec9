#pragma once

#include <functional>
#include <memory>
#include <string>

#include "album/shapes/text_shared_base.h"
#include "engine/fonts/font_style.h"
#include "engine/text/dtp_speech_bubble.h"
#include "platform/color.h"

namespace album {

// A speech bubble with its text on a page: the engine's bubble outline in the tooltip colours,
// holding one inner text over its whole box. The text, its font and style are read and written
// on the inner text found at that moment, so a bubble whose child was replaced keeps working.
// Its moves and resizes pass the placement guard.
class TBubbleShape : public engine::TdtpSpeechBubble, public TTextSharedBase {
 public:
  static constexpr const char* kClassName = "TBubbleShape";
  using TNotifyEvent = std::function<void(TBubbleShape* sender)>;

  TBubbleShape();
  static std::unique_ptr<TBubbleShape> CreateWithMemo(const std::string& text);
  const char* ClassName() const override { return kClassName; }

  // Without an inner text the getters answer empty or 0 and the setters do nothing.
  std::string GetText() const;
  // Line breaks of the editors' form (LF) are stored as CR LF.
  void SetText(const std::string& text);
  std::string GetFontName() const;
  void SetFontName(const std::string& name);
  platform::TColor GetFontColor() const;
  void SetFontColor(platform::TColor color);
  float GetFontSize() const;
  void SetFontSize(float points);
  // These need the inner text, which a bubble has from construction on.
  engine::TFontStyles GetFontStyle() const;
  void SetFontStyle(engine::TFontStyles style);
  bool GetBold() const;
  void SetBold(bool value);
  bool GetItalic() const;
  void SetItalic(bool value);
  void SetInnerTextEditable(bool value);

  void StoreUndo(uint8_t kind, const std::string& name, const std::string& value) override;
  void StoreEffectUndo(uint8_t kind, engine::TdtpEffect* effect, const std::string& name,
                       const std::string& value, int index) override;
  void SetDocAngle(float angle) override;
  void SetDocBounds(float left, float top, float width, float height) override;
  void SetDocBoundsAngle(float left, float top, float width, float height, float angle) override;
  void SetPropertyByName(const std::string& name, const std::string& value) override;

  // The engine's copy (inner text included); the shared properties only from another album
  // bubble.
  void Assign(engine::TdtpShape& source);

  bool CanSwapContent(engine::TdtpShape* other) override;

  // After an angle change and after a placement that the guard accepted.
  TNotifyEvent OnGeometryChanged;

 protected:
  void StopTextEditing() override { SetInnerTextEditable(false); }

 private:
  engine::TdtpPolygonMemo& InnerText() const;
  void GeometryChanged();
};

}  // namespace album
