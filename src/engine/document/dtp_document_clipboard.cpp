// TdtpDocument: copy, cut and paste of the selection as a "Selection" XML text. What comes back
// from the system copy buffer is outside input: it is checked whole before anything is pasted,
// and its streams never replace a stream the document already has or reserves.
#include <pugixml.hpp>

#include <cctype>
#include <cmath>
#include <set>
#include <string_view>
#include <vector>

#include "engine/document/dtp_document.h"
#include "engine/shapes/shape_class_registry.h"
#include "engine/storage/resource_package.h"
#include "engine/storage/shape_string.h"
#include "engine/storage/xml_values.h"
#include "engine/text/text_clipboard.h"
#include "platform/base64.h"
#include "platform/name_case.h"

namespace engine {

namespace {

constexpr const char* kSelectionRoot = "Selection";
constexpr const char* kDamagedSelection = "The pasted selection is damaged";
// Bounds for pasted text: far above any real selection, low enough to refuse absurd input.
constexpr size_t kMaxSelectionText = 512u * 1024 * 1024;
constexpr size_t kMaxPastedShapes = 10000;
constexpr int kMaxShapeDepth = 64;

struct TPastedShape {
  std::string ClassName;
  TResourcePackage Package;
};

int NodeDepth(pugi::xml_node root) {
  int deepest = 0;
  std::vector<std::pair<pugi::xml_node, int>> pending{{root, 1}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    if (depth > kMaxShapeDepth) break;
    for (pugi::xml_node child : node.children())
      if (child.type() == pugi::node_element) pending.emplace_back(child, depth + 1);
  }
  return deepest;
}

// Every position, size and angle ("DocLeft", "DocWidth", ...) in the tree is a finite number
// of sane size: the shapes cannot lay themselves out on the screen otherwise.
bool HasSaneGeometry(pugi::xml_node root) {
  std::vector<pugi::xml_node> pending{root};
  while (!pending.empty()) {
    pugi::xml_node node = pending.back();
    pending.pop_back();
    if (std::string_view(node.name()).starts_with("Doc")) {
      const double value = node.text().as_double();
      if (!std::isfinite(value) || std::fabs(value) > TdtpShape::kMaxDocValue) return false;
    }
    for (pugi::xml_node child : node.children())
      if (child.type() == pugi::node_element) pending.push_back(child);
  }
  return true;
}

// Standard Base64 with optional line breaks and blanks: whole groups of four, "=" only at the end.
bool IsBase64(std::string_view text) {
  size_t count = 0;
  size_t padding = 0;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    const bool alphabet = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
    if (c == '=')
      ++padding;
    else if (!alphabet || padding > 0)
      return false;
    ++count;
  }
  return count % 4 == 0 && padding <= 2;
}

// Streams the document owns or will write itself.
bool IsReservedStreamName(const std::string& name) {
  const std::string folded = platform::FoldNameCase(name);
  return folded == "index.xml" || folded == "fonts.dat" || folded.starts_with("page") ||
         folded.starts_with("thumb");
}

std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

// Every text and attribute value equal to oldName (as the archive compares names) becomes newName.
void RewriteReferences(pugi::xml_node root, const std::string& oldName,
                       const std::string& newName) {
  std::vector<pugi::xml_node> pending{root};
  while (!pending.empty()) {
    pugi::xml_node node = pending.back();
    pending.pop_back();
    if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) &&
        platform::SameNameNoCase(node.value(), oldName))
      node.set_value(newName.c_str());
    for (pugi::xml_attribute attribute : node.attributes())
      if (platform::SameNameNoCase(attribute.value(), oldName))
        attribute.set_value(newName.c_str());
    for (pugi::xml_node child : node.children()) pending.push_back(child);
  }
}

// Gives every pasted stream that would replace one of the archive's, or take a name the
// document reserves, a fresh name, and points the shape's XML at it.
void RenameClashingStreams(TzsStorage& storage, TResourcePackage& package) {
  std::set<std::string> taken;
  for (auto& [name, data] : package.Streams) {
    if (IsReservedStreamName(name) || storage.StreamExists(name) ||
        taken.contains(platform::FoldNameCase(name))) {
      std::string fresh;
      do {
        fresh = storage.GetUniqueStreamName(Extension(name));
      } while (taken.contains(platform::FoldNameCase(fresh)));
      RewriteReferences(package.Xml, name, fresh);
      name = fresh;
    }
    taken.insert(platform::FoldNameCase(name));
  }
}

