#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "persist/persist_reader.h"
#include "persist/persist_writer.h"

namespace persist {

// The base of every persistence object and the pump that copies a whole album, one page or one
// shape from a reader into a writer. It fixes the order in which values travel, rewrites file
// names and the horizontal shift of shapes on the way, leaves page numbers, bar codes and some
// effects behind, and reports a failure deep in a shape with the chain of its step prefixes:
// "AssignShape error 3:" CR LF "AssignBitmapShape error:" ...
class TPersists {
 public:
  // Kind 0 while pages are pumped, 1 while shapes are; setting abort in kind 0 stops the pages.
  using TProgressEvent =
      std::function<void(uint8_t kind, bool& abort, int64_t position, int64_t total)>;
  // Asked whether a shape that cannot be created, or a photo that cannot be taken, ends the
  // transfer (set fail) or is forgiven.
  using TErrorEvent = std::function<void(bool& fail)>;

  // What a transfer is for.
  enum TKind : uint8_t {
    kOpenProject = 0,
    kApplyTemplate = 1,
    kSave = 3,
    kSaveTemplate = 5,
    kProduction = 6,
    kSaveTemplateVariant = 7,
    kCopyVariant = 8,
  };

  explicit TPersists(std::string fileName) : FFileName(std::move(fileName)) {}
  virtual ~TPersists() = default;
  TPersists(const TPersists&) = delete;
  TPersists& operator=(const TPersists&) = delete;

  virtual void SetFileName(const std::string& fileName) { FFileName = fileName; }
  virtual std::string GetFileName() const { return FFileName; }

  // The whole album.
  virtual void Transfer(IPersistWriter& writer, IPersistReader& reader);
  // The reader's current page.
  void TransferPage(IPersistWriter& writer, IPersistReader& reader, bool& abort, bool createPage);
  // The first page named name; nothing when none is.
  void TransferPageByName(const std::string& name, IPersistWriter& writer, IPersistReader& reader);
  // The reader's current shape.
  void AppendShape(IPersistWriter& writer, IPersistReader& reader, bool createShape);
  // The first page's size and margins into the writer's current page.
  void TransferPageGeometry(IPersistWriter& writer, IPersistReader& reader);

  float XShift = 0;
  TProgressEvent OnProgress;
  std::vector<std::string>* UsedFiles = nullptr;  // owned by the caller
  uint8_t Kind = kOpenProject;
  bool ClearStretchContent = false;
  std::string FirstImageDir;
  std::string ImaSrcDir;
  TErrorEvent OnError;

 protected:
  virtual void TransferEffects(IPersistWriter& writer, IPersistReader& reader);
  virtual void TransferEffectParams(IPersistWriter& writer, IPersistReader& reader);
  virtual void TransferPreEffects(IPersistWriter& writer, IPersistReader& reader);
  virtual void TransferPreEffectParams(IPersistWriter& writer, IPersistReader& reader);
  virtual void TransferPages(IPersistWriter& writer, IPersistReader& reader);
  virtual void TransferShapes(IPersistWriter& writer, IPersistReader& reader);

  // The file of that bare name in folder, found without regard to case; empty when there is none.
  static std::string FindExistingFile(const std::string& folder, const std::string& bareName);
  // Adds the name without folder and extension to UsedFiles, once.
  void AddUsedFile(const std::string& name) const;

 private:
  void TransferDocument(IPersistWriter& writer, IPersistReader& reader);
  void TransferLogicPages(IPersistWriter& writer, IPersistReader& reader);
  void TransferPageProperties(IPersistWriter& writer, IPersistReader& reader);
  void TransferCommonProperties(IPersistWriter& writer, IPersistReader& reader,
                                const std::string& className);
  void AssignKind(IPersistWriter& writer, IPersistReader& reader, const std::string& className);
  void AssignBitmapShape(IPersistWriter& writer, IPersistReader& reader);
  void AssignPhoto(IPersistWriter& writer, const std::string& name);
  void AssignBackShape(IPersistWriter& writer, IPersistReader& reader);
  void AssignFormaShape(IPersistWriter& writer, IPersistReader& reader);
  void AssignClipartShape(IPersistWriter& writer, IPersistReader& reader);
  void AssignCalendarShape(IPersistWriter& writer, IPersistReader& reader);
  void AssignTextShape(IPersistWriter& writer, IPersistReader& reader);
  void AssignMemoShape(IPersistWriter& writer, IPersistReader& reader);
  void AssignBubbleShape(IPersistWriter& writer, IPersistReader& reader);
  bool MustWriteTextContent(IPersistReader& reader) const;
  // Whether the failure is forgiven; no handler forgives nothing.
  bool Forgiven() const;

  bool ReadsIntoDocument() const { return Kind == kOpenProject || Kind == kApplyTemplate; }
  bool IsVariant() const { return Kind == kSaveTemplateVariant || Kind == kCopyVariant; }
  std::string MapImageFile(const std::string& name) const;
  std::string MapResourceFile(const std::string& name) const;
  // Adds name when its resource mapping is not empty.
  void AddUsedResource(const std::string& name) const;

  std::string FFileName;
};

}  // namespace persist
