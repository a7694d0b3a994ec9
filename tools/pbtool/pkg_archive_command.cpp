// pbtool nvb show ARCHIVE                  the records (walk order, from the last) and, for a
//                                          compiled archive, the trailer texts
// pbtool nvb extract ARCHIVE DIR [NAME]    every entry, or those named NAME, below DIR
// pbtool nvb info FILE                     the "info" header of a definition or package
// pbtool nvb index INDEX                   the templates of a template index, by section
// pbtool nvb index INDEX add FILE H V AUTO [LEFT RIGHT]
//                                          adds a single-page template, or with the pages'
//                                          editable flags (0/1) a double-page one
// pbtool nvb index INDEX remove FILE       removes a template from "Simples" or "Dobles"
// pbtool nvb project PACKAGE DIR [--store-pictures]
//                                          opens a project package (store, old ".nvc", album
//                                          archive) into DIR and shows what it found; with
//                                          --store-pictures the pictures stay in the store
// The layout follows the extension: ".nvb2" the second kind, anything else compiled.
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <string>

#include "commands.h"
#include "foundation/settings/settings.h"
#include "packages/album_info.h"
#include "packages/logic_page.h"
#include "packages/project_package.h"
#include "packages/tail_directory_archive.h"
#include "packages/template_index.h"
#include "platform/name_case.h"
#include "platform/number_text.h"

namespace pbtool {
namespace {

namespace fs = std::filesystem;
using packages::TArchiveLayout;

bool IsV2(const fs::path& archive) {
  return platform::SameNameNoCase(archive.extension().string(), ".nvb2");
}

int Show(const Args& args) {
  if (args.size() != 1) throw UsageError{"nvb show needs ARCHIVE"};
  const fs::path archive = args[0];
  const TArchiveLayout layout = IsV2(archive) ? TArchiveLayout::alV2 : TArchiveLayout::alCompiled;
  const std::vector<packages::TArchiveEntry> entries =
      packages::ReadArchiveDirectory(archive, layout);
  std::printf("%12s %12s  %-26s %s\n", "offset", "size", "name", "path");
  for (const packages::TArchiveEntry& entry : entries) {
    std::printf("%12" PRId64 " %12" PRId64 "  %-26s %s\n", entry.Offset, entry.Size,
                entry.Name.c_str(), entry.Path.c_str());
  }
  std::printf("%zu entries\n", entries.size());
  if (layout == TArchiveLayout::alCompiled) {
    packages::TCompiledArchiveInfo info;
    packages::ReadCompiledArchiveInfo(archive, info);
    std::printf(
        "distributor: %s\norder: %s\nclient: %s\nproduct: %s\nedition: %s\n"
        "collection: %s\n",
        info.DistributorId.c_str(), info.OrderNumber.c_str(), info.ClientId.c_str(),
        info.ProductId.c_str(), info.EditionId.c_str(), info.Collection.c_str());
  }
  return 0;
}

int Extract(const Args& args) {
  if (args.size() != 2 && args.size() != 3)
    throw UsageError{"nvb extract needs ARCHIVE DIR [NAME]"};
  const fs::path archive = args[0];
  const bool v2 = IsV2(archive);
  if (args.size() == 2) {
    v2 ? packages::ExtractV2Archive(archive, args[1])
       : packages::ExtractCompiledArchive(archive, args[1]);
  } else {
    v2 ? packages::ExtractV2ArchiveFile(archive, args[2], args[1])
       : packages::ExtractCompiledArchiveFile(archive, args[2], args[1]);
  }
  return 0;
}

// Zip packages open under the password of the installation pbtool belongs to.
int Info(const Args& args) {
  if (args.size() != 1) throw UsageError{"nvb info needs FILE"};
  foundation::InitSettings();
  packages::TAlbumInfo info;
  packages::ReadAlbumInfo(args[0], info);
  std::printf(
      "prod: %s\ncollection: %s\nextendedcover: %d\nproducer: %s\ndistrib: %s\n"
      "client: %s\nversion: %s\nexternalip: %s\nschema_name: %s\nidjob: %s\n",
      info.Prod.c_str(), info.Collection.c_str(), info.ExtendedCover, info.Producer.c_str(),
      info.Distrib.c_str(), info.Client.c_str(), info.Version.c_str(), info.ExternalIp.c_str(),
      info.SchemaName.c_str(), info.JobId.c_str());
  return 0;
}

void ListIndex(packages::TIndex& index) {
  std::vector<std::string> sections;
  index.GetSectionNames(sections);
  for (const std::string& section : sections) {
    std::vector<packages::TTemplateInfo> list;
    index.AddAllItems(index.FindSection(section), list);
    std::printf("%s (%zu)\n", section.c_str(), list.size());
    for (const packages::TTemplateInfo& info : list) {
      std::printf("  %-32s H=%d V=%d auto=%s\n", info.FileName.c_str(), info.BShapeCounterH,
                  info.BShapeCounterV, info.Auto ? "yes" : "no");
    }
  }
}

class TFlagPage : public packages::TLogicPage {
 public:
  explicit TFlagPage(bool editable) : FEditable(editable) {}
  bool Editable() const override { return FEditable; }

