// pbtool sfs create FILE [--page-size N] [--extent-size N] [--part-size N] [--overwrite]
//                                   an empty single-file container (no password); an existing
//                                   file is replaced only with --overwrite
// pbtool sfs header FILE            its part chain, header fields and free-space maps
// pbtool sfs list FILE [FOLDER]     its directory below FOLDER (default the root), recursively
// pbtool sfs info FILE              size, password, compression level, folders, files, bytes
// pbtool sfs ls FILE [FOLDER]       the entries of one folder
// pbtool sfs put FILE DISKFILE [NAME] [--level N]   stores a disk file (replacing NAME, which
//                                   stays whole until the new bytes are all in), at compression
//                                   level N (default 0: the container's level)
// pbtool sfs get FILE NAME [DISKFILE]   writes a contained file to DISKFILE or stdout
// pbtool sfs cat FILE NAME [--raw]  a contained file on stdout; --raw: as stored, still compressed
// pbtool sfs rm FILE NAME [-r]      deletes a file, an empty folder or, with -r, a folder tree
// pbtool sfs mv FILE OLD NEW        renames or moves a file or folder
// pbtool sfs mkdir FILE FOLDER      makes a folder and its missing parents
// pbtool sfs import FILE DISKFOLDER [FOLDER] [--keep]  stores a disk folder tree below FOLDER
// pbtool sfs export FILE DISKFOLDER [FOLDER] [--keep]  writes FOLDER's tree into DISKFOLDER
// pbtool sfs repair FILE [--drop-damaged] [--new-password-file F]  rebuilds the container in
//                                   place and prints its log; F holds the new password, hint
//                                   question and hint answer on its first three lines
// Passwords never go on the command line, where other users could read them:
// --password-file F reads the container's password from the first line of F ("-" for stdin),
// --file-password-file F the password of the one file that put or get handles, and of the files
// with their own password that export writes.
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "commands.h"
#include "packages/container/dir_manager.h"
#include "packages/container/free_space_manager.h"
#include "packages/container/page_file_manager.h"
#include "packages/container/sfs_codes.h"
#include "packages/container/sfs_file_stream.h"
#include "packages/container/sfs_user_file_stream.h"
#include "packages/container/single_file_system.h"
#include "platform/file_stream.h"

namespace pbtool {
namespace {

using namespace packages;

constexpr uint32_t kReadOnly = 0;

int64_t NumberOption(const Args& args, size_t& i) {
  if (i + 1 >= args.size()) throw UsageError{args[i] + " needs a number"};
  const std::string& text = args[++i];
  size_t used = 0;
  int64_t value = 0;
  try {
    value = std::stoll(text, &used);
  } catch (const std::exception&) {
  }
  if (used == 0 || used != text.size()) throw UsageError{"not a number: " + text};
  return value;
}

// The first line of a file, or of stdin for "-".
std::string ReadPasswordFile(const std::string& name) {
  std::string line;
  if (name == "-") {
    std::getline(std::cin, line);
  } else {
    std::ifstream in(name);
    if (!in) throw std::runtime_error("cannot read the password file " + name);
    std::getline(in, line);
  }
  return line;
}

// Positional arguments, flags and the two password options of the container commands.
struct TCommandLine {
  Args positional;
  std::map<std::string, bool> flags;
  std::string password;
  std::string filePassword;
  uint8_t level = 0;  // --level N: the compression level of new files (0 the container's)
};

TCommandLine ParseCommandLine(const Args& args, std::initializer_list<const char*> knownFlags) {
  TCommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--password-file" || arg == "--file-password-file") {
      if (i + 1 >= args.size()) throw UsageError{arg + " needs a file"};
      (arg == "--password-file" ? line.password : line.filePassword) = ReadPasswordFile(args[++i]);
    } else if (arg == "--level") {
      const int64_t level = NumberOption(args, i);
      if (level < 0 || level > 9) throw UsageError{"--level needs 0 to 9"};
      line.level = static_cast<uint8_t>(level);
    } else if (arg.size() > 1 && arg[0] == '-') {
      bool known = false;
      for (const char* flag : knownFlags) known = known || arg == flag;
      if (!known) throw UsageError{"unknown option " + arg};
      line.flags[arg] = true;
    } else {
      line.positional.push_back(arg);
    }
  }
  return line;
}

TCommandLine Expect(const Args& args, size_t least, size_t most, const char* usage,
                    std::initializer_list<const char*> flags = {}) {
  TCommandLine line = ParseCommandLine(args, flags);
  if (line.positional.size() < least || line.positional.size() > most) throw UsageError{usage};
  return line;
}

