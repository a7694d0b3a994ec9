// pbtool fonts dump FILE            the fonts of a font file: names, styles, metrics, glyph counts
// pbtool fonts make [--file FACE] FAMILY STYLE TEXT OUT
//                                   a font file holding the glyphs of TEXT in FAMILY; STYLE is
//                                   "regular" or bold, italic, underline, strikeout joined by "+";
//                                   --file takes the face from a font file instead of fontconfig
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "commands.h"
#include "engine/fonts/dtp_font_manager.h"
#include "engine/fonts/dtp_font_renderer.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"
#include "platform/polygon32.h"
#include "platform/safe_file.h"

namespace pbtool {
namespace {

using namespace engine;

struct StyleName {
  const char* name;
  TFontStyles bit;
};
constexpr StyleName kStyles[] = {
    {"bold", fsBold}, {"italic", fsItalic}, {"underline", fsUnderline}, {"strikeout", fsStrikeOut}};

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
    if (!known) throw UsageError{"unknown style \"" + part + "\""};
  }
  return style;
}

std::string StyleText(TFontStyles style) {
  std::string text;
  for (const StyleName& s : kStyles) {
    if (style & s.bit) text += (text.empty() ? "" : "+") + std::string(s.name);
  }
  return text.empty() ? "regular" : text;
}

int Dump(const Args& args) {
  if (args.size() != 1) throw UsageError{"fonts dump needs one file"};
  TdtpFontManager manager;
  platform::TFileStream stream(args[0], platform::TFileMode::fmOpenRead);
  manager.LoadFromStream(stream);
  std::printf("%zu fonts\n", manager.Fonts().size());
  for (const std::shared_ptr<TdtpFont>& font : manager.Fonts()) {
    size_t outlined = 0, contours = 0, points = 0;
    for (int i = 0; i < font->Glyphs().Count(); ++i) {
      const platform::TPolygon32* outline = font->Glyphs().Items(i)->Outline();
      if (!outline) continue;
      ++outlined;
      contours += outline->Points().size();
      for (const platform::TArrayOfFixedPoint& c : outline->Points()) points += c.size();
    }
    std::printf(
        "\"%s\" %s: ascent %d, descent %d, holders %d, %d glyphs (%zu outlined, %zu "
        "contours, %zu points)\n",
        font->Name().c_str(), StyleText(font->Style()).c_str(), font->Ascent(), font->Descent(),
        font->RefCount(), font->Glyphs().Count(), outlined, contours, points);
  }
  return 0;
}

int Make(const Args& args) {
  Args rest = args;
  std::string face;
  if (rest.size() >= 2 && rest[0] == "--file") {
    face = rest[1];
    rest.erase(rest.begin(), rest.begin() + 2);
  }
  if (rest.size() != 4) throw UsageError{"fonts make needs a family, a style, a text and a file"};
  auto engine = std::make_shared<TGlyphEngine>();
  if (!face.empty()) {
    engine->SetLocator([face](const std::string&, TFontStyles) {
      return std::optional<TFontLocation>(TFontLocation{face});
    });
  }
  TdtpFontManager manager(engine);
  const std::shared_ptr<TdtpFont> font = manager.AcquireFont(rest[0], ParseStyle(rest[1]), nullptr);
  if (!font) throw UsageError{"fonts make needs a family name"};
  // Laying the text out takes every glyph it needs into the font.
  platform::TPolygon32 outline;
  TdtpFontRenderer(font.get()).AddTextOutline(rest[2], outline, 0, 0, 1);
  platform::TMemoryStream stream;
  manager.SaveToStream(stream);
  const auto& bytes = stream.Bytes();
  platform::SafeSaveFile(rest[3], {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  std::printf("wrote %s: \"%s\" %s, %d glyphs\n", rest[3].c_str(), font->Name().c_str(),
              StyleText(font->Style()).c_str(), font->Glyphs().Count());
  return 0;
}

}  // namespace

int RunFonts(const Args& args) {
  if (args.empty()) throw UsageError{"fonts needs dump or make"};
  const Args rest(args.begin() + 1, args.end());
  if (args[0] == "dump") return Dump(rest);
  if (args[0] == "make") return Make(rest);
  throw UsageError{"unknown fonts command " + args[0]};
}

}  // namespace pbtool
