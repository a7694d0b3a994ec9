// Font files: their fonts dumped, or one made holding the glyphs of a text.
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "argument_values.h"
#include "commands.h"
#include "engine/fonts/dtp_font_manager.h"
#include "engine/fonts/dtp_font_renderer.h"
#include "named_failure.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"
#include "platform/polygon32.h"
#include "platform/safe_file.h"

namespace pbtool {
namespace {

using namespace engine;

// Ties a style word to its bit. ParseStyle and StyleText both go through this table, so a style
// added here is both accepted and shown.
struct StyleName {
  const char* name;
  TFontStyles bit;
};
constexpr StyleName kStyles[] = {
    {"bold", fsBold}, {"italic", fsItalic}, {"underline", fsUnderline}, {"strikeout", fsStrikeOut}};

// Splits the text at each "+" and joins the bits with OR, so "bold+italic" and "italic+bold" give
// the same style and a repeated word changes nothing. "regular" counts only when it stands alone:
// in "regular+bold" it is refused, as it isn't in the table.
TFontStyles ParseStyle(const std::string& text) {
  if (text == "regular") return 0;
  TFontStyles style = 0;
  std::istringstream parts(text);
  for (std::string part; std::getline(parts, part, '+');) {
    bool known = false;
    for (const StyleName& s : kStyles) {
      if (part != s.name) continue;
      style |= s.bit;
      known = true;
    }
    if (!known) throw UsageError("unknown style \"" + part + "\"");
  }
  return style;
}

// The reverse of ParseStyle. Words come out in table order, whatever order they were typed in:
// "italic+bold" is shown as "bold+italic".
std::string StyleText(TFontStyles style) {
  std::string text;
  for (const StyleName& s : kStyles) {
    if (style & s.bit) text += (text.empty() ? "" : "+") + std::string(s.name);
  }
  return text.empty() ? "regular" : text;
}

void Dump(const TInvocation& call) {
  TdtpFontManager manager;
  // Opening the file and reading it both happen inside the callback, so a failure of either one is
  // reported with the file's name.
  OpenNamed(call.Operand(0), [&] {
    platform::TFileStream stream(call.Operand(0), platform::TFileMode::fmOpenRead);
    manager.LoadFromStream(stream);
  });
  std::printf("%zu fonts\n", manager.Fonts().size());
  for (const std::shared_ptr<TdtpFont>& font : manager.Fonts()) {
    // The sums restart for each font. A glyph without an outline is skipped here but still counted
    // in the font's glyph total, so "outlined" can be the smaller number.
    size_t outlined = 0, contours = 0, points = 0;
    for (int i = 0; i < font->Glyphs().Count(); ++i) {
      const platform::TPolygon32* outline = font->Glyphs().Items(i)->Outline();
      if (!outline) continue;
      ++outlined;
      contours += outline->ContourCount();
      points += outline->Points().size();
    }
    std::printf(
        "\"%s\" %s: ascent %d, descent %d, holders %d, %d glyphs (%zu outlined, %zu "
        "contours, %zu points)\n",
        font->Name().c_str(), StyleText(font->Style()).c_str(), font->Ascent(), font->Descent(),
        font->RefCount(), font->Glyphs().Count(), outlined, contours, points);
  }
}

void Make(const TInvocation& call) {
  const std::string& out = call.Operand(3);
  // The style and the family are checked before an engine is made or a file is touched, so a bad
  // argument has no side effects.
  const TFontStyles style = ParseStyle(call.Operand(1));
  if (call.Operand(0).empty()) throw UsageError("FAMILY is empty");
  auto engine = std::make_shared<TGlyphEngine>();
  if (const std::optional<std::string> face = call.Value("--file")) {
    RequireFile(*face);
    // The locator ignores the family and style it is asked for and answers each request with the
    // same file. It keeps its own copy of the path, because it is used after this block, where
    // face no longer exists.
    engine->SetLocator([face = *face](const std::string&, TFontStyles) {
      return std::optional<TFontLocation>(TFontLocation{face});
    });
  }
  TdtpFontManager manager(engine);
  const std::shared_ptr<TdtpFont> font = manager.AcquireFont(call.Operand(0), style, nullptr);
  // AcquireFont reports a family it can't supply with a null pointer, which has to be caught
  // before the renderer gets the font.
  if (!font) throw std::runtime_error("no font of the family \"" + call.Operand(0) + "\"");
  // Laying the text out takes every glyph it needs into the font.
  platform::TPolygon32 outline;
  TdtpFontRenderer(font.get()).AddTextOutline(call.Operand(2), outline, 0, 0, 1);
  // The font file is built in memory first and handed over in one piece, so a failure while saving
  // the fonts leaves OUT as it was.
  platform::TMemoryStream stream;
  manager.SaveToStream(stream);
  const auto& bytes = stream.Bytes();
  platform::SafeSaveFile(out, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  std::printf("wrote %s: \"%s\" %s, %d glyphs\n", out.c_str(), font->Name().c_str(),
              StyleText(font->Style()).c_str(), font->Glyphs().Count());
}

}  // namespace

const TCommandGroup& FontsGroup() {
  static const TCommandGroup group{
      "fonts",
      "dump a font file, make one holding the glyphs of a text",
      false,
      {{"dump",
        "FILE",
        "show the fonts of a font file: names, styles, metrics, glyph counts",
        {},
        Dump},
       {"make",
        "FAMILY STYLE TEXT OUT",
        "write a font file holding the glyphs of TEXT in FAMILY; STYLE is \"regular\" or bold, "
        "italic, underline, strikeout joined by \"+\"",
        {{"--file", "FACE", "take the face from a font file instead of fontconfig"}},
        Make}}};
  return group;
}

}  // namespace pbtool
