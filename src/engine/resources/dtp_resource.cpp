/*
 * Keeps one piece of document data as encoded bytes, a decoded object or both, and moves it
 * between memory and its place: a file, the document's archive or the XML. Reading runs from
 * GetObject through SetLoadState and EnsureStream to DecodeObject; changes go back through
 * StoreObjectIfNewer and then Flush. FObjectNewer marks an object not yet encoded and FModified
 * marks bytes not yet written, so encoding has to come before writing. Many methods open a TAccess
 * scope and call others that do the same, so one thread must be able to take the resource lock
 * repeatedly.
 */
#include "engine/resources/dtp_resource.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

#include "engine/raster/raster_registry.h"
#include "engine/resources/dtp_resource_thread.h"
#include "engine/storage/xml_values.h"
#include "engine/storage/zs_storage.h"
#include "platform/base64.h"
#include "platform/bin_hex.h"
#include "platform/contained_path.h"
#include "platform/file_stream.h"
#include "platform/safe_file.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The order must match the values of TdtpResourceStorage: ResourceStorageName indexes by the
// value, and LoadFromXml turns the index back into it.
constexpr const char* kStorageNames[] = {"None", "External", "Archive", "Embedded"};

// Gives differently spelled names one form, so that they compare equal in ProgramFileNames:
// "a/../b.png" and "b.png" both become the current folder plus "b.png". Only the text is
// normalized; symbolic links are not resolved.
fs::path NormalPath(const std::string& name) {
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(name), error);
  return (error ? fs::path(name) : absolute).lexically_normal();
}

// File names the program set itself in this run (not read from a document or the clipboard):
// External data may be written to them. Guarded by the resource lock.
std::set<fs::path>& ProgramFileNames() {
  static std::set<fs::path> names;
  return names;
}

bool IsProgramFileName(const std::string& name) {
  return !name.empty() && ProgramFileNames().count(NormalPath(name)) > 0;
}

// A name that starts with a dot is a bare extension, as SetFileExtension leaves it in a resource
// without a file, so it is not entered.
void AddProgramFileName(const std::string& name) {
  if (!name.empty() && name.front() != '.') ProgramFileNames().insert(NormalPath(name));
}

bool IsUnder(const fs::path& folder, const fs::path& path) {
  if (folder.empty()) return false;
  // For the folder "/doc", "/doc/img/a.png" gives "img/a.png" and goes on to ContainedPath, while
  // "/other/a.png" gives "../other/a.png" and is refused by its first part.
  const fs::path relative = path.lexically_relative(NormalPath(folder.string()));
  if (relative.empty() || *relative.begin() == "..") return false;
  try {
    platform::ContainedPath(folder, relative.generic_string());
    return true;
  } catch (const platform::EUnsafePath&) {
    return false;
  }
}

// A missing file, an empty name and a failed query all give 0, which LoadStreamFromFileName treats
// as nothing to load.
int64_t FileSize(const std::string& name) {
  std::error_code error;
  if (name.empty() || !fs::exists(fs::path(name), error)) return 0;
  const auto size = fs::file_size(fs::path(name), error);
  return error ? 0 : static_cast<int64_t>(size);
}

std::string StreamBytes(platform::TStream& stream) {
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

// Holds the process-wide resource lock for a scope.
class TResourceLock {
 public:
  TResourceLock() { LockResources(); }
  ~TResourceLock() { UnlockResources(); }
  TResourceLock(const TResourceLock&) = delete;
  TResourceLock& operator=(const TResourceLock&) = delete;
};

}  // namespace

const char* ResourceStorageName(TdtpResourceStorage storage) {
  // The mask keeps the index inside the four names whatever value was cast to the enum.
  return kStorageNames[static_cast<int>(storage) & 3];
}

TdtpResource::TdtpResource() { ResourceCache().AddResource(this); }

TdtpResource::~TdtpResource() { ResourceCache().RemoveResource(this); }

void TdtpResource::StoreObject() { throw EResourceError("No method for object storing defined"); }

void TdtpResource::LoadObject() { throw EResourceError("No method for object loading defined"); }

void TdtpResource::LoadStreamFromFile() {
  ClearStream();
  platform::TFileStream file(fs::path(FFileName), platform::TFileMode::fmOpenRead);
  FDataStream.CopyFrom(file, 0);
  FDataStream.SetPosition(0);
}

// The base class cannot measure an unknown object, so it counts the size of the encoded bytes
// instead.
int64_t TdtpResource::GetObjectSize() { return FDecodedObject ? FDataStream.Size() : 0; }

