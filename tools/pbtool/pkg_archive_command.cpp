// Tail-directory album archives, definition headers, template indexes and project packages. The
// layout follows the extension: ".nvb2" the second kind, anything else compiled.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "argument_values.h"
#include "commands.h"
#include "named_failure.h"
#include "packages/album_info.h"
#include "packages/logic_page.h"
#include "packages/project_package.h"
#include "packages/tail_directory_archive.h"
#include "packages/template_index.h"
#include "platform/name_case.h"

namespace pbtool {
namespace {

namespace fs = std::filesystem;
using packages::TArchiveLayout;

// The one test of the layout, by extension and without regard to letter case: "A.NVB2" is the
// second kind too. LayoutOf and Extract both go through it, so listing and extracting always agree
// on the format of a file.
bool IsV2(const fs::path& archive) {
  return platform::SameNameNoCase(archive.extension().string(), ".nvb2");
}

TArchiveLayout LayoutOf(const fs::path& archive) {
  return IsV2(archive) ? TArchiveLayout::alV2 : TArchiveLayout::alCompiled;
}

// The directory reads a count of none as an empty archive; an album archive holds at least its
// definition, so here that is a file of something else.
std::vector<packages::TArchiveEntry> Entries(const std::string& archive) {
  std::vector<packages::TArchiveEntry> entries = OpenNamed(
      archive, [&] { return packages::ReadArchiveDirectory(archive, LayoutOf(archive)); });
  if (entries.empty()) throw std::runtime_error(archive + ": holds no entries");
  return entries;
}

void Show(const TInvocation& call) {
  const fs::path archive = call.Operand(0);
  const TArchiveLayout layout = LayoutOf(archive);
  // Read before the heading is printed, so a file that cannot be read or holds no entries leaves
  // no half table on the output.
  const std::vector<packages::TArchiveEntry> entries = Entries(call.Operand(0));
  std::printf("%12s %12s  %-26s %s\n", "offset", "size", "name", "path");
  for (const packages::TArchiveEntry& entry : entries) {
    std::printf("%12" PRId64 " %12" PRId64 "  %-26s %s\n", entry.Offset, entry.Size,
                entry.Name.c_str(), entry.Path.c_str());
  }
  std::printf("%zu entries\n", entries.size());
  // The trailer texts are read for the compiled layout only; for a ".nvb2" the output ends with
  // the count.
  if (layout == TArchiveLayout::alCompiled) {
    packages::TCompiledArchiveInfo info;
    packages::ReadCompiledArchiveInfo(archive, info);
    std::printf(
        "distributor: %s\norder: %s\nclient: %s\nproduct: %s\nedition: %s\n"
        "collection: %s\n",
        info.DistributorId.c_str(), info.OrderNumber.c_str(), info.ClientId.c_str(),
        info.ProductId.c_str(), info.EditionId.c_str(), info.Collection.c_str());
  }
}

void Extract(const TInvocation& call) {
  const Args& args = call.Operands();
  const fs::path archive = args[0];
  // Read for a full extraction as well: Entries throws on a file without entries, and that has to
  // happen before anything is written below DIR.
  const std::vector<packages::TArchiveEntry> entries = Entries(args[0]);
  const bool v2 = IsV2(archive);
  // The size test comes first because args[2] exists only with three operands. The name has to
  // match an entry exactly, letter case included.
  if (args.size() == 3 && std::none_of(entries.begin(), entries.end(),
                                       [&](const auto& entry) { return entry.Name == args[2]; }))
    throw std::runtime_error(args[0] + ": holds no entry " + args[2]);
  if (args.size() == 2) {
    v2 ? packages::ExtractV2Archive(archive, args[1])
       : packages::ExtractCompiledArchive(archive, args[1]);
  } else {
    // These calls take the entry's name before the folder, the reverse of the command line's
    // order.
    v2 ? packages::ExtractV2ArchiveFile(archive, args[2], args[1])
       : packages::ExtractCompiledArchiveFile(archive, args[2], args[1]);
  }
}

// Zip packages open under the installation's package password.
void Info(const TInvocation& call) {
  packages::TAlbumInfo info;
  // A false answer becomes an error that names the file, so the fields are printed only after a
  // header was read.
  if (!packages::ReadAlbumInfo(call.Operand(0), info))
    throw std::runtime_error(call.Operand(0) + ": holds no album \"info\" header");
  std::printf(
      "prod: %s\ncollection: %s\nextendedcover: %d\nproducer: %s\ndistrib: %s\n"
      "client: %s\nversion: %s\nexternalip: %s\nschema_name: %s\nidjob: %s\n",
      info.Prod.c_str(), info.Collection.c_str(), info.ExtendedCover, info.Producer.c_str(),
      info.Distrib.c_str(), info.Client.c_str(), info.Version.c_str(), info.ExternalIp.c_str(),
      info.SchemaName.c_str(), info.JobId.c_str());
}

void ListIndex(packages::TIndex& index) {
  std::vector<std::string> sections;
  index.GetSectionNames(sections);
  for (const std::string& section : sections) {
    std::vector<packages::TTemplateInfo> list;
    // The list is new for each section, which keeps the count in a heading to that section's own
    // templates.
    index.AddAllItems(index.FindSection(section), list);
    std::printf("%s (%zu)\n", section.c_str(), list.size());
    for (const packages::TTemplateInfo& info : list) {
      std::printf("  %-32s H=%d V=%d auto=%s\n", info.FileName.c_str(), info.BShapeCounterH,
                  info.BShapeCounterV, info.Auto ? "yes" : "no");
    }
  }
}

// Gives AddDouble the logic pages it asks for when all the tool has is a 0 or 1 from the command
// line: Editable hands back the flag it was made with. IndexAdd passes two temporaries, which live
// until that call has returned and no longer.
class TFlagPage : public packages::TLogicPage {
 public:
  explicit TFlagPage(bool editable) : FEditable(editable) {}
  bool Editable() const override { return FEditable; }

