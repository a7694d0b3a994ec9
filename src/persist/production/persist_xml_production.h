#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "persist/persist_xml.h"
#include "persist/production/production_image.h"
#include "persist/production/shape_data.h"

namespace album {
class TDocument;
}

namespace persist {

class TProductionImageQueue;

// The production version of an album: the album definition with an "info" header first, and
// one print-ready JPEG per rendered photo frame, numbered on from where the last export of the
// run stopped, in ImageFolder. Everything else is written as the definition writer writes it;
// the frames get initx/inity "0" and zoom "1", since their images are already cut.
//
//   TPersistXMLProduction production;
//   production.ProductionMode = true;  // ... folders, document, info values
//   source.Kind = TPersists::kProduction;
//   source.Transfer(production, source);
class TPersistXMLProduction : public TPersistXML {
 public:
  using TImageStoredEvent =
      std::function<void(const std::string& outputFile, const std::string& sourceFile,
                         int pagesDone, int pageCount, bool& abort, std::string& extension)>;
  using TMemoTextEvent = std::function<void(const std::string& text)>;
  using TPageBegunEvent = std::function<void()>;

  static constexpr const char* kUnreadableImageStart = "Una imagen de la página ";

  TPersistXMLProduction();

  void SetFileName(const std::string& fileName) override { FileName = fileName; }
  std::string GetFileName() const override { return FileName; }
  // Kept for the caller; the production writing does not use it.
  void SetResourceFolder(const std::string& folder) { FResourceFolder = folder; }
  const std::string& ResourceFolder() const { return FResourceFolder; }

  // The extensions a missing source is looked for with, last first.
  std::vector<std::string> AlternativeExtensions;

  std::string ImageExtension;
  std::string FileName;
  float ShapeWidth = 0;
  float ShapeHeight = 0;
  int32_t PageDpi = 0;
  TshapeData ShapeData;
  bool AbortRequested = false;
  bool LosslessAllowed = false;
  bool ForceRender = false;
  int32_t ImageCounter = 0;
  int32_t PagesSoFar = 0;
  int32_t CurrentPageKind = 0;
  TImageStoredEvent OnImageStored;
  TMemoTextEvent OnMemoText;
  TPageBegunEvent OnPageBegun;
  bool ProductionMode = false;
  int32_t TemplateVersion = 0;
  std::string ErrorText;
  album::TDocument* Document = nullptr;
  std::string ImageFolder;
  std::string Prod, Collection;
  int32_t ExtendedCover = 0;
  std::string IdJob, Producer, Distrib, Client, Version, ExternalIP, SchemaName;
  std::string Further;  // kept, written nowhere
  // The reader being pumped, asked for the current shape's effects and pre-effects.
  IPersistReader* SourceReader = nullptr;
  // Planning: the images are added to Queue, not made, and nothing is written. Otherwise the
  // images are taken from Queue while they are the ones it made ahead, and made here from the
  // first that is not on.
  TProductionImageQueue* Queue = nullptr;
  bool Planning = false;

  void BeginDocument() override;
  void BeginPage(const TPageClass* pageClass, bool& abort) override;
  void SetPageDpi(const std::string& value) override;
  void SetShapeWidth(const std::string& value) override;
  void SetShapeHeight(const std::string& value) override;
  void SetFlipped(const std::string& value) override;
  void SetMirrored(const std::string& value) override;
  void SetRotateHistoric(const std::string& value) override;
  void SetInitX(const std::string& value) override;
  void SetInitY(const std::string& value) override;
  void SetZoom(const std::string& value) override;
  void SetRotate(const std::string& value) override;
  void SetImageFile(const std::string& value) override;
  void SetMemoContent(const std::string& value) override;
  void EndDocument() override;

 private:
  void WriteInfoHeader();
  // The source in FirstImageDir: the name itself or the same title with an alternative
  // extension; found says whether one exists.
  std::filesystem::path LocateSource(const std::string& bareName, bool& found) const;
  bool MustRender(const std::string& name, bool found);
  bool ShapeFlag(const char* attribute);
  void RenderImage(const std::string& name, const std::filesystem::path& source);
  TProductionImage::TResult TakeQueuedImage(TProductionImageJob job);
  std::filesystem::path OutputName() const;
  std::filesystem::path NextOutputName();
  void TakeOutputName(const std::filesystem::path& output);
  void ReportUnreadableImage();
  void ReportImageStored(const std::filesystem::path& output, const std::string& name);
  bool HasEffect(const char* className);
  bool HasPreEffect(const char* className);
  std::string RedEyeRegions();

  std::string FResourceFolder;
};

}  // namespace persist
