/*
 * Exercises the base resource through a small subclass whose decoded object is a string, so that
 * encoded bytes and object are easy to compare. Setting a text encodes it into the data stream,
 * and asking for the text decodes it on demand. The load state tells how much is in memory: 0 for
 * nothing, 1 for the bytes, 2 for bytes and object. Around that, the tests move data between the
 * none, embedded, external and archive modes, and check the modified flag, the names and what a
 * release can bring back.
 */
#include "engine/resources/dtp_resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../resource_test_support.h"
#include "engine/resources/dtp_resource_thread.h"
#include "engine/resources/resource_class_registry.h"
#include "engine/storage/xml_values.h"
#include "engine/storage/zs_storage.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::EResourceError;
using engine::TdtpResource;
using engine::TdtpResourceStorage;
using resourcetest::StreamText;
using resourcetest::TOwner;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;
using TText = engine::TResourceObjectOf<std::string>;

// Decodes its bytes into a string object and encodes them back.
class TTextResource : public TdtpResource {
 public:
  using TdtpResource::LoadStreamFromFileName;

  // Decoding installs the text with ReplaceObject, whereas SetText goes through SetObject, which
  // counts as a change and writes the bytes again.
  void LoadObject() override {
    auto text = std::make_unique<TText>();
    text->Value = StreamText(*this);
    ReplaceObject(std::move(text));
  }
  // Writes at the stream's current position and neither rewinds nor truncates, so it relies on
  // being called with a stream ready to take the new bytes.
  void StoreObject() override {
    const std::string& text = Text();
    DataStream().WriteBuffer(text.data(), text.size());
  }
  // Decodes first if necessary. The cast is unchecked and the pointer is used without a test, so
  // call it only when there is an object or bytes to make one from. The reference lasts no longer
  // than the decoded object, so do not hold it across a release.
  const std::string& Text() { return static_cast<TText*>(GetObject())->Value; }
  void SetText(const std::string& value) {
    auto text = std::make_unique<TText>();
    text->Value = value;
    SetObject(std::move(text));
  }
};

// The caller supplies the document, so the written node can still be examined after the text has
// been returned.
std::string XmlOf(TdtpResource& resource, pugi::xml_document& document) {
  pugi::xml_node node = document.append_child("Image");
  resource.SaveToXml(node);
  return engine::SaveXmlToString(document);
}

// The returned node is only a handle into the document, which must therefore outlive it.
pugi::xml_node ParseNode(pugi::xml_document& document, const std::string& xml) {
  engine::LoadXmlFromString(document, xml);
  return document.first_child();
}

// A call that throws nothing is recorded as a failure as well. Exceptions other than
// EResourceError are not caught here and end the test.
void ExpectMessage(const std::function<void()>& call, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "no exception, expected " << message;
  } catch (const EResourceError& e) {
    EXPECT_EQ(e.what(), message);
  }
}

// Resources created in a test body are destroyed before these members, so the owner pointer they
// hold stays valid for their whole life.
class ResourceTest : public testing::Test {
 protected:
  testsupport::TempDir dir;
  TOwner owner;
};

TEST_F(ResourceTest, StartsEmbeddedAndEmptyAndTheBaseCannotCode) {
  TdtpResource resource;
  EXPECT_EQ(resource.Storage(), TdtpResourceStorage::rsEmbedded);
  EXPECT_EQ(resource.GetLoadState(), 0);
  EXPECT_TRUE(resource.IsEmpty());
  EXPECT_EQ(resource.GetObject(), nullptr);
  ExpectMessage([&] { resource.StoreObject(); }, "No method for object storing defined");
  ExpectMessage([&] { resource.LoadObject(); }, "No method for object loading defined");
  EXPECT_EQ(resource.AccessCount(), 0);
}

// Accesses nest: two begins need two ends before the resource lock is free. One end too many is
// refused, both on a fresh resource and after a balanced pair.
TEST_F(ResourceTest, EndAccessWithoutBeginIsRefusedAndUnlocksNothing) {
  TdtpResource resource;
  ExpectMessage([&] { resource.EndAccess(); }, "Access count mismatch");
  resource.BeginAccess();
  resource.BeginAccess();
  EXPECT_EQ(resource.AccessCount(), 2);
  resource.EndAccess();
  resource.EndAccess();
  EXPECT_FALSE(engine::HoldsResourceLock());
  ExpectMessage([&] { resource.EndAccess(); }, "Access count mismatch");
}