int Create(const Args& args) {
  if (args.empty()) throw UsageError{"sfs create needs a file"};
  int64_t pageSize = 4096, extentSize = 8, partSize = -1;
  std::string password;
  bool overwrite = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--overwrite")
      overwrite = true;
    else if (args[i] == "--page-size")
      pageSize = NumberOption(args, i);
    else if (args[i] == "--extent-size")
      extentSize = NumberOption(args, i);
    else if (args[i] == "--part-size")
      partSize = NumberOption(args, i);
    else if (args[i] == "--password-file" && i + 1 < args.size())
      password = ReadPasswordFile(args[++i]);
    else
      throw UsageError{"unknown option " + args[i]};
  }
  if (pageSize > INT32_MAX || extentSize > INT32_MAX) throw UsageError{"size out of range"};
  std::error_code error;
  if (!overwrite && std::filesystem::exists(std::filesystem::symlink_status(args[0], error)))
    throw std::runtime_error(args[0] + " exists (--overwrite replaces it)");
  TPageFileManager pages(args[0], kModeCreate, password, "", "", false,
                         static_cast<int32_t>(pageSize), static_cast<int32_t>(extentSize),
                         partSize);
  std::printf("created %s (part size %" PRId64 ")\n", args[0].c_str(), pages.File().PartSize());
  return 0;
}

void PrintRow(const char* name, int64_t value) {
  std::printf("  %-22s %" PRId64 "\n", name, value);
}

int Header(const Args& args) {
  const TCommandLine line = Expect(args, 1, 1, "sfs header needs one file");
  TPageFileManager pages(line.positional[0], kReadOnly, line.password, "", "", false, 4096, 8, -1);
  const TSFSHugeFile& file = pages.File();
  std::printf("parts (part size %" PRId64 ", start offset %" PRId64 ", logical size %" PRId64
              "):\n",
              file.PartSize(), file.StartOffset(), file.GetSize());
  for (size_t i = 0; i < file.PartCount(); ++i)
    std::printf("  %zu %s\n", i, file.PartFileName(i).c_str());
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
  for (int32_t page : space.GAMPages()) {
    PrintRow("GAM page", page);
    PrintRow("SGAM page", page + 1);
  }
  return 0;
}

void ListFolder(TDIRManager& dirs, const std::string& folder) {
  TSFSSearchRec rec;
  const std::string prefix = folder == "\\" ? "\\" : folder + "\\";
  for (int code = dirs.FindFirst(prefix + "*.*", faAnyFile, rec); code == sfsOk;
       code = dirs.FindNext(rec)) {
    const bool isFolder = (rec.Attr & faDirectory) != 0;
    std::printf("%c %12" PRId64 "  %04x  %s%s\n", isFolder ? 'd' : '-', rec.Size,
                static_cast<unsigned>(rec.Attr), (prefix + rec.Name).c_str(), isFolder ? "\\" : "");
    // Each level has its own search slot, so this one goes on afterwards.
    if (isFolder) ListFolder(dirs, prefix + rec.Name);
  }
  dirs.FindClose(rec);
}

int List(const Args& args) {
  const TCommandLine line = Expect(args, 1, 2, "sfs list needs a file and a folder");
  TPageFileManager pages(line.positional[0], kReadOnly, line.password, "", "", false, 4096, 8, -1);
  TFreeSpaceManager space(pages);
  TDIRManager dirs(pages, space);
  const std::string folder = line.positional.size() == 2 ? line.positional[1] : "\\";
  if (!dirs.ChDir(folder))
    throw std::runtime_error("no folder " + folder + " in " + line.positional[0]);
  ListFolder(dirs, dirs.GetCurrentDir());
  return 0;
}

std::unique_ptr<TSingleFileSystem> OpenContainer(const TCommandLine& line, uint32_t mode) {
  return std::make_unique<TSingleFileSystem>(line.positional[0], mode, line.password);
}

// Reports every bulk step's file on stderr, so stdout stays for results.
void ReportFiles(TSingleFileSystem& sfs) {
  sfs.OnFileProgress = [](const std::string& name, double percent) {
    if (percent >= 100) std::fprintf(stderr, "  %s\n", name.c_str());
  };
}

struct TTotals {
  int64_t folders = 0, files = 0, bytes = 0;
};

