// "STOR" archives. Changes are written as a new compact archive renamed over the old one.
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "commands.h"
#include "engine/storage/zs_storage.h"
#include "named_failure.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"
#include "platform/safe_file.h"

namespace pbtool {
namespace {

using engine::TzsStorage;

// The storage opens a missing file as an empty archive; here that is a mistyped name.
void OpenExisting(TzsStorage& storage, const std::string& name) {
  // This test must come before Open, which would accept the missing name and leave the command
  // working on an empty archive.
  if (!std::filesystem::exists(name)) throw std::runtime_error("Cannot open file \"" + name + "\"");
  OpenNamed(name, [&] { storage.Open(name); });
}

void List(const TInvocation& call) {
  const Args& args = call.Operands();
  TzsStorage storage;
  OpenExisting(storage, args[0]);
  std::printf("%12s %12s  %s\n", "offset", "size", "name");
  engine::TzsStreamEntry entry;
  // The index runs from 0 until GetStreamEntry returns false, and one entry is refilled for each
  // row.
  for (int i = 0; storage.GetStreamEntry(i, entry); ++i)
    std::printf("%12" PRId64 " %12" PRId64 "  %s\n", entry.Offset, entry.Size, entry.Name.c_str());
  std::printf("%d streams\n", storage.GetStreamCount());
}

void Extract(const TInvocation& call) {
  const Args& args = call.Operands();
  TzsStorage storage;
  OpenExisting(storage, args[0]);
  platform::TMemoryStream data;
  // The stream is read completely into memory first, so an exception here leaves OUT untouched.
  // The string_view below only points into data, which must live until the save returns.
  storage.ReadStream(args[1], data);
  platform::SafeSaveFile(args[2], std::string_view(reinterpret_cast<const char*>(data.Memory()),
                                                   static_cast<size_t>(data.Size())));
}

void Add(const TInvocation& call) {
  const Args& args = call.Operands();
  TzsStorage storage;
  // Opened without OpenExisting on purpose of the verb: a missing archive starts out empty and is
  // created by SaveToFile.
  OpenNamed(args[0], [&] { storage.Open(args[0]); });
  // If FILE cannot be opened, the exception comes before WriteStream and SaveToFile, so the
  // archive stays as it was.
  platform::TFileStream source(args[2], platform::TFileMode::fmOpenRead);
  storage.WriteStream(args[1], source);
  storage.SaveToFile(args[0]);
}

void Delete(const TInvocation& call) {
  const Args& args = call.Operands();
  TzsStorage storage;
  OpenExisting(storage, args[0]);
  // A mistyped stream name ends in an error here, before the archive is rewritten.
  if (!storage.StreamExists(args[1]))
    throw std::runtime_error("Stream \"" + args[1] + "\" not found in the storage");
  storage.DeleteStream(args[1]);
  storage.SaveToFile(args[0]);
}

// Saving is all the work, since SaveToFile writes the compact form. ARCHIVE itself is left alone
// unless OUT names the same file.
void Compact(const TInvocation& call) {
  const Args& args = call.Operands();
  TzsStorage storage;
  OpenExisting(storage, args[0]);
  storage.SaveToFile(args[1]);
}

}  // namespace

// The table is built once and shared by reference; its verbs appear in the help in this order.
const TCommandGroup& StorGroup() {
  static const TCommandGroup group{
      "stor",
      "list, extract, add, delete streams of a STOR archive; compact it",
      false,
      {{"list", "ARCHIVE", "list the streams: offset, size, name", {}, List},
       {"extract", "ARCHIVE NAME OUT", "write one stream into the file OUT", {}, Extract},
       {"add",
        "ARCHIVE NAME FILE",
        "add or replace the stream NAME with FILE's bytes (making ARCHIVE when missing)",
        {},
        Add},
       {"delete", "ARCHIVE NAME", "remove a stream", {}, Delete},
       {"compact", "ARCHIVE OUT", "write the archive in its compact form to OUT", {}, Compact}}};
  return group;
}

}  // namespace pbtool