TEST_F(ResourceTest, EmbeddedDataGoesThroughXml) {
  TTextResource resource;
  resource.SetText("picture bytes");
  pugi::xml_document document;
  const std::string xml = XmlOf(resource, document);
  const pugi::xml_node node = document.child("Image");
  // The subclass does not override ClassName, so the base name is what gets written.
  EXPECT_EQ(engine::ReadString(node, "ClassName", ""), "TdtpResource");
  EXPECT_EQ(engine::ReadString(node, "Storage", ""), "Embedded");
  const pugi::xml_node data = engine::FindNode(node, "Data");
  // "picture bytes" is 13 characters long; Size counts the raw bytes, not the longer Base64 text.
  EXPECT_EQ(engine::ReadString(data, "Size", ""), "13");
  EXPECT_EQ(engine::ReadString(data, "Filter", ""), "Base64");
  EXPECT_FALSE(resource.Modified());

  TTextResource copy;
  copy.LoadFromXml(node);
  // State 1 means that the bytes were read from the XML but nothing has been decoded yet; Text
  // does that.
  EXPECT_EQ(copy.GetLoadState(), 1);
  EXPECT_EQ(copy.Text(), "picture bytes");
}

// Size can shorten the result but never extend it. QUJD decodes to "ABC": size 2 cuts it to "AB",
// size 1000000 still gives three bytes, and a negative size or a missing buffer gives none. White
// space between BinHex digits is skipped.
TEST_F(ResourceTest, EmbeddedDataIsReadWithinTheBufferItHas) {
  struct Case {
    std::string data;
    std::string bytes;
  };
  const Case cases[] = {
      {"", ""},
      {"<Size>3</Size><Filter>BinHex</Filter><Buffer>41 42\n43</Buffer>", "ABC"},
      {"<Size>2</Size><Filter>Base64</Filter><Buffer>QUJD</Buffer>", "AB"},
      {"<Size>1000000</Size><Filter>Base64</Filter><Buffer>QUJD</Buffer>", "ABC"},
      {"<Size>-5</Size><Filter>Base64</Filter><Buffer>QUJD</Buffer>", ""},
      {"<Size>4</Size><Filter>Base64</Filter>", ""},
  };
  for (const Case& c : cases) {
    pugi::xml_document document;
    TTextResource resource;
    resource.LoadFromXml(ParseNode(document, "<Image><Data>" + c.data + "</Data></Image>"));
    EXPECT_EQ(StreamText(resource), c.bytes) << c.data;
    EXPECT_EQ(resource.IsEmpty(), c.bytes.empty()) << c.data;
  }
  // A missing filter is refused just like an unknown one; there is no default encoding.
  for (const char* filter : {"<Filter>Hex</Filter>", ""}) {
    pugi::xml_document document;
    TTextResource resource;
    const pugi::xml_node node =
        ParseNode(document, std::string("<Image><Data><Size>3</Size>") + filter +
                                "<Buffer>QUJD</Buffer></Data></Image>");
    ExpectMessage([&] { resource.LoadFromXml(node); }, "Unsupported binary encoding");
  }
}

TEST_F(ResourceTest, ExternalDataIsReadLazilyAndReleasedToItsFile) {
  WriteFileBytes(dir / "a.txt", "external");
  pugi::xml_document document;
  const pugi::xml_node node =
      ParseNode(document, "<Image><FileName>" + (dir / "a.txt").string() +
                              "</FileName><Storage>External</Storage></Image>");
  TTextResource resource;
  resource.LoadFromXml(node);
  // Reading the element brings in the bytes only; the step to state 2 comes when Text needs the
  // object.
  EXPECT_EQ(resource.GetLoadState(), 1);
  EXPECT_FALSE(resource.Modified());
  EXPECT_TRUE(resource.StreamLoaded());
  EXPECT_EQ(resource.Text(), "external");
  EXPECT_EQ(resource.GetLoadState(), 2);
  resource.ReleaseMemory();
  EXPECT_EQ(resource.GetLoadState(), 0);
  // With nothing in memory, emptiness is judged by the file, so removing the file turns the same
  // resource empty.
  EXPECT_FALSE(resource.IsEmpty());
  fs::remove(dir / "a.txt");
  EXPECT_TRUE(resource.IsEmpty());
}

