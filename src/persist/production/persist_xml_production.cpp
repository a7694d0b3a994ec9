/*
 * Writes the album's definition for production, turning photos into numbered pictures on the way.
 * The setters gather crop, rotation, size and dpi while the base class writes the XML;
 * SetImageFile then decides whether the photo keeps its name or RenderImage makes a job of it. A
 * planning pass only fills the queue, and a later pass takes the results in the same order or
 * renders directly. The values must therefore arrive before the photo, with SourceReader standing
 * on the same shape. A stop is kept in AbortRequested until the next BeginPage hands it on.
 */
#include "persist/production/persist_xml_production.h"

#include <algorithm>

#include "album/document/document.h"
#include "album/effects/red_eye.h"
#include "album/effects/red_eye_data.h"
#include "album/effects/stretch_histogram_effect.h"
#include "foundation/util/folder_helpers.h"
#include "foundation/util/util.h"
#include "persist/definition_text.h"
#include "persist/page_class_facts.h"
#include "persist/persist_error.h"
#include "persist/production/production_image_queue.h"
#include "persist/xml_nodes.h"
#include "platform/delphi_math.h"
#include "platform/name_case.h"

namespace persist {
namespace {

namespace fs = std::filesystem;
using namespace definition_text;

// "True" or "-1": the forms a flag of the definition takes when set.
bool IsSetFlag(const std::string& text) { return text == "-1" || text == "True"; }

}  // namespace

TPersistXMLProduction::TPersistXMLProduction() : TPersistXML("") {}

// --- document and pages ---

void TPersistXMLProduction::BeginDocument() {
  // The base call comes first, since the header needs the root element. The picture counter is not
  // reset, so numbering goes on from the value it holds.
  TPersistXML::BeginDocument();
  ErrorText.clear();
  AbortRequested = false;
  PagesSoFar = 0;
  ImageExtension = ".jpg";
  WriteInfoHeader();
}

void TPersistXMLProduction::WriteInfoHeader() {
  // Prepended so that it becomes the root's first child. An empty value still gets its element.
  pugi::xml_node info = Root().prepend_child("info");
  const std::pair<const char*, std::string> values[] = {
      {"prod", Prod},
      {"collection", Collection},
      {"extended_cover", std::to_string(ExtendedCover)},
      {"idjob", IdJob},
      {"producer", Producer},
      {"distrib", Distrib},
      {"client", Client},
      {"version", Version},
      {"externalip", ExternalIP},
      {"schema_name", SchemaName},
  };
  for (const auto& [name, value] : values)
    info.append_child(name).append_child(pugi::node_pcdata).set_value(value.c_str());
}

void TPersistXMLProduction::BeginPage(const TPageClass* pageClass, bool& abort) {
  TPersistXML::BeginPage(pageClass, abort);
  CurrentPageKind = TPageClassFacts::PageKind(pageClass);
  PagesSoFar += CurrentPageKind;
  // Hands the page loop a stop asked for while images were stored. PagesSoFar already includes
  // this page, which is why ReportUnreadableImage subtracts its kind again.
  abort = AbortRequested;
  if (OnPageBegun) OnPageBegun();
}

void TPersistXMLProduction::SetPageDpi(const std::string& value) {
  TPersistXML::SetPageDpi(value);
  // A resolution stored as "299.999992370605" is the 300 dpi it was written from.
  PageDpi = static_cast<int32_t>(platform::DelphiRound(ParseSingle(value)));
}

// The source folder's leftover of unpacked pictures goes; without a source folder there is none
// (and ".tmp" would name a folder of the current directory).
void TPersistXMLProduction::EndDocument() {
  // A planning pass neither finishes the document nor deletes the folder of unpacked pictures.
  if (Planning) return;
  TPersistXML::EndDocument();
  if (!FirstImageDir.empty()) foundation::ForceDeleteFolder(FirstImageDir + ".tmp");
}

// --- shape values ---

void TPersistXMLProduction::SetShapeWidth(const std::string& value) {
  TPersistXML::SetShapeWidth(value);
  ShapeWidth = ParseSingle(value);
}

void TPersistXMLProduction::SetShapeHeight(const std::string& value) {
  TPersistXML::SetShapeHeight(value);
  ShapeHeight = ParseSingle(value);
}

void TPersistXMLProduction::SetFlipped(const std::string& value) {
  ShapeData.Flipped = FlagOr(value, false);
  TPersistXML::SetFlipped(value);
}

void TPersistXMLProduction::SetMirrored(const std::string& value) {
  ShapeData.Mirrored = FlagOr(value, false);
  TPersistXML::SetMirrored(value);
}

// The history is applied to the pixels, so it is not written.
void TPersistXMLProduction::SetRotateHistoric(const std::string& value) {
  ShapeData.SetRotateHistoricText(value);
}

void TPersistXMLProduction::SetInitX(const std::string& value) {
  // The stored offset goes to the render job and the definition gets zero. SetInitY and SetZoom do
  // the same, with a zoom of 2.5 written as "1".
  ShapeData.InitX = ParseSingle(value);
  TPersistXML::SetInitX("0");
}

void TPersistXMLProduction::SetInitY(const std::string& value) {
  ShapeData.InitY = ParseSingle(value);
  TPersistXML::SetInitY("0");
}

void TPersistXMLProduction::SetZoom(const std::string& value) {
  TPersistXML::SetZoom("1");
  ShapeData.Zoom = ParseSingle(value);
}

void TPersistXMLProduction::SetRotate(const std::string& value) {
  // Kept for the job only; the rotation is not passed on to the definition.
  ShapeData.Rotate = static_cast<uint8_t>(foundation::TUtil::StrToRateAngle(value));
}

void TPersistXMLProduction::SetMemoContent(const std::string& value) {
  TPersistXML::SetMemoContent(value);
  if (OnMemoText) OnMemoText(value);
}

// --- images ---

void TPersistXMLProduction::SetImageFile(const std::string& value) {
  if (!ProductionMode) return;
  if (value.empty()) return TPersistXML::SetImageFile("");
  const std::string bare = BareFileName(value);
  bool found = false;
  const fs::path source = LocateSource(bare, found);
  if (MustRender(value, found)) return RenderImage(value, source);
  TPersistXML::SetImageFile(bare);
  // SetRotateHistoric held the history back for the renderer. This picture keeps its own pixels,
  // so the history has to be written after all.
  if (!ShapeData.RotateHistoric.empty())
    TPersistXML::SetRotateHistoric(ShapeData.RotateHistoricText());
}

// Tries the name itself, then its title with the alternative extensions from last to first. With
// .png and .jpg in the list, Sea.tif is followed by Sea.jpg and Sea.png. If none exists, the
// result is the path tried last and found is false.
fs::path TPersistXMLProduction::LocateSource(const std::string& bareName, bool& found) const {
  std::string file = FindExistingFile(FirstImageDir, bareName);
  const std::string title = fs::path(bareName).stem().string();
  std::string tried = bareName;
  for (auto extension = AlternativeExtensions.rbegin();
       file.empty() && extension != AlternativeExtensions.rend(); ++extension) {
    tried = title + *extension;
    file = FindExistingFile(FirstImageDir, tried);
  }
  found = !file.empty();
  return found ? fs::path(file) : fs::path(FirstImageDir) / tried;
}

// Reads the flags from the XML written so far, so isResource and fixedContent must be set before
// the photo; either element is enough.
bool TPersistXMLProduction::ShapeFlag(const char* attribute) {
  for (pugi::xml_node element : {KindElement(), Shape()})
    if (IsSetFlag(xml_nodes::Attribute(element, attribute))) return true;
  return false;
}

// Resources (cliparts, backgrounds of the product) the lab holds itself keep their names.
bool TPersistXMLProduction::MustRender(const std::string& name, bool found) {
  if (ForceRender) return true;
  // From template version 2 on, only isResource decides, even when the source was not found. Older
  // templates keep the name of a missing file, of fixed content and of a working file of the
  // document.
  if (TemplateVersion >= 2) return !ShapeFlag("isResource");
  if (!found) return false;
  if (ShapeFlag("fixedContent")) return false;
  return Document ? !Document->IsWorkingFileName(name) : !ShapeFlag("isResource");
}

void TPersistXMLProduction::RenderImage(const std::string& name, const fs::path& source) {
  TProductionImageJob job;
  job.Source = source;
  if (Document) job.PackageFile = Document->GetPackageFileName();
  job.Shape = ShapeData;
  job.ShapeWidth = ShapeWidth;
  job.ShapeHeight = ShapeHeight;
  job.PageDpi = PageDpi;
  if (HasEffect(album::TRedEye::kClassName)) album::ParseRedEyeList(RedEyeRegions(), job.RedEyes);
  job.AutoLevels = HasPreEffect(album::TStretchHistogramEffect::GetTypeName());
  job.LosslessAllowed = LosslessAllowed;
  // Planning takes the name now, which advances the counter and writes it to the frame, so the
  // plan numbers pictures as the real pass will. Nothing is reported.
  if (Planning) return Queue->Add(std::move(job), NextOutputName());
  const TProductionImage::TResult result =
      Queue ? TakeQueuedImage(std::move(job))
            : TProductionImage(std::move(job)).Render([this] { return NextOutputName(); });
  // Must come before ReportImageStored: it switches ProductionMode off, and so the handler is not
  // told of a picture that could not be read.
  if (!result.Readable) ReportUnreadableImage();
  ReportImageStored(result.Output, name);
}

// A frame the plan did not foresee ends the queue: its images would take the names due now.
TProductionImage::TResult TPersistXMLProduction::TakeQueuedImage(TProductionImageJob job) {
  const fs::path output = OutputName();
  if (Queue->NextIs(job, output)) return Queue->TakeNext([&] { TakeOutputName(output); });
  Queue->Cancel();
  // With the queue gone, RenderImage renders the remaining pictures directly.
  Queue = nullptr;
  return TProductionImage(std::move(job)).Render([this] { return NextOutputName(); });
}

fs::path TPersistXMLProduction::OutputName() const {
  return fs::path(ImageFolder) / (std::to_string(ImageCounter) + ".jpg");
}

fs::path TPersistXMLProduction::NextOutputName() {
  const fs::path output = OutputName();
  std::error_code error;
  if (fs::exists(output, error)) {
    // The number is used up before the throw, so if the failure is forgiven the next picture tries
    // a new name instead of meeting the same file.
    ++ImageCounter;
    throw EPersistError("Error: fichero " + output.string() + " ya existe");
  }
  TakeOutputName(output);
  return output;
}

// Taking a name writes it as the frame's picture.
void TPersistXMLProduction::TakeOutputName(const fs::path& output) {
  ++ImageCounter;
  // The qualified call reaches the base setter; the overridden one would start rendering again.
  TPersistXML::SetImageFile(output.filename().string());
}

// The caller shows the text: the writer may run on any thread.
void TPersistXMLProduction::ReportUnreadableImage() {
  // The number is the count of pages before the current one: with PagesSoFar at 6 and a current
  // kind of 2 the text says 4. With ProductionMode off, later calls of SetImageFile do nothing.
  ErrorText = kUnreadableImageStart + std::to_string(PagesSoFar - CurrentPageKind) +
              " no se pudo leer correctamente\r\nCompruebe las imágenes";
  AbortRequested = true;
  ProductionMode = false;
}

void TPersistXMLProduction::ReportImageStored(const fs::path& output, const std::string& name) {
  if (!ProductionMode) {
    AbortRequested = true;
    return;
  }
  if (!OnImageStored) return;
  // Without a document the reader gives the count, without either it is 0. The progress is capped
  // at it, so 21 of 20 is reported as 20.
  const int pageCount = Document ? Document->GetEditablePageCount()
                                 : (SourceReader ? SourceReader->GetEditablePageCount() : 0);
  bool abort = false;
  OnImageStored(output.string(), name, std::min(PagesSoFar, pageCount), pageCount, abort,
                ImageExtension);
  AbortRequested = abort;
}

// --- the current shape's effects, from the reader ---

bool TPersistXMLProduction::HasEffect(const char* className) {
  // Stops on the match, which RedEyeRegions relies on. Moving the cursor does no harm to the pump,
  // as TransferEffects starts again from the first effect.
  if (!SourceReader) return false;
  for (bool more = SourceReader->FirstEffect(); more; more = SourceReader->NextEffect())
    if (SourceReader->GetEffectClass() == className) return true;
  return false;
}

bool TPersistXMLProduction::HasPreEffect(const char* className) {
  if (!SourceReader) return false;
  for (bool more = SourceReader->FirstPreEffect(); more; more = SourceReader->NextPreEffect())
    if (SourceReader->GetPreEffectClass() == className) return true;
  return false;
}

// Called right after HasEffect found the red-eye effect, whose parameters are current; the
// regions are the parameter the album saves them under.
std::string TPersistXMLProduction::RedEyeRegions() {
  constexpr const char* kRegions = album::TRedEyeData::kRegionsName;
  // The name is matched without regard to case; a red-eye effect without this parameter gives an
  // empty text.
  for (bool more = SourceReader->FirstEffectParam(); more; more = SourceReader->NextEffectParam())
    if (platform::SameNameNoCase(SourceReader->GetEffectParamName(), kRegions))
      return SourceReader->GetEffectParamValue(kRegions);
  return {};
}

}  // namespace persist
