// pbtool stor list ARCHIVE                 the streams of a "STOR" archive: offset, size, name
// pbtool stor extract ARCHIVE NAME OUT     one stream into the file OUT
// pbtool stor add ARCHIVE NAME FILE        adds or replaces the stream NAME with FILE's bytes
//                                          (creates ARCHIVE when missing)
// pbtool stor delete ARCHIVE NAME          removes a stream
// pbtool stor compact ARCHIVE OUT          writes the archive in its compact form to OUT
// Changes are written as a new compact archive renamed over the old one.
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "commands.h"
#include "engine/storage/zs_storage.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"
#include "platform/safe_file.h"

namespace pbtool {
namespace {

using engine::TzsStorage;

void NeedArgs(const Args& args, size_t count, const char* usage) {
  if (args.size() != count) throw UsageError{std::string("stor ") + usage};
}

// The storage opens a missing file as an empty archive; here that is a mistyped name.
void OpenExisting(TzsStorage& storage, const std::string& name) {
  if (!std::filesystem::exists(name)) throw std::runtime_error("Cannot open file \"" + name + "\"");
  storage.Open(name);
}

int List(const Args& args) {
  NeedArgs(args, 1, "list needs ARCHIVE");
  TzsStorage storage;
  OpenExisting(storage, args[0]);
  std::printf("%12s %12s  %s\n", "offset", "size", "name");
  engine::TzsStreamEntry entry;
  for (int i = 0; storage.GetStreamEntry(i, entry); ++i)
    std::printf("%12" PRId64 " %12" PRId64 "  %s\n", entry.Offset, entry.Size, entry.Name.c_str());
  std::printf("%d streams\n", storage.GetStreamCount());
  return 0;
}

int Extract(const Args& args) {
  NeedArgs(args, 3, "extract needs ARCHIVE NAME OUT");
  TzsStorage storage;
  OpenExisting(storage, args[0]);
  platform::TMemoryStream data;
  storage.ReadStream(args[1], data);
  platform::SafeSaveFile(args[2], std::string_view(reinterpret_cast<const char*>(data.Memory()),
                                                   static_cast<size_t>(data.Size())));
  return 0;
}

int Add(const Args& args) {
  NeedArgs(args, 3, "add needs ARCHIVE NAME FILE");
  TzsStorage storage;
  storage.Open(args[0]);
  platform::TFileStream source(args[2], platform::TFileMode::fmOpenRead);
  storage.WriteStream(args[1], source);
  storage.SaveToFile(args[0]);
  return 0;
}

int Delete(const Args& args) {
  NeedArgs(args, 2, "delete needs ARCHIVE NAME");
  TzsStorage storage;
  OpenExisting(storage, args[0]);
  if (!storage.StreamExists(args[1]))
    throw std::runtime_error("Stream \"" + args[1] + "\" not found in the storage");
  storage.DeleteStream(args[1]);
  storage.SaveToFile(args[0]);
  return 0;
}

int Compact(const Args& args) {
  NeedArgs(args, 2, "compact needs ARCHIVE OUT");
  TzsStorage storage;
  OpenExisting(storage, args[0]);
  storage.SaveToFile(args[1]);
  return 0;
}

}  // namespace

int RunStor(const Args& args) {
  if (args.empty()) throw UsageError{"stor needs list, extract, add, delete or compact"};
  const Args rest(args.begin() + 1, args.end());
  if (args[0] == "list") return List(rest);
  if (args[0] == "extract") return Extract(rest);
  if (args[0] == "add") return Add(rest);
  if (args[0] == "delete") return Delete(rest);
  if (args[0] == "compact") return Compact(rest);
  throw UsageError{"unknown stor command " + args[0]};
}

}  // namespace pbtool