// External data already lives in its file, so reading it leaves nothing to save. The other modes
// have yet to store the bytes and are marked modified, and archive mode also takes the file name
// as its archive name.
TEST_F(ResourceTest, LoadStreamFromFileNameMarksModifiedByMode) {
  WriteFileBytes(dir / "photo.jpg", "bytes");
  struct Case {
    TdtpResourceStorage storage;
    bool modified;
    bool archiveNamed;
  };
  for (const Case& c : {Case{TdtpResourceStorage::rsNone, true, false},
                        Case{TdtpResourceStorage::rsExternal, false, false},
                        Case{TdtpResourceStorage::rsArchive, true, true},
                        Case{TdtpResourceStorage::rsEmbedded, true, false}}) {
    TTextResource resource;
    resource.SetStorage(c.storage);
    resource.SetFileName((dir / "photo.jpg").string());
    // Cleared just before the load, so that the flag checked below can come only from the load.
    resource.SetModified(false);
    resource.LoadStreamFromFileName();
    EXPECT_EQ(StreamText(resource), "bytes");
    EXPECT_EQ(resource.Modified(), c.modified) << engine::ResourceStorageName(c.storage);
    EXPECT_EQ(resource.ArchiveName() == resource.FileName(), c.archiveNamed);
  }
  // A missing file is passed over quietly: no exception, no data and no modified mark.
  TTextResource missing;
  missing.SetFileName((dir / "none.jpg").string());
  missing.LoadStreamFromFileName();
  EXPECT_FALSE(missing.Modified());
  EXPECT_FALSE(missing.StreamLoaded());
}

TEST_F(ResourceTest, ExternalSaveKeepsAnExistingFileUnlessOverwriteIsSet) {
  WriteFileBytes(dir / "a.txt", "old");
  TTextResource resource;
  resource.SetStorage(TdtpResourceStorage::rsExternal);
  resource.SetFileName((dir / "a.txt").string());
  // Setting the text attempts a save, but the existing file wins. The resource stays modified, so
  // the later Flush still has something to write.
  resource.SetText("new");
  EXPECT_EQ(ReadFileBytes(dir / "a.txt"), "old");
  EXPECT_TRUE(resource.Modified());
  resource.SetOverwriteFile(true);
  resource.Flush();
  EXPECT_EQ(ReadFileBytes(dir / "a.txt"), "new");
  EXPECT_FALSE(resource.Modified());
}

// The file name comes from the document here, not from a call by the program. Outside the working
// folder the save is skipped and the resource stays modified, so the pasted text is not mistaken
// for saved.
TEST_F(ResourceTest, ExternalSaveWritesADocumentsNameOnlyUnderItsWorkingFolder) {
  owner.Folder = dir / "work";
  fs::create_directories(owner.Folder);
  for (const fs::path& target : {dir / "outside.txt", owner.Folder / "inside.txt"}) {
    pugi::xml_document document;
    const pugi::xml_node node =
        ParseNode(document, "<Image><FileName>" + target.string() +
                                "</FileName><Storage>External</Storage></Image>");
    TTextResource resource;
    resource.SetOwner(&owner);
    resource.LoadFromXml(node);
    resource.SetText("pasted");
    // Comparing the direct parent is enough, because the inside target lies immediately in the
    // working folder.
    const bool inside = target.parent_path() == owner.Folder;
    EXPECT_EQ(fs::exists(target), inside) << target;
    EXPECT_EQ(resource.Modified(), !inside);
  }
}

// A failed load must not cost the user the current content, so the existence check comes before
// anything is cleared.
TEST_F(ResourceTest, LoadFromFileChecksTheFileBeforeClearing) {
  TTextResource resource;
  resource.SetText("kept");
  const fs::path missing = dir / "missing.jpg";
  ExpectMessage([&] { resource.LoadFromFile(missing); },
                "File does not exist: " + missing.string());
  EXPECT_EQ(resource.Text(), "kept");
}

