// pbtool pkg unpack PACKAGE FOLDER    unpacks a zip package strictly (the package password)
// pbtool pkg list PACKAGE             its entries: size, kind and name
// pbtool pkg zip FOLDER PACKAGE [--plain] [MASK...]   zips a folder, every entry stored; under
//                                     the package password unless --plain
// pbtool pkg store STORE              a project store's "config.txt", files and definition
// pbtool pkg save STORE WORKFOLDER [--prod P] [--col C] [--cover N] [--nvt TEMPLATE]
//                                     [--dir D] [--template-version N]
//                                     runs the project save sequence from a working folder
// pbtool pkg template PACKAGE CACHEFOLDER   unpacks a template package into its cache folder (an
//                                     existing one is taken as it is); its id, version, resources
// pbtool pkg resources PACKAGE SUBFOLDER [--definition] [--work DIR]
//                                     opens a resource package's thumbnails, SUBFOLDER (and its
//                                     definition) into the project work folder below DIR
// pbtool pkg reduce PICTURE FOLDER [--plain] [--work DIR]   an image package in FOLDER holding
//                                     the picture and its reduced copy
#include <cinttypes>
#include <cstdio>
#include <string>

#include "commands.h"
#include "foundation/settings/settings.h"
#include "packages/container/dir_item.h"
#include "packages/container/single_file_system.h"
#include "packages/image_package.h"
#include "packages/package.h"
#include "packages/project_store_save.h"
#include "packages/resource_package.h"
#include "packages/template_package.h"
#include "packages/zip_archive.h"
#include "platform/cp1252.h"
#include "platform/memory_stream.h"

