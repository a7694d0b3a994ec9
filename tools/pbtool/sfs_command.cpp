// pbtool sfs create FILE [--page-size N] [--extent-size N] [--part-size N]
//                                   an empty single-file container (no password)
// pbtool sfs header FILE            its part chain, header fields and free-space maps
// pbtool sfs list FILE [FOLDER]     its directory below FOLDER (default the root), recursively
#include <cinttypes>
#include <cstdio>
#include <string>

#include "commands.h"
#include "packages/container/dir_manager.h"
#include "packages/container/free_space_manager.h"
#include "packages/container/page_file_manager.h"
#include "packages/container/sfs_codes.h"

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

int Create(const Args& args) {
  if (args.empty()) throw UsageError{"sfs create needs a file"};
  int64_t pageSize = 4096, extentSize = 8, partSize = -1;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--page-size")
      pageSize = NumberOption(args, i);
    else if (args[i] == "--extent-size")
      extentSize = NumberOption(args, i);
    else if (args[i] == "--part-size")
      partSize = NumberOption(args, i);
    else
      throw UsageError{"unknown option " + args[i]};
  }
  if (pageSize > INT32_MAX || extentSize > INT32_MAX) throw UsageError{"size out of range"};
  TPageFileManager pages(args[0], kModeCreate, "", "", "", false, static_cast<int32_t>(pageSize),
                         static_cast<int32_t>(extentSize), partSize);
  std::printf("created %s (part size %" PRId64 ")\n", args[0].c_str(), pages.File().PartSize());
  return 0;
}

void PrintRow(const char* name, int64_t value) {
  std::printf("  %-22s %" PRId64 "\n", name, value);
}

int Header(const Args& args) {
  if (args.size() != 1) throw UsageError{"sfs header needs one file"};
  TPageFileManager pages(args[0], kReadOnly, "", "", "", false, 4096, 8, -1);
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
  if (args.empty() || args.size() > 2) throw UsageError{"sfs list needs a file and a folder"};
  TPageFileManager pages(args[0], kReadOnly, "", "", "", false, 4096, 8, -1);
  TFreeSpaceManager space(pages);
  TDIRManager dirs(pages, space);
  const std::string folder = args.size() == 2 ? args[1] : "\\";
  if (!dirs.ChDir(folder)) throw std::runtime_error("no folder " + folder + " in " + args[0]);
  ListFolder(dirs, dirs.GetCurrentDir());
  return 0;
}

}  // namespace

int RunSfs(const Args& args) {
  if (args.empty()) throw UsageError{"sfs needs create, header or list"};
  const Args rest(args.begin() + 1, args.end());
  if (args[0] == "create") return Create(rest);
  if (args[0] == "header") return Header(rest);
  if (args[0] == "list") return List(rest);
  throw UsageError{"unknown sfs command " + args[0]};
}

}  // namespace pbtool