// The bytes reach the archive during the load itself, which is why the resource is unmodified
// without a Flush. The stream's name is the full path, not just "photo.jpg".
TEST_F(ResourceTest, LoadFromFileInArchiveModeStoresTheBytesUnderTheFileName) {
  WriteFileBytes(dir / "photo.jpg", "jpeg");
  TTextResource resource;
  resource.SetOwner(&owner);
  resource.SetStorage(TdtpResourceStorage::rsArchive);
  resource.LoadFromFile(dir / "photo.jpg");
  EXPECT_EQ(resource.ArchiveName(), (dir / "photo.jpg").string());
  EXPECT_FALSE(resource.Modified());
  EXPECT_TRUE(resource.ExistsInArchive());
  std::vector<std::string> names;
  resource.GetArchiveNames(names);
  EXPECT_EQ(names, std::vector<std::string>{resource.ArchiveName()});
  platform::TMemoryStream stored;
  owner.Storage()->ReadStream(resource.ArchiveName(), stored);
  EXPECT_EQ(std::string(stored.Bytes().begin(), stored.Bytes().end()), "jpeg");
}

TEST_F(ResourceTest, SetStorageMovesTheDataAndNamesTheArchiveStream) {
  WriteFileBytes(dir / "photo.jpg", "jpeg");
  TTextResource external;
  external.SetOwner(&owner);
  external.SetStorage(TdtpResourceStorage::rsExternal);
  external.LoadFromFile(dir / "photo.jpg");
  // Changing the mode is enough to write the bytes into the archive; no separate Flush is needed.
  external.SetStorage(TdtpResourceStorage::rsArchive);
  EXPECT_EQ(external.ArchiveName(), (dir / "photo.jpg").string());
  EXPECT_TRUE(owner.Storage()->StreamExists(external.ArchiveName()));

  // A bare extension is no name: the archive makes a unique one.
  TTextResource bare;
  bare.SetOwner(&owner);
  // A null source supplies no bytes and only sets the extension, which the generated archive name
  // must end with.
  bare.LoadFromStream(nullptr, ".hck", 0);
  bare.SetText("pixels");
  bare.SetStorage(TdtpResourceStorage::rsArchive);
  EXPECT_NE(bare.ArchiveName(), ".hck");
  EXPECT_EQ(bare.ArchiveName().substr(bare.ArchiveName().size() - 4), ".hck");
  EXPECT_TRUE(owner.Storage()->StreamExists(bare.ArchiveName()));
}

TEST_F(ResourceTest, ArchiveDataIsReleasedAndReadBackFromTheArchive) {
  platform::TMemoryStream bytes(std::vector<uint8_t>{'z', 's'});
  TTextResource resource;
  resource.SetOwner(&owner);
  resource.SetStorage(TdtpResourceStorage::rsArchive);
  resource.LoadFromStream(&bytes, ".txt", 0);
  EXPECT_EQ(resource.Text(), "zs");
  EXPECT_EQ(resource.GetLoadState(), 2);
  // Releasing drops both bytes and object. The resource still does not count as empty, because the
  // archive has its stream, and the next Text reads it from there.
  resource.ReleaseMemory();
  EXPECT_EQ(resource.GetLoadState(), 0);
  EXPECT_FALSE(resource.IsEmpty());
  EXPECT_EQ(resource.Text(), "zs");

  resource.SetText("");  // an empty picture removes its stream
  const std::string name = resource.ArchiveName();
  resource.SetObject(nullptr);
  EXPECT_EQ(resource.ArchiveName(), "");
  EXPECT_FALSE(owner.Storage()->StreamExists(name));
}

