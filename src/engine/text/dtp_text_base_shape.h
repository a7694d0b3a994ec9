#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/fonts/font_style.h"
#include "engine/shapes/dtp_effect_shape.h"
#include "engine/shapes/shape_input.h"
#include "engine/text/dtp_text_span.h"
#include "platform/color.h"
#include "platform/geometry.h"

namespace platform {
class TTimer;
}

namespace engine {

class TdtpLineEdit;
class TTextLineCutter;

// The base of every text-bearing shape: the text with its font and alignment, laid out into spans
// that the kinds measure and draw; AutoSize keeps the box fitted to the text. Every property
// records undo. While the document edits the shape in place, a line editor holds caret and
// selection and a timer blinks the caret.
//
// The text is UTF-8; span and caret positions count its UTF-16 units (the units the glyph engine
// measures), span positions from 1, caret positions from 0.
class TdtpTextBaseShape : public TdtpEffectShape {
 public:
  static constexpr const char* kClassName = "TdtpTextBaseShape";
  static constexpr int kCaretBlinkMs = 400;

  enum TAlignment : uint8_t { taLeft = 0, taRight = 1, taCenter = 2 };
  enum TVertAlign : uint8_t { vaTop = 0, vaCenter = 1, vaBottom = 2 };

  TdtpTextBaseShape();
  ~TdtpTextBaseShape() override;
  const char* ClassName() const override { return kClassName; }

  // --- what the kinds measure and draw with ---
  // Appends a new span.
  virtual TdtpTextSpan* AddSpan();
  // Runs first in every span build (the kinds set up their measuring font here).
  virtual void UpdateLayout() {}
  virtual float GetLineHeight() const;
  // The extent in millimetres of count characters from charPos (1-based); a count of 0 measures
  // "W".
  virtual void GetTextExtent(int32_t charPos, int32_t charCount, float& width, float& height) = 0;
  // Repaint, UpdateTextLayout, RefreshAll, Changed.
  virtual void Relayout();
  virtual std::string GetFontName() const { return FFontName; }
  virtual void SetFontName(const std::string& value);
  virtual float GetFontHeight() const { return FFontHeight; }
  virtual void SetFontHeight(float value);
  virtual TFontStyles GetFontStyle() const { return FFontStyle; }
  virtual void SetFontStyle(TFontStyles value);
  virtual platform::TColor GetFontColor() const { return FFontColor; }
  virtual void SetFontColor(platform::TColor value);
  virtual void SetText(const std::string& value);
  // CharPositions and CharSpans for the caret, at the document's render resolution.
  virtual void BuildCharPositions();
  virtual void PrepareCharMeasure(float /*scale*/) {}
  // Writes the x of the span's CharCount + 1 caret positions, relative to the span.
  virtual void UpdateCharPositions(TdtpTextSpan& /*span*/, float /*scale*/) {}
  // Widths of the first 0..count characters from charPos when they add up exactly (the wrap
  // then measures every piece from them); false makes the wrap measure each piece itself.
  virtual bool GetPrefixExtents(int32_t /*charPos*/, int32_t /*charCount*/,
                                std::vector<float>& /*widths*/) {
    return false;
  }
  // Tells the wrap how to measure the pieces of the line [lineStart, lineEnd) (0-based): by
  // GetPrefixExtents when they add up, else each piece through GetTextExtent.
  virtual void MeasurePieces(TTextLineCutter& cutter, int32_t lineStart, int32_t lineEnd);