void CountTree(TSingleFileSystem& sfs, const std::string& folder, TTotals& totals) {
  TSFSSearchRec rec;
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

int Info(const Args& args) {
  const TCommandLine line = Expect(args, 1, 1, "sfs info needs a file");
  const auto sfs = OpenContainer(line, kReadOnly);
  TTotals totals;
  CountTree(*sfs, "\\", totals);
  PrintRow("container bytes", sfs->GetFileSystemSize());
  PrintRow("password", sfs->IsPasswordProtected() ? 1 : 0);
  PrintRow("compression level", sfs->CompressionLevel());
  PrintRow("folders", totals.folders);
  PrintRow("files", totals.files);
  PrintRow("file bytes", totals.bytes);
  return 0;
}

int Ls(const Args& args) {
  const TCommandLine line = Expect(args, 1, 2, "sfs ls needs a file and a folder");
  const auto sfs = OpenContainer(line, kReadOnly);
  const std::string folder = line.positional.size() == 2 ? line.positional[1] : "\\";
  if (!sfs->ChDir(folder)) throw std::runtime_error("no folder " + folder);
  TSFSSearchRec rec;
  for (int code = sfs->FindFirst("*.*", faAnyFile, rec); code == sfsOk; code = sfs->FindNext(rec))
    std::printf("%c %12" PRId64 "  %s%s\n", (rec.Attr & faDirectory) ? 'd' : '-', rec.Size,
                rec.Name.c_str(), (rec.Attr & faDirectory) ? "\\" : "");
  sfs->FindClose(rec);
  return 0;
}

int Put(const Args& args) {
  const TCommandLine line = Expect(args, 2, 3, "sfs put needs a file, a disk file and a name");
  const auto sfs = OpenContainer(line, 2);
  const std::string name = line.positional.size() == 3
                               ? line.positional[2]
                               : std::filesystem::path(line.positional[1]).filename().string();
  sfs->StoreDiskFile(name, line.positional[1], line.filePassword, line.level);
  return 0;
}

int Get(const Args& args) {
  const TCommandLine line = Expect(args, 2, 3, "sfs get needs a file, a name and a disk file");
  const auto sfs = OpenContainer(line, kReadOnly);
  TSFSFileStream stream(sfs.get(), line.positional[1], kReadOnly, line.filePassword);
  if (line.positional.size() == 3) {
    stream.SaveToFile(line.positional[2]);
    return 0;
  }
  std::vector<char> buffer(1 << 20);
  for (size_t got; (got = stream.Read(buffer.data(), buffer.size())) > 0;)
    if (std::fwrite(buffer.data(), 1, got, stdout) != got)
      throw std::runtime_error("cannot write to stdout");
  return 0;
}

// The contained file's bytes on stdout; with --raw as stored, before decompression.
int Cat(const Args& args) {
  const TCommandLine line = Expect(args, 2, 2, "sfs cat needs a file and a name", {"--raw"});
  const auto sfs = OpenContainer(line, kReadOnly);
  std::unique_ptr<platform::TStream> stream;
  if (line.flags.count("--raw"))
    stream = std::make_unique<TSFSUserFileStream>(sfs.get(), line.positional[1], kReadOnly,
                                                  line.filePassword, "", "");
  else
    stream = std::make_unique<TSFSFileStream>(sfs.get(), line.positional[1], kReadOnly,
                                              line.filePassword);
  std::vector<char> buffer(1 << 20);
  for (size_t got; (got = stream->Read(buffer.data(), buffer.size())) > 0;)
    if (std::fwrite(buffer.data(), 1, got, stdout) != got)
      throw std::runtime_error("cannot write to stdout");
  return 0;
}

int Rm(const Args& args) {
  const TCommandLine line = Expect(args, 2, 2, "sfs rm needs a file and a name", {"-r"});
  const auto sfs = OpenContainer(line, 2);
  const std::string& name = line.positional[1];
  if (line.flags.count("-r") && sfs->DirectoryExists(name)) {
    std::printf("%d files deleted\n", sfs->DeleteDirectory(name));
    if (!sfs->DirectoryExists(name)) return 0;
  } else if (sfs->DeleteFile(name)) {
    return 0;
  }
  throw std::runtime_error("cannot delete " + name + " (error " + std::to_string(sfs->LastError()) +
                           ")");
}

int Mv(const Args& args) {
  const TCommandLine line = Expect(args, 3, 3, "sfs mv needs a file, an old and a new name");
  const auto sfs = OpenContainer(line, 2);
  if (!sfs->RenameFile(line.positional[1], line.positional[2]))
    throw std::runtime_error("cannot rename " + line.positional[1] + " (error " +
                             std::to_string(sfs->LastError()) + ")");
  return 0;
}

int Mkdir(const Args& args) {
  const TCommandLine line = Expect(args, 2, 2, "sfs mkdir needs a file and a folder");
  const auto sfs = OpenContainer(line, 2);
  if (!sfs->ForceDirectories(line.positional[1]))
    throw std::runtime_error("cannot make folder " + line.positional[1]);
  return 0;
}

int Import(const Args& args) {
  const TCommandLine line =
      Expect(args, 2, 3, "sfs import needs a file, a disk folder and a folder", {"--keep"});
  const auto sfs = OpenContainer(line, 2);
  ReportFiles(*sfs);
  const int handled =
      sfs->AddFiles(std::filesystem::path(line.positional[1]) / "*.*",
                    line.positional.size() == 3 ? line.positional[2] : "", faAnyFile, true,
                    line.flags.count("--keep") ? omKeep : omReplace, false);
  std::printf("%d entries imported\n", handled);
  return 0;
}

// Files with their own password get the given one; a file it does not open is cancelled at
// the second question, so the export stops there with an error instead of asking forever.
void AnswerFilePasswords(TSingleFileSystem& sfs, const std::string& password) {
  if (password.empty()) return;
  sfs.OnPassword = [password, asked = std::string()](const std::string& fileName,
                                                     std::string& answer, bool& cancel) mutable {
    cancel = fileName == asked;
    asked = fileName;
    answer = password;
  };
}

int Export(const Args& args) {
  const TCommandLine line =
      Expect(args, 2, 3, "sfs export needs a file, a disk folder and a folder", {"--keep"});
  const auto sfs = OpenContainer(line, kReadOnly);
  ReportFiles(*sfs);
  AnswerFilePasswords(*sfs, line.filePassword);
  std::string folder = line.positional.size() == 3 ? line.positional[2] : "\\";
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  sfs->ExportFiles(folder + "*.*", line.positional[1], faAnyFile, true,
                   line.flags.count("--keep") ? omKeep : omReplace);
  return 0;
}

// The first three lines of a file, or of stdin for "-" (missing lines are empty).
std::vector<std::string> ReadNewPasswordFile(const std::string& name) {
  std::ifstream file;
  if (name != "-") {
    file.open(name);
    if (!file) throw std::runtime_error("cannot read the password file " + name);
  }
  std::istream& in = name == "-" ? std::cin : file;
  std::vector<std::string> lines(3);
  for (std::string& line : lines)
    if (!std::getline(in, line)) break;
  return lines;
}

int Repair(const Args& args) {
  Args rest;
  std::vector<std::string> newPassword;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--new-password-file") {
      rest.push_back(args[i]);
      continue;
    }
    if (i + 1 >= args.size()) throw UsageError{"--new-password-file needs a file"};
    newPassword = ReadNewPasswordFile(args[++i]);
  }
  const TCommandLine line = Expect(rest, 1, 1, "sfs repair needs a file", {"--drop-damaged"});
  const auto sfs = OpenContainer(line, 2);
  sfs->OnProgress = [](bool&, double percent) {
    std::fprintf(stderr, "\r%3.0f%%", percent);
    if (percent >= 100) std::fprintf(stderr, "\n");
  };
  std::string log;
  const bool dropDamaged = line.flags.count("--drop-damaged") > 0;
  const bool repaired =
      newPassword.empty()
          ? sfs->RepairFile(log, dropDamaged)
          : sfs->RepairFile(log, dropDamaged, true, newPassword[0], newPassword[1], newPassword[2]);
  std::fwrite(log.data(), 1, log.size(), stdout);
  if (!repaired)
    throw std::runtime_error("repair failed (error " + std::to_string(sfs->LastError()) + ")");
  return 0;
}

}  // namespace

int RunSfs(const Args& args) {
  if (args.empty())
    throw UsageError{
        "sfs needs create, header, list, info, ls, put, get, cat, rm, mv, mkdir, import, "
        "export or repair"};
  const Args rest(args.begin() + 1, args.end());
  if (args[0] == "create") return Create(rest);
  if (args[0] == "header") return Header(rest);
  if (args[0] == "list") return List(rest);
  if (args[0] == "info") return Info(rest);
  if (args[0] == "ls") return Ls(rest);
  if (args[0] == "put") return Put(rest);
  if (args[0] == "get") return Get(rest);
  if (args[0] == "cat") return Cat(rest);
  if (args[0] == "rm") return Rm(rest);
  if (args[0] == "mv") return Mv(rest);
  if (args[0] == "mkdir") return Mkdir(rest);
  if (args[0] == "import") return Import(rest);
  if (args[0] == "export") return Export(rest);
  if (args[0] == "repair") return Repair(rest);
  throw UsageError{"unknown sfs command " + args[0]};
}

}  // namespace pbtool