// A name the archive does not know is dropped, as there is nothing to return to. A stream that
// exists but cannot be read keeps its name, so the reference is not lost, though its data comes
// back empty.
TEST_F(ResourceTest, ArchiveStreamsThatAreMissingClearTheNameButUnreadableOnesKeepIt) {
  {
    // The inner scope ends the writer's life before another storage opens the file.
    engine::TzsStorage writer;
    platform::TMemoryStream bytes(std::vector<uint8_t>(5000, 7));
    writer.WriteStream("photo.jpg", bytes);
    writer.SaveToFile(dir / "doc.stor");
  }
  // The document lives only for the duration of the call, so the returned resource cannot depend
  // on its nodes; the owner it points to must outlive it.
  auto load = [&](TOwner& from, const std::string& name) {
    pugi::xml_document document;
    auto resource = std::make_unique<TTextResource>();
    resource->SetOwner(&from);
    resource->LoadFromXml(ParseNode(
        document,
        "<Image><ArchiveName>" + name + "</ArchiveName><Storage>Archive</Storage></Image>"));
    return resource;
  };
  TOwner opened;
  opened.Storage()->Open(dir / "doc.stor");
  EXPECT_EQ(load(opened, "photo.jpg")->DataStream().Size(), 5000);
  EXPECT_EQ(load(opened, "other.jpg")->ArchiveName(), "");

  fs::resize_file(dir / "doc.stor", 100);  // the stream's bytes are gone from the source
  auto unreadable = load(opened, "photo.jpg");
  EXPECT_EQ(unreadable->ArchiveName(), "photo.jpg");
  EXPECT_EQ(unreadable->DataStream().Size(), 0);
}

// With a count, copying starts at the source's position: from 1, two bytes of "abcd" are "bc". A
// count of 0 takes everything from the beginning, although the source was not rewound in between.
TEST_F(ResourceTest, LoadFromStreamTakesCountBytesOrTheWholeSource) {
  platform::TMemoryStream source(std::vector<uint8_t>{'a', 'b', 'c', 'd'});
  TTextResource resource;
  source.SetPosition(1);
  resource.LoadFromStream(&source, ".bin", 2);
  EXPECT_EQ(StreamText(resource), "bc");
  EXPECT_EQ(resource.FileName(), ".bin");
  EXPECT_TRUE(resource.Modified());
  resource.LoadFromStream(&source, ".bin", 0);
  EXPECT_EQ(StreamText(resource), "abcd");
}

// Two resources sharing a stream would overwrite or delete each other's data. The copy therefore
// starts with no archive name and marked modified, and gets a stream of its own at its next Flush.
TEST_F(ResourceTest, AssignCopiesThroughXmlWithoutSharingAnArchiveStream) {
  TTextResource source;
  source.SetOwner(&owner);
  source.SetStorage(TdtpResourceStorage::rsArchive);
  source.LoadFromStream(nullptr, ".txt", 0);
  source.SetText("shared");
  ASSERT_FALSE(source.ArchiveName().empty());

  TTextResource sameOwner;
  sameOwner.SetOwner(&owner);
  sameOwner.Assign(source);
  EXPECT_EQ(sameOwner.Storage(), TdtpResourceStorage::rsArchive);
  EXPECT_EQ(sameOwner.ArchiveName(), "");
  EXPECT_TRUE(sameOwner.Modified());
  sameOwner.Flush();
  EXPECT_NE(sameOwner.ArchiveName(), source.ArchiveName());
  EXPECT_EQ(sameOwner.Text(), "shared");

  // With a different owner the bytes have to cross from one archive to the other, so the copy must
  // carry them itself.
  TOwner other;
  TTextResource otherOwner;
  otherOwner.SetOwner(&other);
  otherOwner.Assign(source);
  EXPECT_TRUE(otherOwner.Modified());
  EXPECT_EQ(StreamText(otherOwner), "shared");
  otherOwner.Flush();
  EXPECT_TRUE(other.Storage()->StreamExists(otherOwner.ArchiveName()));

  // None mode has no file or archive behind it, so the copy can get its text only from the
  // source's memory.
  TTextResource inMemory;
  inMemory.SetStorage(TdtpResourceStorage::rsNone);
  inMemory.SetText("only here");
  TTextResource copy;
  copy.Assign(inMemory);
  EXPECT_EQ(copy.Storage(), TdtpResourceStorage::rsNone);
  EXPECT_EQ(copy.Text(), "only here");
}

TEST_F(ResourceTest, ClassesAreRegisteredByName) {
  // Fills the registry before the lookups. An unknown name gives null rather than an exception.
  engine::InitResourceClasses();
  const engine::TResourceClassHolder* holder = engine::FindResourceClass("TdtpBitmapResource");
  ASSERT_NE(holder, nullptr);
  EXPECT_STREQ(holder->Create()->ClassName(), "TdtpBitmapResource");
  EXPECT_NE(engine::FindResourceClass("TdtpResource"), nullptr);
  EXPECT_EQ(engine::FindResourceClass("TNoSuch"), nullptr);
}

}  // namespace