void TdtpResource::GetArchiveNames(std::vector<std::string>& names) const {
  if (FStorage == TdtpResourceStorage::rsArchive && !FArchiveName.empty())
    names.push_back(FArchiveName);
}

void TdtpResource::Clear() {
  TAccess access(*this);
  ClearStream();
  FArchiveName.clear();
  FFileName.clear();
  FObjectNewer = false;
  FModified = false;
  FStreamLoaded = false;
  // The flags are already reset here, so the Flush inside DoChanged has nothing to write unless an
  // OnChanged handler supplies new data. Without a decoded object no event is raised.
  if (FDecodedObject) {
    FDecodedObject.reset();
    DoChanged();
  }
}

void TdtpResource::ReleaseMemory() {
  TResourceLock lock;
  // Other threads are shut out by the lock, so a positive count means that this thread is inside
  // an access further up the call chain and may still use the object.
  if (FAccessCount > 0) return;
  switch (FStorage) {
    case TdtpResourceStorage::rsExternal:
    case TdtpResourceStorage::rsArchive:
      SetLoadState(0);
      break;
    case TdtpResourceStorage::rsNone:
    case TdtpResourceStorage::rsEmbedded:
      // The bytes of these modes cannot be read again from a file or archive, so only the decoded
      // object is given up.
      if (GetLoadState() == 2) SetLoadState(1);
      break;
  }
}

void TdtpResource::BeginAccess() {
  LockResources();
  // Counted after the lock is taken, because the lock is what guards the counter; EndAccess counts
  // down before it unlocks for the same reason.
  ++FAccessCount;
}

void TdtpResource::EndAccess() {
  if (!HoldsResourceLock() || FAccessCount <= 0) throw EResourceError("Access count mismatch");
  --FAccessCount;
  UnlockResources();
}

void TdtpResource::TouchCache() { ResourceCache().TouchResource(this); }

TResourceObject* TdtpResource::GetObject() {
  TAccess access(*this);
  TouchCache();
  SetLoadState(2);
  return FDecodedObject.get();
}

void TdtpResource::SetObject(std::unique_ptr<TResourceObject> object) {
  TAccess access(*this);
  if (object.get() == FDecodedObject.get()) {
    // Both pointers name the same object, so letting the parameter destroy it would leave
    // FDecodedObject dangling.
    object.release();  // already owned
    return;
  }
  FDecodedObject = std::move(object);
  // This holds for a null object too: StoreObjectIfNewer then empties the stream, and in Archive
  // mode the stored stream is deleted.
  SetObjectNewer(true);
  TouchCache();
  DoChanged();
}

bool TdtpResource::IsEmpty() {
  TAccess access(*this);
  // Data in memory answers at once; otherwise the place is only checked for existence and nothing
  // is loaded.
  if (GetLoadState() > 0) return false;
  std::error_code error;
  switch (FStorage) {
    case TdtpResourceStorage::rsExternal:
      return FFileName.empty() || !fs::exists(fs::path(FFileName), error);
    case TdtpResourceStorage::rsArchive:
      return !ExistsInArchive();
    default:
      return true;
  }
}

bool TdtpResource::ExistsInArchive() {
  TzsStorage* storage = GetStorage();
  return !FArchiveName.empty() && storage && storage->StreamExists(FArchiveName);
}

TzsStorage* TdtpResource::GetStorage() const { return FOwner ? FOwner->Storage() : nullptr; }

void TdtpResource::LoadFromFile(const fs::path& fileName) {
  TAccess access(*this);
  std::error_code error;
  if (!fs::is_regular_file(fileName, error)) {
    throw EResourceError("File does not exist: " + fileName.string());
  }
  Clear();
  FFileName = NormalPath(fileName.string()).string();
  AddProgramFileName(FFileName);
  LoadStreamFromFileName();
  if (FDataStream.Size() > 0) {
    FModified = true;
    if (FStorage == TdtpResourceStorage::rsArchive) SaveStreamToArchive();
  }
  DoChange();
  DoChanged();
}

void TdtpResource::LoadFromStream(platform::TStream* stream, const std::string& extension,
                                  int64_t count) {
  TAccess access(*this);
  Clear();
  SetFileExtension(extension);
  // By now the old data is gone and only the extension is set; DoChange is not called.
  if (!stream) return;
  if (count == 0) stream->SetPosition(0);
  FDataStream.CopyFrom(*stream, count);
  FDataStream.SetPosition(0);
  FModified = true;
  if (FStorage == TdtpResourceStorage::rsArchive && FDataStream.Size() > 0) SaveStreamToArchive();
  DoChange();
  DoChanged();
}