  // --- properties ---
  const std::string& Text() const { return FText; }
  // The text's UTF-16 units, what span positions count.
  const std::u16string& WideText() const { return FWideText; }
  int32_t TextLength() const { return static_cast<int32_t>(FWideText.size()); }
  // UTF-8 of count units from charPos (1-based), clipped to the text.
  std::string SubText(int32_t charPos, int32_t charCount) const;
  // The same units, clipped to the text, without conversion.
  std::u16string_view SubUnits(int32_t charPos, int32_t charCount) const;
  // Counts the changes of the text, for what is measured from it and kept.
  uint64_t TextRevision() const { return FTextRevision; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  // Set while the box is fitted to the text, so that the resize it makes is not taken for the
  // user's.
  bool AutoSizing() const { return FAutoSizing; }
  uint8_t Alignment() const { return FAlignment; }
  void SetAlignment(uint8_t value);
  uint8_t VertAlign() const { return FVertAlign; }
  void SetVertAlign(uint8_t value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  float CharacterSpacing() const { return FCharacterSpacing; }
  void SetCharacterSpacing(float value);
  float WordSpacing() const { return FWordSpacing; }
  void SetWordSpacing(float value);
  bool UseKerning() const { return FUseKerning; }
  void SetUseKerning(bool value);
  bool ScaleFontOnResize() const { return FScaleFontOnResize; }
  void SetScaleFontOnResize(bool value) { FScaleFontOnResize = value; }
  bool MultiLine() const { return FMultiLine; }
  bool GetBold() const { return (GetFontStyle() & fsBold) != 0; }
  void SetBold(bool value);
  bool GetItalic() const { return (GetFontStyle() & fsItalic) != 0; }
  void SetItalic(bool value);
  float GetFontSizePt() const;
  void SetFontSizePt(float points);

  // --- layout ---
  int GetSpanCount() const { return static_cast<int>(FSpans.size()); }
  // nullptr outside the range.
  TdtpTextSpan* GetSpan(int index) const;
  // Spans, box (AutoSize) and span places from the current properties.
  void UpdateTextLayout();
  void BuildSpans();
  void PlaceSpans();
  // Width and height of the laid-out text.
  platform::TFloatPoint GetTextBounds() const;

  // --- in-place editing ---
  bool Editing() const { return FLineEdit != nullptr; }
  TdtpLineEdit* LineEdit() const { return FLineEdit.get(); }
  const std::string& TextBeforeEdit() const { return FTextBeforeEdit; }
  bool CaretHidden() const { return FCaretHidden; }
  int32_t CaretPos() const { return FCaretPos; }
  void SetCaretPos(int32_t value);
  int32_t SelStart() const { return FSelStart; }
  void SetSelStart(int32_t value);
  int32_t SelLength() const { return FSelLength; }
  void SetSelLength(int32_t value);
  // One entry per caret position (TextLength() + 1): the x of the character's left edge and its
  // span's top, in the shape's millimetres; the span index, -1 where no span covers it.
  const std::vector<platform::TFloatPoint>& CharPositions() const { return FCharPositions; }
  const std::vector<int32_t>& CharSpans() const { return FCharSpans; }

  // --- overrides ---
  void BeginEdit() override;
  // reason 0 cancels (the text of the start comes back), any other accepts.
  void EndEdit(int reason) override;
  void KeyDown(uint16_t key, TShiftState shift) override;
  void KeyPress(char32_t character) override;
  void KeyUp(uint16_t key, TShiftState shift) override;
  void DblClick(const TShapeMouse& mouse) override;
  void MouseDown(const TShapeMouse& mouse) override;
  void PaintHandles(TCanvas32& canvas) override;
  void GetDefaultSize(platform::TFloatPoint& size) const override;
  void SetDocSize(float width, float height) override;
  void SetPropertyByName(const std::string& name, const std::string& value) override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

 protected:
  void SetMultiLine(bool value) { FMultiLine = value; }
  // For kinds that fit the box themselves.
  void SetAutoSizing(bool value) { FAutoSizing = value; }
  // The span's CharCount + 1 caret positions, for UpdateCharPositions to write.
  std::span<platform::TFloatPoint> SpanCharPositions(const TdtpTextSpan& span);
  // The document edits this shape in place.
  bool IsEditedByDocument() const;
  // Ends the document's edit of this shape (accepting or cancelling).
  void EndShapeEdit(bool accept);
  // The line editor's handlers.
  virtual void OnEditChange(TdtpLineEdit& editor);
  virtual int32_t OnEditNavigate(TdtpLineEdit& editor, int32_t position, uint16_t key);

 private:
  void StoreText(const std::string& value);
  void BuildLineSpans(int32_t lineStart, int32_t lineEnd);
  void WrapLine(int32_t lineStart, int32_t lineEnd);
  void MeasureSpans();
  void FitBoxToText();
  // Dots per millimetre of the document's rendering, which the caret positions are fitted to.
  float RenderResolution() const;
  int32_t SpanOf(int32_t position) const;
  int32_t NearestInSpan(int32_t span, float x) const;
  void PaintSelection(TCanvas32& canvas);
  void PaintCaret(TCanvas32& canvas);
  // Client pixels of a local point, mirrored with the shape; nothing without a document.
  std::optional<platform::TPoint> EditPointToScreen(platform::TFloatPoint local) const;
  void LoadFont(pugi::xml_node node);
  void SaveFont(pugi::xml_node node) const;

  std::vector<std::unique_ptr<TdtpTextSpan>> FSpans;
  bool FAutoSize = true;
  bool FAutoSizing = false;
  std::string FFontName = "Arial";
  float FFontHeight = 12;
  TFontStyles FFontStyle = 0;
  platform::TColor FFontColor = 0;
  std::string FText;
  std::u16string FWideText;
  uint64_t FTextRevision = 0;
  uint8_t FAlignment = taLeft;
  uint8_t FVertAlign = vaTop;
  bool FCaretHidden = false;
  int32_t FCaretPos = 0;
  std::unique_ptr<platform::TTimer> FCaretTimer;
  std::unique_ptr<TdtpLineEdit> FLineEdit;
  std::string FTextBeforeEdit;
  int32_t FSelStart = 0;
  int32_t FSelLength = 0;
  bool FUseKerning = false;
  float FWordSpacing = 0;
  float FCharacterSpacing = 0;
  bool FScaleFontOnResize = true;
  std::vector<platform::TFloatPoint> FCharPositions;
  std::vector<int32_t> FCharSpans;
  uint64_t FCharPositionBuilds = 0;
  bool FMultiLine = false;
  bool FWordWrap = false;
};

}  // namespace engine
