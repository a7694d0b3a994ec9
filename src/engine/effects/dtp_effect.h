#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/shapes/dtp_paint_info.h"
#include "platform/bitmap32.h"

namespace pugi {
class xml_node;
}

namespace engine {

class TdtpEffectShape;

// A post-processing step on an effect shape's render buffer (a shadow, a frame, a fill). Created
// detached; its setters record undo commands only once a shape holds it.
class TdtpEffect {
 public:
  static constexpr const char* kClassName = "TdtpEffect";
  // Source values besides an effect index.
  static constexpr int32_t kNoSource = -2;
  static constexpr int32_t kPreEffectSource = -1;

  TdtpEffect() = default;
  virtual ~TdtpEffect();
  TdtpEffect(const TdtpEffect&) = delete;
  TdtpEffect& operator=(const TdtpEffect&) = delete;

  virtual const char* ClassName() const { return kClassName; }
  // The name the editors show; by default the class name without "Tdtp" and "Effect"
  // ("TdtpShadowEffect" gives "Shadow").
  virtual std::string EffectName() const;

  // Becomes a copy of source through its XML.
  void Assign(TdtpEffect& source);

  // The shape's Repaint; nothing without a shape.
  virtual void Repaint();
  // Applies the effect to the shape's render buffer.
  virtual void PaintEffect(platform::TBitmap32& /*bitmap*/, const TdtpPaintInfo& /*info*/) {}
  // After loading from XML, and from Changed.
  virtual void Loaded() {}
  virtual void SetShape(TdtpEffectShape* shape) { FShape = shape; }
  // May enlarge the shape's effective curbs.
  virtual void AdjustCurbs(float& /*left*/, float& /*top*/, float& /*right*/,
                           float& /*bottom*/) const {}
  // Undo playback: "Source" and "Enabled", names compared with letter case.
  virtual void SetPropertyByName(const std::string& name, const std::string& value);
  // Names of the archive streams the effect uses.
  virtual void GetResourceNames(std::vector<std::string>& /*names*/) const {}
  virtual void LoadFromXml(pugi::xml_node node);
  // "ClassName" always; kinds add their elements after calling the base.
  virtual void SaveToXml(pugi::xml_node node);
  // The shape's Refresh; nothing without a shape.
  virtual void Update();

  // Loaded, Update, then the shape's Changed.
  void Changed();
  // Position in the shape's list; -1 without a shape.
  int GetIndex() const;
  TdtpEffectShape* Shape() const { return FShape; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  // kNoSource, kPreEffectSource, or the index of an earlier effect whose result this one reads.
  int32_t Source() const { return FSource; }
  void SetSource(int32_t value);
  // A kind 5 command through the shape; nothing without one.
  void StoreUndo(const std::string& name, const std::string& value);

  // While the shape's effects run: the bitmap this effect reads as its source (the rendering
  // before any effect, or the result right after the effect its Source names); nullptr when
  // there is none (yet).
  const platform::TBitmap32* SourceBitmap() const;

 private:
  friend class TdtpEffectShape;

  bool FEnabled = true;
  TdtpEffectShape* FShape = nullptr;
  int32_t FSource = kNoSource;
  // Alive only during one run of the effects.
  bool FNeededAsSource = false;
  std::unique_ptr<platform::TBitmap32> FSavedSource;
};

// The effect's archive streams and XML (root element "effect") in the layout of shape strings.
std::string EffectToString(TdtpEffect& effect);
// The reverse into an existing effect: streams into the shape's archive, then LoadFromXml (no
// Loaded). An empty string changes nothing.
void LoadEffectFromString(TdtpEffect& effect, std::string_view package);

}  // namespace engine
