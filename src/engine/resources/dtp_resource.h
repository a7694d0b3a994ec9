#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/storage/map_stream.h"

namespace engine {

class TzsStorage;

// The fixed failures of resources ("Access count mismatch", ...).
class EResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a resource's encoded data lives; the values are stored.
enum class TdtpResourceStorage : uint8_t {
  rsNone = 0,
  rsExternal = 1,
  rsArchive = 2,
  rsEmbedded = 3
};

// "None", "External", "Archive", "Embedded".
const char* ResourceStorageName(TdtpResourceStorage storage);

// What a resource needs of the document that owns it.
class IResourceOwner {
 public:
  virtual ~IResourceOwner() = default;
  // The archive of the document's streams; nullptr when there is none.
  virtual TzsStorage* Storage() const = 0;
  // External files under this folder may be written; empty when the document has none.
  virtual std::filesystem::path WorkingFolder() const = 0;
};

// The decoded form of a resource's data.
class TResourceObject {
 public:
  virtual ~TResourceObject() = default;
};

template <class T>
class TResourceObjectOf : public TResourceObject {
 public:
  T Value;
};

// A piece of data a document keeps once (a picture): its encoded bytes (DataStream) and, on
// demand, its decoded object. Load state 0: nothing in memory, 1: encoded bytes, 2: decoded
// object. ObjectNewer and Modified say which side is the authority and what still has to be
// written. Every resource is listed in the process cache (dtp_resource_thread.h), whose lock
// guards all resources: BeginAccess / EndAccess take and release it.
class TdtpResource {
 public:
  static constexpr const char* kClassName = "TdtpResource";
  using TObjectEvent =
      std::function<void(TdtpResource& sender, std::unique_ptr<TResourceObject>& object)>;
  using TNotifyEvent = std::function<void(TdtpResource& sender)>;

  TdtpResource();
  virtual ~TdtpResource();
  TdtpResource(const TdtpResource&) = delete;
  TdtpResource& operator=(const TdtpResource&) = delete;

  virtual const char* ClassName() const { return kClassName; }

  // Encodes DecodedObject into DataStream / decodes DataStream into a new DecodedObject; the
  // base raises.
  virtual void StoreObject();
  virtual void LoadObject();
  // Copies the whole file FileName into the emptied DataStream.
  virtual void LoadStreamFromFile();
  // Memory held by the decoded object.
  virtual int64_t GetObjectSize();
  // Adds ArchiveName in Archive mode.
  virtual void GetArchiveNames(std::vector<std::string>& names) const;
  // Empties the data and names, frees the object; the storage mode stays.
  virtual void Clear();
  // Unless in use: External and Archive data go to load state 0, None and Embedded to 1.
  virtual void ReleaseMemory();
  virtual void LoadFromXml(pugi::xml_node node);
  virtual void SaveToXml(pugi::xml_node node);
  // A copy through XML that never shares an archive stream with the source.
  virtual void Assign(TdtpResource& source);

  void BeginAccess();
  void EndAccess();

  // The decoded object, loaded and decoded on demand; nullptr without data.
  TResourceObject* GetObject();
  void SetObject(std::unique_ptr<TResourceObject> object);
  bool IsEmpty();
  bool ExistsInArchive();
  // Raises "File does not exist: %s" for a missing file, before anything is cleared.
  void LoadFromFile(const std::filesystem::path& fileName);
  // count bytes from the source's position, or the whole source for 0; nothing for nullptr.
  void LoadFromStream(platform::TStream* stream, const std::string& extension, int64_t count);
  TdtpResourceStorage Storage() const { return FStorage; }
  void SetStorage(TdtpResourceStorage storage);
  TzsStorage* GetStorage() const;
  // The lower-cased extension of FileName with its dot.
  std::string GetExtension() const;
  void SetFileExtension(const std::string& extension);
  void DoChange();
  void DoChanged();
  int64_t MemorySize();
  int GetLoadState();
  void SetLoadState(int state);
  void Flush();

  int32_t AccessCount() const { return FAccessCount; }
  bool OverwriteFile() const { return FOverwriteFile; }
  void SetOverwriteFile(bool value) { FOverwriteFile = value; }
  const std::string& ArchiveName() const { return FArchiveName; }
  void SetArchiveName(const std::string& name) { FArchiveName = name; }
  const std::string& FileName() const { return FFileName; }
  // A name the program sets itself: it may be written to (SaveStreamToFile).
  void SetFileName(const std::string& name);
  bool ObjectNewer() const { return FObjectNewer; }
  TMapStream& DataStream() { return FDataStream; }
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }
  IResourceOwner* Owner() const { return FOwner; }
  void SetOwner(IResourceOwner* owner) { FOwner = owner; }
  bool StreamLoaded() const { return FStreamLoaded; }
  TResourceObject* DecodedObject() const { return FDecodedObject.get(); }

  TObjectEvent OnLoadObject;
  TObjectEvent OnStoreObject;
  TNotifyEvent OnChange;
  TNotifyEvent OnChanged;

 protected:
  // Holds the resource lock for a scope.
  class TAccess {
   public:
    explicit TAccess(TdtpResource& resource) : FResource(resource) { FResource.BeginAccess(); }
    ~TAccess() { FResource.EndAccess(); }
    TAccess(const TAccess&) = delete;
    TAccess& operator=(const TAccess&) = delete;

   private:
    TdtpResource& FResource;
  };

  void TouchCache();
  void EnsureStream();
  void DecodeObject();
  void StoreObjectIfNewer();
  void ReleaseObject();
  void ReleaseStream();
  void ClearStream();
  void ReplaceObject(std::unique_ptr<TResourceObject> object) {
    FDecodedObject = std::move(object);
  }
  void SetObjectNewer(bool value);
  // Counts the changes of the decoded object (each time it becomes newer than the data).
  uint64_t ObjectVersion() const { return FObjectVersion; }
  // DoChanged's event alone.
  void NotifyChanged();
  // Takes the encoding of the current object made from a copy outside the lock, as
  // StoreObjectIfNewer would have made it.
  void TakeStoredStream(platform::TStream& encoded);

  void LoadStreamFromFileName();
  void LoadStreamFromArchive();
  void LoadStreamFromXml(pugi::xml_node node);
  void SaveStreamToFile();
  void SaveStreamToArchive();
  void SaveStreamToXml(pugi::xml_node node);

 private:
  bool MayWriteFile(const std::filesystem::path& path) const;

  int32_t FAccessCount = 0;
  bool FOverwriteFile = false;
  std::string FArchiveName;
  std::string FFileName;
  bool FObjectNewer = false;
  uint64_t FObjectVersion = 0;
  TMapStream FDataStream;
  bool FModified = false;
  TdtpResourceStorage FStorage = TdtpResourceStorage::rsEmbedded;
  IResourceOwner* FOwner = nullptr;
  bool FStreamLoaded = false;
  std::unique_ptr<TResourceObject> FDecodedObject;
};

}  // namespace engine