void TdtpResource::SetStorage(TdtpResourceStorage storage) {
  TAccess access(*this);
  if (storage == FStorage) return;
  // Has to run before FStorage changes, since it reads from the place the old mode names.
  // FModified then makes Flush write the bytes to the new place.
  EnsureStream();
  FStorage = storage;
  FModified = true;
  // A four-character name such as ".hck" is only an extension and is not taken;
  // SaveStreamToArchive then asks the storage for a unique name.
  if (FArchiveName.empty() && FFileName.size() > 4) FArchiveName = FFileName;
  Flush();
}

std::string TdtpResource::GetExtension() const {
  std::string extension = RasterFileExtension(FFileName);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

void TdtpResource::SetFileExtension(const std::string& extension) {
  if (FFileName.empty()) {
    FFileName = extension;
    return;
  }
  // Asked before the name changes, so that a name the program set keeps its write permission under
  // the new extension. "/d/photo.tif" with ".hck" keeps its first 12 - 4 = 8 characters and
  // becomes "/d/photo.hck".
  const bool programName = IsProgramFileName(FFileName);
  const std::string current = RasterFileExtension(FFileName);
  FFileName = FFileName.substr(0, FFileName.size() - current.size()) + extension;
  if (programName) AddProgramFileName(FFileName);
}

void TdtpResource::SetFileName(const std::string& name) {
  TAccess access(*this);
  FFileName = name;
  AddProgramFileName(name);
}

void TdtpResource::DoChange() {
  if (OnChange) OnChange(*this);
}

void TdtpResource::DoChanged() {
  // Handlers run before the data is encoded and written, so what they change is still part of this
  // Flush.
  NotifyChanged();
  Flush();
}

void TdtpResource::NotifyChanged() {
  if (OnChanged) OnChanged(*this);
}

void TdtpResource::SetObjectNewer(bool value) {
  FObjectNewer = value;
  // Lets work done outside the lock notice a later change: if a copy was taken at version 7 and an
  // edit makes it 8, the encoding of the copy is out of date.
  if (value) ++FObjectVersion;
}

void TdtpResource::TakeStoredStream(platform::TStream& encoded) {
  ClearStream();
  encoded.SetPosition(0);
  FDataStream.CopyFrom(encoded, 0);
  FModified = true;
  FObjectNewer = false;
}

int64_t TdtpResource::MemorySize() {
  TAccess access(*this);
  return FDataStream.Size() + GetObjectSize();
}

int TdtpResource::GetLoadState() {
  if (FDecodedObject || FObjectNewer) return 2;
  // Modified but empty data counts as state 1, so that a deletion still to be written is not
  // undone by loading the old bytes again.
  if (FDataStream.Size() > 0 || FModified) return 1;
  return 0;
}

void TdtpResource::SetLoadState(int state) {
  const int current = GetLoadState();
  if (state == current) return;
  if (state == 0) {
    if (current == 2) ReleaseObject();
    // The state is asked again because ReleaseObject may have encoded the object into the stream.
    // Bytes that Flush cannot write stay, and the state remains 1.
    if (GetLoadState() == 1) ReleaseStream();
  } else if (state == 1) {
    if (current == 0) EnsureStream();
    if (current == 2) ReleaseObject();
  } else if (state == 2) {
    if (current == 0) EnsureStream();
    // When EnsureStream found no bytes the state is still 0, and there is nothing to decode.
    if (GetLoadState() == 1) DecodeObject();
  }
}

void TdtpResource::Flush() {
  TAccess access(*this);
  // Comes first because encoding sets FModified, which the next line tests. In None and Embedded
  // mode nothing is written here and the flag stays set.
  StoreObjectIfNewer();
  if (!FModified) return;
  if (FStorage == TdtpResourceStorage::rsExternal) SaveStreamToFile();
  if (FStorage == TdtpResourceStorage::rsArchive) SaveStreamToArchive();
}

void TdtpResource::EnsureStream() {
  // A newer object is the authority, so the bytes are made from it and not loaded from the place.
  if (FObjectNewer) {
    StoreObjectIfNewer();
    return;
  }
  // Loading over modified bytes would lose them, and FStreamLoaded saves reading the place again
  // until ReleaseStream or Clear resets it.
  if (FModified || FStreamLoaded) return;
  if (FStorage == TdtpResourceStorage::rsExternal) LoadStreamFromFileName();
  if (FStorage == TdtpResourceStorage::rsArchive) LoadStreamFromArchive();
}

void TdtpResource::DecodeObject() {
  if (FObjectNewer) return;
  FDecodedObject.reset();
  EnsureStream();
  if (FDataStream.Size() == 0) return;
  FDataStream.SetPosition(0);
  if (OnLoadObject) {
    OnLoadObject(*this, FDecodedObject);
  } else {
    LoadObject();
  }
  FObjectNewer = false;
}

void TdtpResource::StoreObjectIfNewer() {
  if (!FObjectNewer) return;
  ClearStream();
  if (FDecodedObject) {
    if (OnStoreObject) {
      OnStoreObject(*this, FDecodedObject);
    } else {
      StoreObject();
    }
  }
  // Reached only when the encoder did not throw. After a failure the object stays the newer side
  // and is encoded again at the next attempt.
  FModified = true;
  FObjectNewer = false;
}

void TdtpResource::ReleaseObject() {
  // Without this step a change not yet encoded would be lost with the object.
  StoreObjectIfNewer();
  FDecodedObject.reset();
}

void TdtpResource::ReleaseStream() {
  Flush();
  // Flush could not place the bytes, for example in None mode or without a storage, so memory may
  // hold the only copy.
  if (FModified) return;
  ClearStream();
  FStreamLoaded = false;
}

void TdtpResource::ClearStream() { FDataStream.SetSize(0); }

void TdtpResource::LoadStreamFromFileName() {
  ClearStream();
  FModified = false;
  // FStreamLoaded is not set here, so a file that appears later is still found by the next
  // EnsureStream.
  if (FileSize(FFileName) <= 0) return;
  LoadStreamFromFile();
  FStreamLoaded = true;
  // The bytes came from a file and are not in the archive yet, so they take the file's name and
  // count as modified. In External mode the file itself is the place, and nothing is left to
  // write.
  if (FStorage == TdtpResourceStorage::rsArchive) {
    FArchiveName = FFileName;
    FModified = true;
  } else if (FStorage != TdtpResourceStorage::rsExternal) {
    FModified = true;
  }
}

// A stream that cannot be read keeps its name, so that the next save does not drop it; only a
// missing or empty stream clears the name.
void TdtpResource::LoadStreamFromArchive() {
  ClearStream();
  FModified = false;
  TzsStorage* storage = GetStorage();
  if (FArchiveName.empty() || !storage) return;
  // Set before the read, so that a missing or unreadable stream is not tried again on each access.
  // Without a name or storage it is not set here, and a later owner's archive is still tried.
  FStreamLoaded = true;
  if (!storage->StreamExists(FArchiveName)) {
    FArchiveName.clear();
    return;
  }
  try {
    storage->ReadStream(FArchiveName, FDataStream);
  } catch (const std::exception&) {
    ClearStream();
    return;
  }
  FDataStream.SetPosition(0);
  if (FDataStream.Size() == 0) FArchiveName.clear();
}

// "Size" names the byte count but never more than "Buffer" holds.
void TdtpResource::LoadStreamFromXml(pugi::xml_node node) {
  ClearStream();
  FModified = false;
  const pugi::xml_node data = FindNode(node, "Data");
  const int32_t size = ReadInteger(data, "Size", 0);
  if (size == 0) return;
  const std::string filter = ReadString(data, "Filter", "");
  if (filter != "Base64" && filter != "BinHex") throw EResourceError("Unsupported binary encoding");
  const pugi::xml_node buffer = FindNode(data, "Buffer");
  // A negative size is turned away before the cast below, where it would become a huge limit.
  if (!buffer || size < 0) return;
  const std::string_view text = buffer.text().get();
  const std::string bytes =
      filter == "Base64" ? platform::Base64Decode(text) : platform::BinHexDecode(text);
  FDataStream.WriteBuffer(bytes.data(), std::min(bytes.size(), static_cast<size_t>(size)));
  FDataStream.SetPosition(0);
}

// External data goes only to a file the program named itself or one under the document's
// working folder: a name read from a document or the clipboard must not overwrite other files.
bool TdtpResource::MayWriteFile(const fs::path& path) const {
  // Expects a path already passed through NormalPath, the form in which the names were entered.
  if (ProgramFileNames().count(path)) return true;
  return FOwner && IsUnder(FOwner->WorkingFolder(), path);
}

void TdtpResource::SaveStreamToFile() {
  if (!FModified || FFileName.empty() || FFileName.front() == '.') return;
  const fs::path path = NormalPath(FFileName);
  std::error_code error;
  // This return and its neighbours leave FModified set, so ReleaseStream keeps the unwritten bytes
  // in memory.
  if (fs::exists(path, error) && !FOverwriteFile) return;
  if (!MayWriteFile(path)) return;
  if (FDataStream.Size() > 0) platform::SafeSaveFile(path, StreamBytes(FDataStream));
  FModified = false;
}

void TdtpResource::SaveStreamToArchive() {
  TzsStorage* storage = GetStorage();
  // Without a storage the bytes stay modified and are written by a Flush after an owner with an
  // archive is set.
  if (!FModified || !storage) return;
  if (FDataStream.Size() > 0) {
    if (FArchiveName.empty()) FArchiveName = storage->GetUniqueStreamName(GetExtension());
    FDataStream.SetPosition(0);
    storage->WriteStream(FArchiveName, FDataStream);
  } else {
    // Empty data means that the resource was emptied, so its stream is removed and its name
    // becomes free.
    if (!FArchiveName.empty()) storage->DeleteStream(FArchiveName);
    FArchiveName.clear();
  }
  FModified = false;
}

void TdtpResource::SaveStreamToXml(pugi::xml_node node) {
  FModified = false;
  if (FDataStream.Size() == 0) return;
  pugi::xml_node data = AddNode(node, "Data");
  AddNode(data, "Size").text().set(std::to_string(FDataStream.Size()).c_str());
  AddNode(data, "Filter").text().set("Base64");
  AddNode(data, "Buffer").text().set(platform::Base64Encode(StreamBytes(FDataStream)).c_str());
}

void TdtpResource::SaveToXml(pugi::xml_node node) {
  TAccess access(*this);
  WriteString(node, "ClassName", ClassName());
  StoreObjectIfNewer();
  if (FStorage == TdtpResourceStorage::rsExternal) SaveStreamToFile();
  if (FStorage == TdtpResourceStorage::rsArchive) SaveStreamToArchive();
  if (FStorage == TdtpResourceStorage::rsEmbedded) SaveStreamToXml(node);
  // Written after the saving steps because they can change both names: the archive may assign or
  // clear one, and an encoder may switch the file's extension.
  WriteString(node, "ArchiveName", FArchiveName);
  WriteString(node, "FileName", FFileName);
  WriteString(node, "Storage", ResourceStorageName(FStorage));
}

void TdtpResource::LoadFromXml(pugi::xml_node node) {
  TAccess access(*this);
  Clear();
  FArchiveName = ReadString(node, "ArchiveName", "");
  FFileName = ReadString(node, "FileName", "");
  const std::string storage = ReadString(node, "Storage", "");
  // The position of the matching name is the mode, so "Archive" at index 2 gives rsArchive. An
  // unknown or absent name keeps the mode the resource had, since Clear does not reset it.
  for (int mode = 0; mode < 4; ++mode) {
    if (storage == kStorageNames[mode]) FStorage = static_cast<TdtpResourceStorage>(mode);
  }
  switch (FStorage) {
    case TdtpResourceStorage::rsExternal:
      LoadStreamFromFileName();
      break;
    case TdtpResourceStorage::rsArchive:
      LoadStreamFromArchive();
      break;
    case TdtpResourceStorage::rsEmbedded:
      LoadStreamFromXml(node);
      break;
    case TdtpResourceStorage::rsNone:
      break;
  }
}

// A copy that needs bytes it cannot read from its own place (another owner's archive or
// file, or a None resource, which keeps its bytes nowhere else) takes the source's stream.
void TdtpResource::Assign(TdtpResource& source) {
  // Loading from its own XML would begin with Clear and could destroy the only bytes.
  if (&source == this) return;
  TAccess access(*this);
  TAccess sourceAccess(source);
  pugi::xml_document document;
  pugi::xml_node node = document.append_child("Resource");
  source.SaveToXml(node);
  LoadFromXml(node);
  // Cleared only after LoadFromXml has used it to read the source's stream. In Archive mode the
  // next Flush then stores the copy's bytes under a unique name of their own.
  FArchiveName.clear();
  const bool placed =
      FStorage == TdtpResourceStorage::rsExternal || FStorage == TdtpResourceStorage::rsArchive;
  if ((placed && source.FOwner != FOwner) || FStorage == TdtpResourceStorage::rsNone) {
    ClearStream();
    // The source may have released its bytes, so they are loaded again or encoded before the copy.
    source.EnsureStream();
    source.FDataStream.SetPosition(0);
    FDataStream.CopyFrom(source.FDataStream, 0);
    FDataStream.SetPosition(0);
    FModified = true;
  } else if (FStorage == TdtpResourceStorage::rsArchive) {
    FModified = true;
  }
}

}  // namespace engine