 private:
  bool FEditable;
};

bool FlagArg(const std::string& text) {
  // Nothing but these two texts is taken: "yes", "01" and an empty text are usage errors instead
  // of counting as false.
  if (text != "0" && text != "1") throw UsageError("expected 0 or 1, got \"" + text + "\"");
  return text == "1";
}

int32_t CountArg(const std::string& text, const char* what) {
  // The bounds are what makes the cast lossless: 2147483647 still fits into 32 bits, 2147483648
  // would not.
  return static_cast<int32_t>(WholeNumber(text, what, 0, INT32_MAX));
}

// The index would make a missing file; reading or removing from one that is not there is a
// mistyped name.
packages::TIndex ExistingIndex(const std::string& file) {
  RequireFile(file);
  return packages::TIndex(file);
}

void Index(const TInvocation& call) {
  packages::TIndex index = ExistingIndex(call.Operand(0));
  ListIndex(index);
}

void IndexAdd(const TInvocation& call) {
  const Args& args = call.Operands();
  // H, V and AUTO are checked before the index is opened, so a mistyped one ends the command
  // without touching the file.
  const int32_t h = CountArg(args[2], "H");
  const int32_t v = CountArg(args[3], "V");
  const bool isAuto = FlagArg(args[4]);
  // Opened without ExistingIndex, since adding a template may start a new index.
  packages::TIndex index(args[0]);
  // Five operands add a single page; otherwise there are seven, and args[5] and args[6] are the
  // flags of the left and the right page. A wrong flag throws before Save is reached.
  if (args.size() == 5)
    index.AddSimple(args[1], h, v, isAuto);
  else
    index.AddDouble(args[1], h, v, isAuto, TFlagPage(FlagArg(args[5])),
                    TFlagPage(FlagArg(args[6])));
  index.Save();
}

// The tool removes templates of "Simples" and "Dobles" only; RemoveItem answers true whether or
// not it found one.
bool Lists(packages::TIndex& index, const std::string& fileName) {
  // Letter case is ignored in the comparison. pugixml reads a missing attribute as an empty text,
  // so an item without "Filename" needs no test of its own.
  for (const char* section : {"Simples", "Dobles"})
    for (pugi::xml_node item : index.FindSection(section).children("item"))
      if (platform::SameNameNoCase(item.attribute("Filename").value(), fileName)) return true;
  return false;
}

void IndexRemove(const TInvocation& call) {
  packages::TIndex index = ExistingIndex(call.Operand(0));
  if (!Lists(index, call.Operand(1)))
    throw std::runtime_error(call.Operand(0) + ": lists no template " + call.Operand(1) +
                             " in Simples or Dobles");
  index.RemoveItem(call.Operand(1));
  // Reached only when Lists found the template, so a mistyped name ends the command before the
  // index is written.
  index.Save();
}

void Project(const TInvocation& call) {
  RequireFile(call.Operand(0));
  packages::TNVC project;
  int32_t result = 0;
  project.UnpackProject(call.Operand(0), call.Operand(1), result, call.Has("--store-pictures"));
  std::printf(
      "result: %d\nproduct: %s\ncollection: %s\nextendedcover: %d\ndir: %s\n"
      "template: %s\nresources: %s\n",
      result, project.ProductId.c_str(), project.Collection.c_str(), project.ExtendedCover,
      project.Dir.c_str(), project.TemplatePackage.string().c_str(),
      project.ResourcePackage.string().c_str());
  // UnpackProject answers through result, where 0 is success. The fields are printed before it is
  // judged, so a failed opening still shows what was found and then fails the command.
  if (result != 0)
    throw std::runtime_error(call.Operand(0) + ": opened with result " + std::to_string(result));
}

}  // namespace

const TCommandGroup& NvbGroup() {
  // The operand texts are more than help, as the accepted counts are read from them: "ARCHIVE DIR
  // [NAME]" lets 2 or 3 through, "INDEX FILE H V AUTO [LEFT RIGHT]" 5 or 7. Extract and IndexAdd
  // index their operands on the strength of that, so a text and its handler have to change
  // together.
  static const TCommandGroup group{
      "nvb",
      "show and extract album archives; info headers; template indexes; open project packages",
      true,
      {{"show",
        "ARCHIVE",
        "show the records (walk order, from the last) and a compiled archive's trailer texts",
        {},
        Show},
       {"extract",
        "ARCHIVE DIR [NAME]",
        "extract every entry, or those named NAME, below DIR",
        {},
        Extract},
       {"info", "FILE", "show the \"info\" header of a definition or package", {}, Info},
       {"index", "INDEX", "list the templates of a template index, by section", {}, Index},
       {"index-add",
        "INDEX FILE H V AUTO [LEFT RIGHT]",
        "add a single-page template, or with the pages' editable flags (0/1) a double-page one",
        {},
        IndexAdd},
       {"index-remove",
        "INDEX FILE",
        "remove a template from \"Simples\" or \"Dobles\"",
        {},
        IndexRemove},
       {"project",
        "PACKAGE DIR",
        "open a project package (store, old \".nvc\", album archive) into DIR and show what it "
        "found",
        {{"--store-pictures", "", "leave the pictures in the store"}},
        Project}}};
  return group;
}

}  // namespace pbtool