namespace pbtool {
namespace {

using namespace packages;
namespace fs = std::filesystem;

const std::string& Operand(const Args& args, size_t index, const char* what) {
  if (index >= args.size()) throw UsageError{std::string("missing ") + what};
  return args[index];
}

int Unpack(const Args& args) {
  TPackage package;
  int32_t result = 0;
  package.Unpack(Operand(args, 1, "PACKAGE"), Operand(args, 2, "FOLDER"), result);
  std::printf("result %d\n", result);
  return 0;
}

int List(const Args& args) {
  TZipArchive archive(Operand(args, 1, "PACKAGE"), TZipArchive::omRead);
  for (const TZipEntry& entry : archive.Entries())
    std::printf("%12" PRIu64 "  %-7s %s\n", entry.Size,
                entry.IsSpecial  ? "special"
                : entry.IsFolder ? "folder"
                                 : "file",
                entry.Name.c_str());
  return 0;
}

int Zip(const Args& args) {
  const fs::path folder = Operand(args, 1, "FOLDER");
  const fs::path package = Operand(args, 2, "PACKAGE");
  bool withPassword = true;
  std::vector<std::string> masks;
  for (size_t i = 3; i < args.size(); ++i) {
    if (args[i] == "--plain")
      withPassword = false;
    else
      masks.push_back(args[i]);
  }
  TPackage().ZipFolder(package, folder, withPassword, masks.empty() ? nullptr : &masks);
  return 0;
}

// The entries of one store folder: "/" after a folder's name.
std::vector<std::string> StoreEntries(TSingleFileSystem& store, const std::string& mask) {
  std::vector<std::string> names;
  TSFSSearchRec rec;
  for (int found = store.FindFirst(mask, faAnyFile, rec); found == 0; found = store.FindNext(rec))
    names.push_back(rec.Name + ((rec.Attr & faDirectory) != 0 ? "/" : ""));
  store.FindClose(rec);
  return names;
}

int Store(const Args& args) {
  const fs::path file = Operand(args, 1, "STORE");
  const auto config = TPackage::LoadStoreFileToMemory(file, "config.txt", "");
  std::printf("config.txt:\n%s\n", platform::DecodeStoredText(
                                       std::string(config->Bytes().begin(), config->Bytes().end()))
                                       .c_str());
  TSingleFileSystem store(file, 0);
  for (const std::string& name : StoreEntries(store, "\\*.*")) {
    std::printf("%s\n", name.c_str());
    if (name.back() != '/') continue;
    std::string mask = "\\";
    mask.append(name, 0, name.size() - 1).append("\\*.*");
    for (const std::string& inner : StoreEntries(store, mask)) std::printf("  %s\n", inner.c_str());
  }
  const std::vector<std::string> definitions = StoreEntries(store, "\\*.def");
  std::printf("definition: %s\n", definitions.empty() ? "(none)" : definitions.front().c_str());
  return 0;
}

int Save(const Args& args) {
  const fs::path store = Operand(args, 1, "STORE");
  const fs::path work = Operand(args, 2, "WORKFOLDER");
  TProjectStoreValues values;
  values.Version = foundation::GetAppFileVersion();
  for (size_t i = 3; i < args.size(); ++i) {
    const std::string& option = args[i];
    const std::string& value = Operand(args, ++i, option.c_str());
    if (option == "--prod")
      values.ProductId = value;
    else if (option == "--col")
      values.Collection = value;
    else if (option == "--cover")
      values.ExtendedCover = std::stoi(value);
    else if (option == "--nvt")
      values.TemplatePackage = value;
    else if (option == "--dir")
      values.Dir = value;
    else if (option == "--template-version")
      values.TemplateVersion = std::stoi(value);
    else
      throw UsageError{"unknown option " + option};
  }
  TPackage package;
  SaveProjectToStore(package, store, work, values, nullptr);
  return 0;
}

// Takes "--work DIR" off the options (the work base of the package folders) and the flags.
Args TakeWorkOptions(const Args& args, size_t from, const char* flag, bool& flagSet) {
  Args positional;
  for (size_t i = from; i < args.size(); ++i) {
    if (args[i] == "--work")
      TPackage::SetWorkDir(fs::absolute(Operand(args, ++i, "--work DIR")));
    else if (args[i] == flag)
      flagSet = true;
    else
      positional.push_back(args[i]);
  }
  return positional;
}

int Template(const Args& args) {
  TNVT nvt;
  int32_t result = 0;
  nvt.Unpack(Operand(args, 1, "PACKAGE"), Operand(args, 2, "CACHEFOLDER"), result);
  std::printf("result %d\nid %s\nversion %d\nresources %s\n", result,
              TNVT::ReadFolderId(nvt.UnpackedFolder).c_str(),
              TNVT::ReadPackageVersion(Operand(args, 1, "PACKAGE")), nvt.ResourcePackage.c_str());
  return 0;
}

int Resources(const Args& args) {
  bool withDefinition = false;
  const Args rest = TakeWorkOptions(args, 1, "--definition", withDefinition);
  fs::path folder;
  TNVB().OpenResources(Operand(rest, 0, "PACKAGE"), Operand(rest, 1, "SUBFOLDER"), withDefinition,
                       false, false, folder);
  std::printf("%s\n", folder.c_str());
  return 0;
}

int Reduce(const Args& args) {
  bool plain = false;
  const Args rest = TakeWorkOptions(args, 1, "--plain", plain);
  std::string packageName;
  TNVR().Pack(Operand(rest, 0, "PICTURE"), Operand(rest, 1, "FOLDER"), !plain, packageName);
  std::printf("%s\n", packageName.c_str());
  return 0;
}

}  // namespace

int RunPkg(const Args& args) {
  const std::string& command = Operand(args, 0, "pkg command");
  if (command == "unpack") return Unpack(args);
  if (command == "list") return List(args);
  if (command == "zip") return Zip(args);
  if (command == "store") return Store(args);
  if (command == "save") return Save(args);
  if (command == "template") return Template(args);
  if (command == "resources") return Resources(args);
  if (command == "reduce") return Reduce(args);
  throw UsageError{"unknown pkg command " + command};
}

}  // namespace pbtool
