// Single-file containers: make, inspect, fill, empty and repair them. Passwords never stand on the
// command line, where other users could read them: --password-file F reads the container's
// password from the first line of F ("-" for stdin), --file-password-file F that of the one file
// that put, get or cat handles, and of the files with their own password that export writes.
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "argument_values.h"
#include "commands.h"
#include "named_failure.h"
#include "packages/container/dir_manager.h"
#include "packages/container/free_space_manager.h"
#include "packages/container/page_file_manager.h"
#include "packages/container/sfs_codes.h"
#include "packages/container/sfs_error.h"
#include "packages/container/sfs_file_stream.h"
#include "packages/container/sfs_user_file_stream.h"
#include "packages/container/single_file_system.h"
#include "platform/file_stream.h"
#include "progress.h"

namespace pbtool {
namespace {

using namespace packages;

// Open modes for containers and contained files. Commands that inspect or extract use kReadOnly,
// those that change the container kReadWrite; Create passes kModeCreate instead.
constexpr uint32_t kReadOnly = 0;
constexpr uint32_t kReadWrite = 2;

// Without the option the result is an empty string, which stands for "no password" further on;
// WithFilePassword tests for exactly that.
std::string Password(const TInvocation& call, const char* option = "--password-file") {
  const std::optional<std::string> file = call.Value(option);
  return file ? ReadSecretFile(*file) : std::string();
}

std::string FilePassword(const TInvocation& call) { return Password(call, "--file-password-file"); }

// The container named by the first operand, its page layer only.
TPageFileManager OpenPages(const TInvocation& call) {
  // The last three arguments are the same as Create's defaults for page size, extent size and part
  // size. Header and List use this lower layer because they build the free-space and directory
  // managers on it themselves.
  return OpenNamed(call.Operand(0), [&] {
    return TPageFileManager(call.Operand(0), kReadOnly, Password(call), "", "", false, 4096, 8, -1);
  });
}

// The container named by the first operand, read only or for writing.
std::unique_ptr<TSingleFileSystem> OpenContainer(const TInvocation& call, uint32_t mode) {
  // The caller is the sole owner, and the object keeps its address while streams hold the raw
  // pointer from get(). It is destroyed when the command's function ends, also on an exception.
  return OpenNamed(call.Operand(0), [&] {
    return std::make_unique<TSingleFileSystem>(call.Operand(0), mode, Password(call));
  });
}

void Create(const TInvocation& call) {
  const int64_t pageSize = call.Number("--page-size", 4096, kMinPageSize, kMaxPageSize);
  // The upper limit is INT32_MAX because the value is cast to int32_t below. The part size stays
  // 64 bits wide, and its default of -1 means one part.
  const int64_t extentSize = call.Number("--extent-size", 8, 1, INT32_MAX);
  const int64_t partSize = call.Number("--part-size", -1, -1, INT64_MAX);
  const std::string& file = call.Operand(0);
  std::error_code error;
  // symlink_status looks at the link itself, so a symbolic link whose target is missing still
  // counts as an existing file and needs --overwrite. The test has to come before the constructor
  // below, which opens the file in create mode.
  if (!call.Has("--overwrite") &&
      std::filesystem::exists(std::filesystem::symlink_status(file, error)))
    throw std::runtime_error(file + " exists (--overwrite replaces it)");
  TPageFileManager pages(file, kModeCreate, Password(call), "", "", false,
                         static_cast<int32_t>(pageSize), static_cast<int32_t>(extentSize),
                         partSize);
  std::printf("created %s (part size %" PRId64 ")\n", file.c_str(), pages.File().PartSize());
}

void PrintRow(const char* name, int64_t value) {
  std::printf("  %-22s %" PRId64 "\n", name, value);
}

// Prints the part chain, the header fields and the free-space maps. The first two come from the
// page layer, the maps from a TFreeSpaceManager built on it.
void Header(const TInvocation& call) {
  TPageFileManager pages = OpenPages(call);
  const TSFSHugeFile& file = pages.File();
  std::printf("parts (part size %" PRId64 ", start offset %" PRId64 ", logical size %" PRId64
              "):\n",
              file.PartSize(), file.StartOffset(), file.GetSize());
  for (size_t i = 0; i < file.PartCount(); ++i)
    std::printf("  %zu %s\n", i, file.PartFileName(i).c_str());
  // Four significant digits hide binary rounding: 2.7 held in a float widens to about 2.70000005
  // as a double and still prints as 2.7.
  std::printf("header:\n  %-22s %.4g\n", "version", static_cast<double>(pages.Version()));
  PrintRow("page size", pages.PageSize());
  PrintRow("extent size", pages.ExtentSize());
  PrintRow("first extent page", pages.FirstExtentPage());
  PrintRow("GAM pages", pages.GAMPageCount());
  PrintRow("PFS pages", pages.PFSPageCount());
  PrintRow("directory pages", pages.DirPageCount());
  PrintRow("first directory page", pages.FirstDirPage());
  PrintRow("directory items", pages.DirItemCount());
  PrintRow("page count", pages.PageCount());
  PrintRow("password", pages.IsPasswordProtected() ? 1 : 0);
  PrintRow("compression level", pages.CompressionLevel());

  const TFreeSpaceManager space(pages);
  std::printf("maps:\n");
  PrintRow("extents", space.ExtentCount());
  PrintRow("free extents", space.FreeExtentCount());
  PrintRow("mixed extents", space.MixedExtentCount());
  PrintRow("last used page", space.LastUsedPage());
  for (int32_t page : space.PFSPages()) PrintRow("PFS page", page);
  // The SGAM page is not looked up but taken to be the page right after its GAM page, so a GAM
  // page 2 gives an SGAM page 3.
  for (int32_t page : space.GAMPages()) {
    PrintRow("GAM page", page);
    PrintRow("SGAM page", page + 1);
  }
}

// Walks depth first: a folder's line is followed by everything below it before its next sibling is
// printed.
void ListFolder(TDIRManager& dirs, const std::string& folder) {
  TSFSSearchRec rec;
  // The root already ends in a backslash, so adding another would double it: "\" stays "\", while
  // "\docs" becomes "\docs\".
  const std::string prefix = folder == "\\" ? "\\" : folder + "\\";
  for (int code = dirs.FindFirst(prefix + "*.*", faAnyFile, rec); code == sfsOk;
       code = dirs.FindNext(rec)) {
    const bool isFolder = (rec.Attr & faDirectory) != 0;
    std::printf("%c %12" PRId64 "  %04x  %s%s\n", isFolder ? 'd' : '-', rec.Size,
                static_cast<unsigned>(rec.Attr), (prefix + rec.Name).c_str(), isFolder ? "\\" : "");
    // Each level has its own search slot, so this one goes on afterwards.
    if (isFolder) ListFolder(dirs, prefix + rec.Name);
  }
  // Reached once FindNext stops returning sfsOk, or at once when FindFirst finds nothing. A deeper
  // level has closed its own search before control comes back here.
  dirs.FindClose(rec);
}

void List(const TInvocation& call) {
  TPageFileManager pages = OpenPages(call);
  // The directory manager works on the free-space manager and both on the pages, so the
  // declarations must stay in this order; they are then destroyed in reverse, users first.
  TFreeSpaceManager space(pages);
  TDIRManager dirs(pages, space);
  const std::string folder = call.OperandOr(1, "\\");
  // ChDir checks that the folder exists, and GetCurrentDir then gives its path as the manager
  // spells it, which is the form the recursion starts from.
  if (!dirs.ChDir(folder))
    throw std::runtime_error("no folder " + folder + " in " + call.Operand(0));
  ListFolder(dirs, dirs.GetCurrentDir());
}

// Shows every bulk step's file as progress; stdout stays for results.
void ShowFiles(TSingleFileSystem& sfs, TProgress& progress) {
  // The callback keeps a reference to the progress object, so bulk steps must run while that
  // object is alive.
  sfs.OnFileProgress = [&progress](const std::string& name, double percent) {
    progress.Show(percent, name);
  };
}

// Sums that one CountTree walk adds to across all its levels; they start at zero and are 64 bits
// wide, so the byte total can go past 4 GB.
struct TTotals {
  int64_t folders = 0, files = 0, bytes = 0;
};

// The folder must end in a backslash, because the pattern and the child names are appended to it
// as they are: "\" gives "\*.*", and a child "docs" is visited as "\docs\". The starting folder
// itself is not counted.
void CountTree(TSingleFileSystem& sfs, const std::string& folder, TTotals& totals) {
  TSFSSearchRec rec;
  // Subfolders are gathered here and visited only after FindClose, so no search is open while a
  // deeper one runs, unlike in ListFolder.
  std::vector<std::string> children;
  for (int code = sfs.FindFirst(folder + "*.*", faAnyFile, rec); code == sfsOk;
       code = sfs.FindNext(rec)) {
    if (rec.Attr & faDirectory) {
      ++totals.folders;
      children.push_back(folder + rec.Name + "\\");
    } else {
      ++totals.files;
      totals.bytes += rec.Size;
    }
  }
  sfs.FindClose(rec);
  for (const std::string& child : children) CountTree(sfs, child, totals);
}

void Info(const TInvocation& call) {
  const auto sfs = OpenContainer(call, kReadOnly);
  TTotals totals;
  // The sums come from the directory entries, so "file bytes" need not match "container bytes",
  // which the file system reports for itself.
  CountTree(*sfs, "\\", totals);
  PrintRow("container bytes", sfs->GetFileSystemSize());
  PrintRow("password", sfs->IsPasswordProtected() ? 1 : 0);
  PrintRow("compression level", sfs->CompressionLevel());
  PrintRow("folders", totals.folders);
  PrintRow("files", totals.files);
  PrintRow("file bytes", totals.bytes);
}

void Ls(const TInvocation& call) {
  const auto sfs = OpenContainer(call, kReadOnly);
  const std::string folder = call.OperandOr(1, "\\");
  // The search below uses a bare "*.*", which is taken in the current folder, so ChDir has to
  // succeed first.
  if (!sfs->ChDir(folder))
    throw std::runtime_error("no folder " + folder + " in " + call.Operand(0));
  TSFSSearchRec rec;
  for (int code = sfs->FindFirst("*.*", faAnyFile, rec); code == sfsOk; code = sfs->FindNext(rec))
    std::printf("%c %12" PRId64 "  %s%s\n", (rec.Attr & faDirectory) ? 'd' : '-', rec.Size,
                rec.Name.c_str(), (rec.Attr & faDirectory) ? "\\" : "");
  sfs->FindClose(rec);
}

void Put(const TInvocation& call) {
  // Parsed before the container is opened for writing, so a bad level leaves it alone. The range 0
  // to 9 fits the uint8_t, and 0 leaves the choice to the container's own level.
  const auto level = static_cast<uint8_t>(call.Number("--level", 0, 0, 9));
  const auto sfs = OpenContainer(call, kReadWrite);
  const std::string& diskFile = call.Operand(1);
  // The default name is the last part of the disk path, without its folders: "pics/a.jpg" is
  // stored as "a.jpg".
  const std::string name = call.OperandOr(2, std::filesystem::path(diskFile).filename().string());
  sfs->StoreDiskFile(name, diskFile, FilePassword(call), level);
}

// Copies in pieces of 1 MiB until Read returns 0, so memory use does not grow with the file. A
// short fwrite, as with a closed pipe or full disk, ends the copy with an error.
void CopyToStdout(platform::TStream& stream) {
  std::vector<char> buffer(1 << 20);
  for (size_t got; (got = stream.Read(buffer.data(), buffer.size())) > 0;)
    if (std::fwrite(buffer.data(), 1, got, stdout) != got)
      throw std::runtime_error("cannot write to stdout");
}

// Runs a step on files with their own password, which get the one given (passed to the step): a
// file it does not open is cancelled at the second question (so an export stops there instead of
// asking forever), and the step's failure then names that cause.
void WithFilePassword(TSingleFileSystem& sfs, const TInvocation& call,
                      const std::function<void(const std::string& password)>& step) {
  const std::string password = FilePassword(call);
  std::string refused;
  // The lambda keeps the last file it was asked about in its own variable, hence "mutable". With a
  // password given, the questions a, b, b are answered twice and cancelled at the third, and
  // refused becomes b; without one the first question is cancelled. It refers to locals of this
  // function, so questions may come only while the step runs.
  sfs.OnPassword = [&password, &refused, asked = std::string()](
                       const std::string& fileName, std::string& answer, bool& cancel) mutable {
    cancel = password.empty() || fileName == asked;
    if (cancel) refused = fileName;
    asked = fileName;
    answer = password;
  };
  try {
    step(password);
  } catch (const ESFSError&) {
    // Nothing refused means the failure has another cause, so it goes on unchanged. Otherwise an
    // empty password tells "none given" from "wrong".
    if (refused.empty()) throw;
    throw std::runtime_error((password.empty() ? "no password given for " : "wrong password for ") +
                             refused + " in " + call.Operand(0));
  }
}

// The contained file of the second operand; the stream's own text for a missing one is internal.
void RequireContained(const TSingleFileSystem& sfs, const TInvocation& call) {
  if (!sfs.FileExists(call.Operand(1)))
    throw std::runtime_error("no file " + call.Operand(1) + " in " + call.Operand(0));
}

void Get(const TInvocation& call) {
  const auto sfs = OpenContainer(call, kReadOnly);
  RequireContained(*sfs, call);
  // The stream is opened and read inside the step, so a password question from either is answered
  // by the callback. It is also destroyed there, before the container it points to.
  WithFilePassword(*sfs, call, [&](const std::string& password) {
    TSFSFileStream stream(sfs.get(), call.Operand(1), kReadOnly, password);
    // Three operands mean that DISKFILE was given; with two the bytes go to stdout.
    if (call.OperandCount() == 3)
      stream.SaveToFile(call.Operand(2));
    else
      CopyToStdout(stream);
  });
}

// The contained file's bytes on stdout; with --raw as stored, before decompression.
void Cat(const TInvocation& call) {
  const auto sfs = OpenContainer(call, kReadOnly);
  RequireContained(*sfs, call);
  WithFilePassword(*sfs, call, [&](const std::string& password) {
    // Held through the base class so that one copy call serves both kinds of stream.
    std::unique_ptr<platform::TStream> stream;
    if (call.Has("--raw"))
      stream = std::make_unique<TSFSUserFileStream>(sfs.get(), call.Operand(1), kReadOnly, password,
                                                    "", "");
    else
      stream = std::make_unique<TSFSFileStream>(sfs.get(), call.Operand(1), kReadOnly, password);
    CopyToStdout(*stream);
  });
}

void Rm(const TInvocation& call) {
  const auto sfs = OpenContainer(call, kReadWrite);
  const std::string& name = call.Operand(1);
  // With -r, a name that is not a folder falls through to DeleteFile, so the option does no harm
  // on a plain file.
  if (call.Has("-r") && sfs->DirectoryExists(name)) {
    // The count does not tell whether the whole tree went, so the folder is looked up again. If it
    // is still there, control drops to the shared error at the end.
    std::printf("%d files deleted\n", sfs->DeleteDirectory(name));
    if (!sfs->DirectoryExists(name)) return;
  } else if (sfs->DeleteFile(name)) {
    return;
  }
  throw std::runtime_error("cannot delete " + name + " in " + call.Operand(0) + " (error " +
                           std::to_string(sfs->LastError()) + ")");
}

void Mv(const TInvocation& call) {
  const auto sfs = OpenContainer(call, kReadWrite);
  // Both names are paths inside the container, so a new name in another folder moves the entry.
  if (!sfs->RenameFile(call.Operand(1), call.Operand(2)))
    throw std::runtime_error("cannot rename " + call.Operand(1) + " in " + call.Operand(0) +
                             " (error " + std::to_string(sfs->LastError()) + ")");
}

void Mkdir(const TInvocation& call) {
  const auto sfs = OpenContainer(call, kReadWrite);
  if (!sfs->ForceDirectories(call.Operand(1)))
    throw std::runtime_error("cannot make folder " + call.Operand(1));
}

// Shared by import and export, so existing files are replaced in both directions unless --keep is
// given.
TOverwriteMode OverwriteMode(const TInvocation& call) {
  return call.Has("--keep") ? omKeep : omReplace;
}

void Import(const TInvocation& call) {
  const std::filesystem::path tree = call.Operand(1);
  // Checked before the container is opened for writing, so a mistyped disk folder cannot change
  // it.
  RequireFolder(tree);
  const auto sfs = OpenContainer(call, kReadWrite);
  int handled = 0;
  {
    // The inner block ends the progress object's life before the result line is printed.
    TProgress progress("importing");
    ShowFiles(*sfs, progress);
    handled = sfs->AddFiles(tree / "*.*", call.OperandOr(2, ""), faAnyFile, true,
                            OverwriteMode(call), false);
  }
  std::printf("%d entries imported\n", handled);
}

void Export(const TInvocation& call) {
  const auto sfs = OpenContainer(call, kReadOnly);
  std::string folder = call.OperandOr(2, "\\");
  // The separator is added so that the pattern can follow directly: "\docs" becomes "\docs\" and
  // is exported as "\docs\*.*".
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  // The lookup takes the name without its separator. For the root that leaves an empty string, so
  // the second condition lets "\" pass whatever the lookup says.
  if (!sfs->DirectoryExists(folder.substr(0, folder.size() - 1)) && folder != "\\")
    throw std::runtime_error("no folder " + call.OperandOr(2, "") + " in " + call.Operand(0));
  TProgress progress("exporting");
  ShowFiles(*sfs, progress);
  // The step ignores its password argument, because ExportFiles opens the files itself and gets
  // the password through the OnPassword callback.
  WithFilePassword(*sfs, call, [&](const std::string&) {
    sfs->ExportFiles(folder + "*.*", call.Operand(1), faAnyFile, true, OverwriteMode(call));
  });
}

void Repair(const TInvocation& call) {
  const std::optional<std::string> newPasswordFile = call.Value("--new-password-file");
  // Three lines are read: password, hint question and hint answer. The vector stays empty when the
  // option is absent, which is how the call below is chosen. Reading comes before the container is
  // opened, so an unreadable password file stops the command early.
  const std::vector<std::string> newPassword =
      newPasswordFile ? ReadSecretLines(*newPasswordFile, 3) : std::vector<std::string>();
  const auto sfs = OpenContainer(call, kReadWrite);
  std::string log;
  const bool dropDamaged = call.Has("--drop-damaged");
  bool repaired = false;
  {
    TProgress progress("repairing");
    // The reference parameter is left untouched, so this callback only reports.
    sfs->OnProgress = [&progress](bool&, double percent) { progress.Show(percent); };
    // The short call passes no password arguments at all; the long one hands over the three lines
    // in the order they were read.
    repaired = newPassword.empty() ? sfs->RepairFile(log, dropDamaged)
                                   : sfs->RepairFile(log, dropDamaged, true, newPassword[0],
                                                     newPassword[1], newPassword[2]);
  }
  // Written before the result is checked, so the log of a failed repair is shown too. fwrite with
  // a length prints percent signs and null characters in it as they are.
  std::fwrite(log.data(), 1, log.size(), stdout);
  if (!repaired)
    throw std::runtime_error("repair failed (error " + std::to_string(sfs->LastError()) + ")");
}

// Shared by the commands so that the name and help text agree everywhere. Password looks the
// option up by its own copy of the name, so the two must be changed together.
constexpr TOption kPasswordFile{"--password-file", "FILE",
                                "the container's password: the first line of FILE (\"-\" stdin)"};
// Listed only with put, get, cat and export, the commands that call FilePassword.
constexpr TOption kFilePasswordFile{"--file-password-file", "FILE",
                                    "the contained file's password: the first line of FILE"};
constexpr TOption kKeep{"--keep", "", "keep files that exist instead of replacing them"};

}  // namespace

// Each handler asks for its options by the names listed here and for its operands by position, so
// an entry and its handler change together. Optional operands come last and are read with a
// default or a count: NAME of "put" is OperandOr(2, ...), DISKFILE of "get" is tested with
// OperandCount().
const TCommandGroup& SfsGroup() {
  static const TCommandGroup group{
      "sfs",
      "make, inspect, fill and repair single-file containers; import, export trees",
      false,
      {
          {"create",
           "FILE",
           "make an empty single-file container; an existing file only with --overwrite",
           {{"--overwrite", "", "replace an existing file"},
            {"--page-size", "N", "bytes per page (4096)"},
            {"--extent-size", "N", "pages per extent (8)"},
            {"--part-size", "N", "bytes per part file (-1: one part)"},
            kPasswordFile},
           Create},
          {"header",
           "FILE",
           "show its part chain, header fields and free-space maps",
           {kPasswordFile},
           Header},
          {"list",
           "FILE [FOLDER]",
           "list its directory below FOLDER (the root), recursively",
           {kPasswordFile},
           List},
          {"info",
           "FILE",
           "show size, password, compression level, folders, files and bytes",
           {kPasswordFile},
           Info},
          {"ls", "FILE [FOLDER]", "list the entries of one folder", {kPasswordFile}, Ls},
          {"put",
           "FILE DISKFILE [NAME]",
           "store a disk file as NAME (its own name), replacing what is there once the new bytes "
           "are all in",
           {{"--level", "N", "compression level 0 to 9 (0: the container's)"},
            kPasswordFile,
            kFilePasswordFile},
           Put},
          {"get",
           "FILE NAME [DISKFILE]",
           "write a contained file to DISKFILE or stdout",
           {kPasswordFile, kFilePasswordFile},
           Get},
          {"cat",
           "FILE NAME",
           "write a contained file on stdout",
           {{"--raw", "", "as stored, still compressed"}, kPasswordFile, kFilePasswordFile},
           Cat},
          {"rm",
           "FILE NAME",
           "delete a file or an empty folder",
           {{"-r", "", "delete a folder with its tree"}, kPasswordFile},
           Rm},
          {"mv", "FILE OLD NEW", "rename or move a file or folder", {kPasswordFile}, Mv},
          {"mkdir", "FILE FOLDER", "make a folder and its missing parents", {kPasswordFile}, Mkdir},
          {"import",
           "FILE DISKFOLDER [FOLDER]",
           "store a disk folder's tree below FOLDER",
           {kKeep, kPasswordFile},
           Import},
          {"export",
           "FILE DISKFOLDER [FOLDER]",
           "write FOLDER's tree into DISKFOLDER",
           {kKeep, kPasswordFile, kFilePasswordFile},
           Export},
          {"repair",
           "FILE",
           "rebuild the container in place and print its log",
           {{"--drop-damaged", "", "drop the files that cannot be read"},
            {"--new-password-file", "FILE",
             "a new password, hint question and hint answer on FILE's first three lines"},
            kPasswordFile},
           Repair},
      }};
  return group;
}

}  // namespace pbtool