// Decodes and checks every "shape" element; raises EDocumentError for damaged data.
std::vector<TPastedShape> ReadPastedShapes(pugi::xml_node root) {
  std::vector<TPastedShape> shapes;
  for (pugi::xml_node element : root.children("shape")) {
    if (shapes.size() >= kMaxPastedShapes) throw EDocumentError(kDamagedSelection);
    TPastedShape& shape = shapes.emplace_back();
    shape.ClassName = element.child("ClassName").text().get();
    const std::string_view encoded = element.text().get();
    if (!IsBase64(encoded)) throw EDocumentError(kDamagedSelection);
    const std::string package = platform::Base64Decode(encoded);
    if (package.empty()) continue;
    try {
      UnpackResources(package, shape.Package);
    } catch (const std::runtime_error&) {
      throw EDocumentError(kDamagedSelection);
    }
    if (NodeDepth(shape.Package.Xml.document_element()) > kMaxShapeDepth ||
        !HasSaneGeometry(shape.Package.Xml.document_element()))
      throw EDocumentError(kDamagedSelection);
  }
  return shapes;
}

}  // namespace

std::string TdtpDocument::ReadCopyBuffer() const {
  return FUseNorvik ? TextClipboard().GetText() : FCopyBuffer;
}

void TdtpDocument::WriteCopyBuffer(const std::string& text) {
  if (FUseNorvik)
    TextClipboard().SetText(text);
  else
    FCopyBuffer = text;
}

void TdtpDocument::CopySelection() {
  CheckNotBusy();
  if (!HasSelection()) return;
  TUndoGroup group(*this, "Copiar");
  std::string text;
  SelectionToXml(text);
  WriteCopyBuffer(text);
  FLastCopyPage = GetCurrentPage();
}

void TdtpDocument::CutSelection() {
  CheckNotBusy();
  TUndoGroup group(*this, "Cortar");
  CopySelection();
  DeleteSelection();
  FLastCopyPage = nullptr;
}

void TdtpDocument::Paste() {
  CheckNotBusy();
  TUndoGroup group(*this, "Pegar");
  if (SelectionFromXml(ReadCopyBuffer()) == 0) return;
  if (GetCurrentPage() == FLastCopyPage) MoveSelectionByDefaultSize();
  FLastCopyPage = GetCurrentPage();
  CopySelection();
}

void TdtpDocument::MoveSelectionByDefaultSize() {
  for (int i = 0; TdtpShape* shape = GetSelectedShape(i); ++i) {
    platform::TFloatPoint size;
    shape->GetDefaultSize(size);
    const platform::TFloatRect bounds = shape->GetBounds(false);
    shape->SetBoundsLeft(bounds.Left + size.X);
    shape->SetBoundsTop(bounds.Top + size.Y);
  }
}

bool TdtpDocument::CanPaste() {
  if (!FUseNorvik) return !FCopyBuffer.empty();
  return TextClipboard().GetText().compare(0, 5, "<?xml") == 0;
}

void TdtpDocument::SelectionToXml(std::string& text) {
  text.clear();
  if (!HasSelection()) return;
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = document.append_child(kSelectionRoot);
  for (int i = 0; TdtpShape* shape = GetSelectedShape(i); ++i) {
    pugi::xml_node element = root.append_child("shape");
    element.append_child("ClassName").text().set(shape->ClassName());
    element.append_child(pugi::node_pcdata)
        .set_value(platform::Base64Encode(ShapeToString(*shape)).c_str());
  }
  text = SaveXmlToString(document);
}

int TdtpDocument::SelectionFromXml(const std::string& text) {
  if (text.size() > kMaxSelectionText) return 0;
  pugi::xml_document document;
  try {
    LoadXmlFromString(document, text);
  } catch (const EXmlError&) {
    return 0;
  }
  pugi::xml_node root = document.document_element();
  const bool hasElements =
      root.find_child([](pugi::xml_node child) { return child.type() == pugi::node_element; });
  if (std::string(root.name()) != kSelectionRoot || !hasElements) return 0;
  std::vector<TPastedShape> pasted = ReadPastedShapes(root);
  ClearSelection();
  int count = 0;
  for (TPastedShape& entry : pasted) {
    std::unique_ptr<TdtpShape> created = FindShapeClass(entry.ClassName).Create();
    TdtpShape* shape = created.get();
    if (AddShape(std::move(created)) < 0) break;
    if (entry.Package.Xml.document_element()) {
      if (TzsStorage* storage = shape->GetStorage()) {
        RenameClashingStreams(*storage, entry.Package);
        StoreResources(storage, entry.Package);
      }
      shape->LoadFromXml(entry.Package.Xml.document_element());
      shape->Loaded();
    }
    shape->Pasted();
    shape->RefreshAll();
    shape->SetSelected(true);
    ++count;
  }
  return count;
}

}  // namespace engine