 private:
  bool FEditable;
};

bool FlagArg(const std::string& text) {
  if (text != "0" && text != "1") throw UsageError{"expected 0 or 1, got \"" + text + "\""};
  return text == "1";
}

int32_t CountArg(const std::string& text) {
  int32_t value = 0;
  if (!platform::TryParseInt(text, value) || value < 0)
    throw UsageError{"expected a count, got \"" + text + "\""};
  return value;
}

int Index(const Args& args) {
  if (args.empty()) throw UsageError{"nvb index needs INDEX [add ...|remove FILE]"};
  packages::TIndex index(args[0]);
  if (args.size() == 1) {
    ListIndex(index);
    return 0;
  }
  if (args[1] == "remove" && args.size() == 3) {
    index.RemoveItem(args[2]);
  } else if (args[1] == "add" && (args.size() == 6 || args.size() == 8)) {
    const int32_t h = CountArg(args[3]);
    const int32_t v = CountArg(args[4]);
    const bool isAuto = FlagArg(args[5]);
    if (args.size() == 6) {
      index.AddSimple(args[2], h, v, isAuto);
    } else {
      index.AddDouble(args[2], h, v, isAuto, TFlagPage(FlagArg(args[6])),
                      TFlagPage(FlagArg(args[7])));
    }
  } else {
    throw UsageError{"nvb index INDEX add FILE H V AUTO [LEFT RIGHT] | remove FILE"};
  }
  index.Save();
  return 0;
}

int Project(const Args& args) {
  const bool storePictures = args.size() == 3 && args[2] == "--store-pictures";
  if (args.size() != 2 && !storePictures)
    throw UsageError{"nvb project needs PACKAGE DIR [--store-pictures]"};
  foundation::InitSettings();
  packages::TNVC project;
  int32_t result = 0;
  project.UnpackProject(args[0], args[1], result, storePictures);
  std::printf(
      "result: %d\nproduct: %s\ncollection: %s\nextendedcover: %d\ndir: %s\n"
      "template: %s\nresources: %s\n",
      result, project.ProductId.c_str(), project.Collection.c_str(), project.ExtendedCover,
      project.Dir.c_str(), project.TemplatePackage.string().c_str(),
      project.ResourcePackage.string().c_str());
  return result == 0 ? 0 : 1;
}

}  // namespace

int RunNvb(const Args& args) {
  if (args.empty()) throw UsageError{"nvb needs show, extract, info, index or project"};
  const Args rest(args.begin() + 1, args.end());
  if (args[0] == "show") return Show(rest);
  if (args[0] == "extract") return Extract(rest);
  if (args[0] == "info") return Info(rest);
  if (args[0] == "index") return Index(rest);
  if (args[0] == "project") return Project(rest);
  throw UsageError{"nvb: unknown subcommand \"" + args[0] + "\""};
}

}  // namespace pbtool
