// Zip packages, project stores, template, resource and image packages. Zip packages open under
// the installation's package password.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "argument_values.h"
#include "commands.h"
#include "foundation/settings/settings.h"
#include "named_failure.h"
#include "packages/container/dir_item.h"
#include "packages/container/single_file_system.h"
#include "packages/image_package.h"
#include "packages/package.h"
#include "packages/resource_package.h"
#include "packages/template_package.h"
#include "packages/zip_archive.h"
#include "persist/persist_manager.h"
#include "platform/cp1252.h"
#include "platform/memory_stream.h"
#include "progress.h"

namespace pbtool {
namespace {

using namespace packages;
namespace fs = std::filesystem;

// Shows a package's transfers as progress.
void ShowProgress(TPackage& package, TProgress& progress) {
  package.OnProgress = [&progress](uint8_t, bool&, int64_t done, int64_t total) {
    // The callback's first two arguments are left alone: the transfer is only shown, and the bool
    // passed by reference keeps its value. The lambda holds a reference to progress, which
    // therefore has to live as long as the transfers run.
    progress.Show(done, total);
  };
}

// Read ahead so that a missing secret is told as such, not inside the zip layer's texts.
void RequirePackagePassword() { foundation::PackagePassword(); }

void Unpack(const TInvocation& call) {
  RequireFile(call.Operand(0));
  RequirePackagePassword();
  TPackage package;
  int32_t result = 0;
  {
    // The inner block destroys progress, and with it ends the line on the terminal, before the
    // result is printed. No transfer of this package may follow the block, since its callback
    // refers to progress.
    TProgress progress("unpacking");
    ShowProgress(package, progress);
    package.Unpack(call.Operand(0), call.Operand(1), result);
  }
  std::printf("result %d\n", result);
  // The result is printed whether or not it is a success; any other than kZipOk then fails the
  // command with the package's name.
  if (result != kZipOk)
    throw std::runtime_error(call.Operand(0) + ": unpacked with result " + std::to_string(result));
}

void List(const TInvocation& call) {
  RequireFile(call.Operand(0));
  // The archive is opened inside OpenNamed, so an error text that leaves the package out gets its
  // name in front. The pointer carries the opened archive out of the lambda.
  const auto archive = OpenNamed(call.Operand(0), [&] {
    return std::make_unique<TZipArchive>(call.Operand(0), TZipArchive::omRead);
  });
  // The special test comes first, so an entry that is both special and a folder shows as special.
  for (const TZipEntry& entry : archive->Entries())
    std::printf("%12" PRIu64 "  %-7s %s\n", entry.Size,
                entry.IsSpecial  ? "special"
                : entry.IsFolder ? "folder"
                                 : "file",
                entry.Name.c_str());
}

void Zip(const TInvocation& call) {
  const fs::path folder = call.Operand(0);
  RequireFolder(folder);
  // The password is required only for a package that will use it. The same option, negated, is
  // handed to ZipFolder below, and the two have to agree.
  if (!call.Has("--plain")) RequirePackagePassword();
  // FOLDER and PACKAGE come first, so the masks start at the third operand: "src out.zip *.jpg
  // *.xml" gives two. The operand text demands at least two operands, which keeps begin() + 2
  // inside the vector. Without a mask ZipFolder gets a null pointer, not an empty list.
  const std::vector<std::string> masks(call.Operands().begin() + 2, call.Operands().end());
  TPackage package;
  TProgress progress("packing");
  ShowProgress(package, progress);
  package.ZipFolder(call.Operand(1), folder, !call.Has("--plain"),
                    masks.empty() ? nullptr : &masks);
}

// The entries of one store folder: "/" after a folder's name.
std::vector<std::string> StoreEntries(TSingleFileSystem& store, const std::string& mask) {
  std::vector<std::string> names;
  TSFSSearchRec rec;
  // An answer of 0 means that an entry was found; any other ends the loop. The same rec goes
  // through all the calls, and to FindClose even when the first search found nothing.
  for (int found = store.FindFirst(mask, faAnyFile, rec); found == 0; found = store.FindNext(rec))
    names.push_back(rec.Name + ((rec.Attr & faDirectory) != 0 ? "/" : ""));
  store.FindClose(rec);
  return names;
}

void Store(const TInvocation& call) {
  const fs::path file = call.Operand(0);
  RequireFile(file);
  const auto config = TPackage::LoadStoreFileToMemory(file, "config.txt", "");
  std::printf("config.txt:\n%s\n", platform::DecodeStoredText(
                                       std::string(config->Bytes().begin(), config->Bytes().end()))
                                       .c_str());
  TSingleFileSystem store(file, 0);
  // Goes two levels deep: the top of the store and the contents of each folder there. A folder
  // further down is shown by name but not entered.
  for (const std::string& name : StoreEntries(store, "\\*.*")) {
    std::printf("%s\n", name.c_str());
    // The slash added by StoreEntries is what marks a folder here.
    if (name.back() != '/') continue;
    std::string mask = "\\";
    // Drops that slash again, as the store's masks use backslashes: "pages/" becomes "\pages\*.*".
    mask.append(name, 0, name.size() - 1).append("\\*.*");
    for (const std::string& inner : StoreEntries(store, mask)) std::printf("  %s\n", inner.c_str());
  }
  // Searches the top of the store only. When several definitions match, the first one found is
  // shown.
  const std::vector<std::string> definitions = StoreEntries(store, "\\*.def");
  std::printf("definition: %s\n", definitions.empty() ? "(none)" : definitions.front().c_str());
}

// Through the program's own store save: a copy that replaces the store only once it is whole.
void Save(const TInvocation& call) {
  persist::TProjectStoreInfo info;
  info.Product = call.Value("--prod").value_or("");
  info.Collection = call.Value("--col").value_or("");
  // The upper bound keeps the number within 32 bits, so the cast loses nothing. An option that is
  // not given leaves 0 here and an empty text in the text fields.
  info.ExtendedCover = static_cast<int32_t>(call.Number("--cover", 0, 0, INT32_MAX));
  info.TemplateFile = call.Value("--nvt").value_or("");
  info.FolderText = call.Value("--dir").value_or("");
  info.TemplateVersion = static_cast<int32_t>(call.Number("--template-version", 0, 0, INT32_MAX));
  persist::TPersistManager& manager = persist::TPersistManager::GetInstance();
  TProgress progress("saving");
  manager.OnProgress = [&progress](uint8_t, bool&, int64_t done, int64_t total) {
    progress.Show(done, total);
  };
  // The manager takes the working folder first, the command line the store, so the operands change
  // places.
  manager.StoreProjectPackage(call.Operand(1), call.Operand(0), info);
}

// "--work DIR": the base below which the package folders are made.
void TakeWorkFolder(const TInvocation& call) {
  // A relative DIR is resolved against the current folder here, once. The base belongs to TPackage
  // as a whole and not to one object, so callers set it before they open or pack anything. Without
  // the option it stays as it was.
  if (const auto work = call.Value("--work")) TPackage::SetWorkDir(fs::absolute(*work));
}

void Template(const TInvocation& call) {
  RequireFile(call.Operand(0));
  RequirePackagePassword();
  TNVT nvt;
  int32_t result = 0;
  nvt.Unpack(call.Operand(0), call.Operand(1), result);
  // Printed before the result is judged, so a failed unpacking still shows what it left. The id
  // comes from the unpacked folder, the version from the package file itself.
  std::printf("result %d\nid %s\nversion %d\nresources %s\n", result,
              TNVT::ReadFolderId(nvt.UnpackedFolder).c_str(),
              TNVT::ReadPackageVersion(call.Operand(0)), nvt.ResourcePackage.c_str());
  if (result != kZipOk)
    throw std::runtime_error(call.Operand(0) + ": unpacked with result " + std::to_string(result));
}

void Resources(const TInvocation& call) {
  RequireFile(call.Operand(0));
  RequirePackagePassword();
  // Has to come before OpenResources, which works below this base and hands the folder back for
  // printing.
  TakeWorkFolder(call);
  fs::path folder;
  TNVB().OpenResources(call.Operand(0), call.Operand(1), call.Has("--definition"), false, false,
                       folder);
  std::printf("%s\n", folder.c_str());
}

void Reduce(const TInvocation& call) {
  RequireFile(call.Operand(0));
  // As in Zip, one option decides both whether the password is required and what Pack is told.
  if (!call.Has("--plain")) RequirePackagePassword();
  TakeWorkFolder(call);
  // Filled by Pack; the caller gives only the folder, so printing the name is how the user learns
  // it.
  std::string packageName;
  TNVR().Pack(call.Operand(0), call.Operand(1), !call.Has("--plain"), packageName);
  std::printf("%s\n", packageName.c_str());
}

}  // namespace

const TCommandGroup& PkgGroup() {
  // An option with an empty second text is a flag, which the handlers query with Has; the others
  // name their value there and are read with Value or Number.
  static const TCommandGroup group{
      "pkg",
      "unpack, list and zip packages; show a project store, save a folder into one; unpack a "
      "template, open resources, make an image package",
      true,
      {{"unpack",
        "PACKAGE FOLDER",
        "unpack a zip package strictly (the package password)",
        {},
        Unpack},
       {"list", "PACKAGE", "list its entries: size, kind and name", {}, List},
       {"zip",
        "FOLDER PACKAGE [MASK...]",
        "zip a folder, every entry stored, under the package password",
        {{"--plain", "", "without the package password"}},
        Zip},
       {"store", "STORE", "show a project store's \"config.txt\", files and definition", {}, Store},
       {"save",
        "STORE WORKFOLDER",
        "run the project save sequence from a working folder",
        {{"--prod", "P", "the product id"},
         {"--col", "C", "the collection"},
         {"--cover", "N", "the extended cover"},
         {"--nvt", "TEMPLATE", "the template package"},
         {"--dir", "D", "the pictures' folder"},
         {"--template-version", "N", "the template version"}},
        Save},
       {"template",
        "PACKAGE CACHEFOLDER",
        "unpack a template package into its cache folder (an existing one is taken as it is); "
        "print its id, version and resource package",
        {},
        Template},
       {"resources",
        "PACKAGE SUBFOLDER",
        "open a resource package's thumbnails and SUBFOLDER into the project work folder; print it",
        {{"--definition", "", "the definition too"},
         {"--work", "DIR", "the base of the work folders (the temporary folder)"}},
        Resources},
       {"reduce",
        "PICTURE FOLDER",
        "make an image package in FOLDER holding the picture and its reduced copy; print its name",
        {{"--plain", "", "without the package password"},
         {"--work", "DIR", "the base of the work folders (the temporary folder)"}},
        Reduce}}};
  return group;
}

}  // namespace pbtool
