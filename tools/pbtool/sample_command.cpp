// The sample installation's own artwork and indexes: labelled stand-in pictures, signed where
// the program takes only signed resource pictures, and the "index.rec" of a resource folder as
// the program makes and reads it.
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "album/document/document.h"
#include "argument_values.h"
#include "commands.h"
#include "definition_reader.h"
#include "foundation/settings/settings.h"
#include "foundation/util/folder_helpers.h"
#include "packages/resource_package.h"
#include "persist/persist_manager.h"
#include "platform/safe_file.h"
#include "sources/clipart/clipart_manager.h"
#include "stand_in_metafile.h"
#include "stand_in_picture.h"

namespace pbtool {
namespace {

// Takes exactly six hex digits, so a "+" or "0x", which std::stoul would accept by itself, never
// reaches the conversion, and the conversion can neither throw nor overflow. The top byte is then
// set to FF for full opacity: "336699" becomes 0xFF336699.
platform::TColor32 OpaqueColour(const std::string& text) {
  if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    throw UsageError("the colour \"" + text + "\" is not RRGGBB");
  return 0xFF000000u | static_cast<platform::TColor32>(std::stoul(text, nullptr, 16));
}

// One range, 1 to 4096, for both sides of pictures and shapes; it also keeps the cast to int
// lossless.
int Side(const std::string& text, const char* what) {
  return static_cast<int>(WholeNumber(text, what, 1, 4096));
}

// The program takes a resource picture only when it ends with the installation's marker.
void SignOnRequest(const TInvocation& call) {
  // The marker has to follow the last picture byte, so both callers save the file named by operand
  // 0 before they call this.
  if (call.Has("--sign"))
    foundation::AppendTextToFile(call.Operand(0), foundation::PictureSignatureMarker());
  std::printf("%s: %s x %s\n", call.Operand(0).c_str(), call.Operand(1).c_str(),
              call.Operand(2).c_str());
}

// Size, shape and colour are all parsed before Save, so a wrong argument ends the command before
// the output file is written.
void Picture(const TInvocation& call) {
  const int width = Side(call.Operand(1), "width");
  const int height = Side(call.Operand(2), "height");
  TStandInPicture::TShape shape;
  // An unknown shape name arrives as std::invalid_argument and is turned into UsageError, so that
  // it counts as a mistake on the command line just as a bad colour does.
  try {
    shape = TStandInPicture::ShapeNamed(call.Value("--shape").value_or("box"));
  } catch (const std::invalid_argument& error) {
    throw UsageError(error.what());
  }
  TStandInPicture picture(width, height, OpaqueColour(call.Operand(3)), shape);
  picture.Label(call.Operand(4), call.Has("--label-top"));
  picture.Save(call.Operand(0));
  SignOnRequest(call);
}

void Shape(const TInvocation& call) {
  // The mask takes off the opaque top byte that OpaqueColour adds, as the metafile gets a plain
  // RRGGBB value: 0xFF336699 is passed as 0x336699.
  const TStandInMetafile metafile(Side(call.Operand(1), "width"), Side(call.Operand(2), "height"),
                                  OpaqueColour(call.Operand(3)) & 0xFFFFFFu);
  platform::SafeSaveFile(call.Operand(0), metafile.Bytes());
  SignOnRequest(call);
}

// Opens the definition into an album working in a fresh folder of the package temporary folder
// and saves one of its pages as a page template, as the program's template save does.
void PageTemplate(const TInvocation& call) {
  RequireFile(call.Operand(0));
  album::TDocument document;
  // The name must be set before the work folder is opened, because the folder's path is built from
  // DefName().
  document.SetDefName(album::TDocument::MakeTempDefName());
  document.OpenWorkDir(packages::TNVB::GetWorkDir() / document.DefName());
  ReadDefinitionInto(document, call.Operand(0), call.Value("--images").value_or(""));
  // The limit comes from the definition just read, so this cannot move above ReadDefinitionInto.
  // Pages count from 0: with 12 pages, 0 to 11 are accepted.
  const int page =
      static_cast<int>(WholeNumber(call.Operand(1), "page", 0, document.GetPageCount() - 1));
  persist::TPersistManager::GetInstance().SaveTemplate(*document.GetPage(page), call.Operand(2),
                                                       false, false, true, false, ".jpg", true,
                                                       {".jpg", ".png"});
  // The album's working copy is no longer needed; the program empties the folder at start too.
  std::error_code error;
  // The error_code overload does not throw on a file system error, so a folder that cannot be
  // removed does not fail a command whose template is already saved.
  std::filesystem::remove_all(document.WorkFolder(), error);
  std::printf("%s: page %d of %s\n", call.Operand(2).c_str(), page, call.Operand(0).c_str());
}

// N is deduced from the argument, so lists of different lengths share this one function. The
// braces select the vector's range constructor, which makes an owned string from each view.
template <size_t N>
std::vector<std::string> ExtensionList(const std::array<std::string_view, N>& extensions) {
  return {extensions.begin(), extensions.end()};
}

// The match is exact, including case. A new kind needs a line here and a mention in both the error
// text and the help of "index".
std::vector<std::string> KindExtensions(const std::string& kind) {
  if (kind == "cliparts") return ExtensionList(foundation::ClipartFileExtensions);
  if (kind == "metafiles") return ExtensionList(foundation::ShapeFileExtensions);
  if (kind == "frames") return ExtensionList(foundation::FrameFileExtensions);
  if (kind == "masks") return ExtensionList(foundation::MaskFileExtensions);
  throw UsageError("unknown kind \"" + kind + "\" (cliparts, metafiles, frames or masks)");
}

// Prints one line per collection, its origin and name first and then its files, such as "predef
// flowers: a.png b.png". Files are looked up by collection name alone, without the predefined
// flag.
void PrintSection(const sources::Tclipartmanager& manager, bool predefined) {
  for (const std::string& name : manager.ListCollections(predefined)) {
    std::printf("%s %s:", predefined ? "predef" : "downloaded", name.c_str());
    for (const std::string& file : manager.ListCollectionFiles(name))
      std::printf(" %s", file.c_str());
    std::printf("\n");
  }
}

// Constructing the manager opens the index, or makes it when it is missing, so this listing can
// write to the folder. The folder is checked first for that reason too.
void Index(const TInvocation& call) {
  RequireFolder(call.Operand(0));
  const sources::Tclipartmanager manager(call.Operand(0), KindExtensions(call.Operand(1)));
  PrintSection(manager, true);
  PrintSection(manager, false);
}

}  // namespace

// The group is built at the first call and lives until the program ends, so the returned reference
// stays valid. The operand texts must stay in step with the indexes in the handlers: RRGGBB is the
// fourth operand of "picture" and is read there as Operand(3).
const TCommandGroup& SampleGroup() {
  static const TCommandGroup group{
      "sample",
      "the sample installation's labelled stand-in pictures and shapes and its resource folders' "
      "indexes",
      true,
      {{"picture",
        "OUT.png|OUT.jpg WIDTH HEIGHT RRGGBB LABEL",
        "draw a labelled stand-in picture in the colour",
        {{"--shape", "SHAPE", "box (the whole picture), disc or ring (box)"},
         {"--label-top", "", "write the label across the upper half (backgrounds)"},
         {"--sign", "", "end it with the installation's picture marker"}},
        Picture},
       {"shape",
        "OUT.emf WIDTH HEIGHT RRGGBB",
        "write a stand-in vector shape: an enhanced metafile of one filled ellipse",
        {{"--sign", "", "end it with the installation's picture marker"}},
        Shape},
       {"page-template",
        "DEFINITION PAGE OUT.nvb",
        "save page PAGE (0 the first) of an album definition as a page template",
        {{"--images", "DIR", "the folder the definition's pictures are in (none by default)"}},
        PageTemplate},
       {"index",
        "FOLDER KIND",
        "open a resource folder's \"index.rec\" (made when missing) for KIND cliparts, metafiles, "
        "frames or masks, and list its collections",
        {},
        Index}}};
  return group;
}

}  // namespace pbtool
