// TdtpShape: XML, shape strings, Assign and Clone.
#include <pugixml.hpp>

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/shapes/dtp_shape.h"
#include "engine/shapes/shape_class_registry.h"
#include "engine/shapes/shape_document.h"
#include "engine/storage/resource_package.h"
#include "engine/storage/shape_string.h"
#include "engine/storage/xml_values.h"
#include "engine/storage/zs_storage.h"
#include "platform/name_case.h"

namespace engine {

namespace {

// A damaged position, size or angle reads as its default, so the shape stays on the page where
// the user can see and delete it.
float ReadDocValue(pugi::xml_node node, const char* name) {
  const double value = ReadFiniteFloat(node, name, 0);
  // The range is tested on the double, before it is narrowed to float.
  return std::fabs(value) <= TdtpShape::kMaxDocValue ? static_cast<float>(value) : 0.0f;
}

// Element names of the anchor flags, by bit.
constexpr const char* kAnchorNames[] = {"default",   "PosXProp",  "PosYProp",
                                        "SizeXProp", "SizeYProp", "LeftLock",
                                        "TopLock",   "RightLock", "BottomLock"};

// Deeper trees come only from damaged or hostile input; each level costs stack while loading.
constexpr int kMaxShapeDepth = 100;

// Storage kind 3 keeps a shape's resource data inside its XML.
constexpr int kEmbedded = 3;

int NodeDepth(pugi::xml_node node) {
  int depth = 0;
  // The document node counts as an ancestor too, so a root element has depth 1 and its child
  // shapes depth 2.
  for (pugi::xml_node n = node.parent(); n; n = n.parent()) ++depth;
  return depth;
}

bool IsShapeElement(pugi::xml_node node) {
  // The type test passes over text and comments between the shapes.
  return node.type() == pugi::node_element && platform::SameNameNoCase(node.name(), "Shape");
}

void SaveAnchors(pugi::xml_node node, TdtpAnchors anchors) {
  pugi::xml_node element = AddNode(node, "Anchors");
  // The bound must match the nine entries of kAnchorNames, and the position of a name is its bit
  // in TdtpAnchor.
  for (int bit = 0; bit < 9; ++bit)
    WriteBool(element, kAnchorNames[bit], anchors.Contains(static_cast<TdtpAnchor>(bit)), false);
}

TdtpAnchors LoadAnchors(pugi::xml_node element) {
  // Starts from no flags, so an Anchors element replaces the whole set. PosXProp and LeftLock set
  // bits 1 and 5, giving 2 + 32 = 34.
  uint16_t bits = 0;
  for (int bit = 0; bit < 9; ++bit)
    if (ReadBool(element, kAnchorNames[bit], false)) bits |= static_cast<uint16_t>(1u << bit);
  return TdtpAnchors::FromBits(bits);
}

}  // namespace

// Null for a shape outside a document, so callers test the result or pass it on as null.
TzsStorage* TdtpShape::GetStorage() const { return FDocument ? FDocument->Storage() : nullptr; }

void TdtpShape::SaveToXml(pugi::xml_node node) {
  // The class name is what LoadChildren and CreateFromXml use to choose the class to create. The
  // shape number is not written, which is why StoreUndoShape keeps it beside the package.
  WriteString(node, "ClassName", ClassName());
  WriteString(node, "Id", FId);
  // The last argument is the same default that LoadOwnValues reads with. Change both sides
  // together, or a missing element loads as a different value.
  WriteBool(node, "AllowResize", FAllowResize, true);
  WriteBool(node, "AllowMove", FAllowMove, true);
  WriteBool(node, "AllowRotate", FAllowRotate, true);
  WriteBool(node, "AllowSelect", FAllowSelect, true);
  WriteBool(node, "AllowDelete", FAllowDelete, true);
  WriteBool(node, "AllowEdit", FAllowEdit, true);
  SaveAnchors(node, FAnchors);
  WriteFloat(node, "AspectRatio", FAspectRatio, 0);
  WriteFloat(node, "CurbLeft", FCurbLeft, 0);
  WriteFloat(node, "CurbTop", FCurbTop, 0);
  WriteFloat(node, "CurbRight", FCurbRight, 0);
  WriteFloat(node, "CurbBottom", FCurbBottom, 0);
  WriteFloat(node, "ConstraintMinHeight", FConstraints.MinHeight, 0);
  WriteFloat(node, "ConstraintMinWidth", FConstraints.MinWidth, 0);
  WriteFloat(node, "ConstraintMaxHeight", FConstraints.MaxHeight, 0);
  WriteFloat(node, "ConstraintMaxWidth", FConstraints.MaxWidth, 0);
  WriteFloat(node, "DocAngle", FDocAngle, 0);
  WriteFloat(node, "DocLeft", FDocLeft, 0);
  WriteFloat(node, "DocTop", FDocTop, 0);
  WriteFloat(node, "DocHeight", FDocHeight, 0);
  WriteFloat(node, "DocWidth", FDocWidth, 0);
  WriteBool(node, "Flipped", FFlipped, false);
  WriteBool(node, "Grouped", FGrouped, false);
  WriteBool(node, "Mirrored", FMirrored, false);
  WriteString(node, "Name", FName);
  WriteBool(node, "PreserveAspect", FPreserveAspect, false);
  WriteInteger(node, "Tag", FTag, 0);
  WriteBool(node, "Visible", FVisible, true);
  WriteHex(node, "MasterAlpha", static_cast<uint32_t>(FMasterAlpha), 2, 255);
  for (int i = 0; i < GetShapeCount(); ++i) {
    pugi::xml_node child = AddNode(node, "Shape");
    // Index counts from 1, but LoadChildren does not read it: the order of the elements decides
    // the order of the children.
    child.append_attribute("Index").set_value(i + 1);
    FShapes[i]->SaveToXml(child);
  }
  if (FDocument) FDocument->ShapeSaveAdditionalInfo(this, node);
}

void TdtpShape::LoadFromXml(pugi::xml_node node) {
  // The old children are cleared before the checks, so a load that throws below does not bring
  // them back.
  ClearShapes();
  if (!node) throw EXmlError("XML Node is not assigned");
  // LoadChildren calls back into this method for each child, so the depth is checked at every
  // level before going further down.
  if (NodeDepth(node) > kMaxShapeDepth) throw EXmlError("Shapes are nested too deeply");
  LoadOwnValues(node);
  LoadChildren(node);
  if (FDocument) FDocument->ShapeLoadAdditionalInfo(this, node);
}

void TdtpShape::LoadOwnValues(pugi::xml_node node) {
  // Values go straight into the fields, not through the setters, so loading stores no undo records
  // and lays out no children. A missing Id keeps the current one, whereas a missing Name becomes
  // empty.
  FId = ReadString(node, "Id", FId);
  FAllowResize = ReadBool(node, "AllowResize", true);
  FAllowMove = ReadBool(node, "AllowMove", true);
  FAllowRotate = ReadBool(node, "AllowRotate", true);
  FAllowSelect = ReadBool(node, "AllowSelect", true);
  FAllowDelete = ReadBool(node, "AllowDelete", true);
  FAllowEdit = ReadBool(node, "AllowEdit", true);
  FAspectRatio = static_cast<float>(ReadFloat(node, "AspectRatio", 0));
  FCurbLeft = static_cast<float>(ReadFloat(node, "CurbLeft", 0));
  FCurbTop = static_cast<float>(ReadFloat(node, "CurbTop", 0));
  FCurbRight = static_cast<float>(ReadFloat(node, "CurbRight", 0));
  FCurbBottom = static_cast<float>(ReadFloat(node, "CurbBottom", 0));
  // Without an Anchors element the shape keeps the anchors it already has.
  if (pugi::xml_node anchors = FindNode(node, "Anchors")) FAnchors = LoadAnchors(anchors);
  FConstraints.MinHeight = static_cast<float>(ReadFloat(node, "ConstraintMinHeight", 0));
  FConstraints.MinWidth = static_cast<float>(ReadFloat(node, "ConstraintMinWidth", 0));
  FConstraints.MaxHeight = static_cast<float>(ReadFloat(node, "ConstraintMaxHeight", 0));
  FConstraints.MaxWidth = static_cast<float>(ReadFloat(node, "ConstraintMaxWidth", 0));
  // CacheAngle also refreshes the cosine and sine, which a plain assignment would leave at the old
  // angle.
  CacheAngle(ReadDocValue(node, "DocAngle"));
  FDocLeft = ReadDocValue(node, "DocLeft");
  FDocTop = ReadDocValue(node, "DocTop");
  FDocHeight = ReadDocValue(node, "DocHeight");
  FDocWidth = ReadDocValue(node, "DocWidth");
  FFlipped = ReadBool(node, "Flipped", false);
  FMirrored = ReadBool(node, "Mirrored", false);
  FName = ReadString(node, "Name", "");
  FGrouped = ReadBool(node, "Grouped", false);
  FPreserveAspect = ReadBool(node, "PreserveAspect", false);
  FTag = ReadInteger(node, "Tag", 0);
  FVisible = ReadBool(node, "Visible", true);
  FMasterAlpha = ReadInteger(node, "MasterAlpha", 255);
  // Runs last because the effective curbs depend on the curbs and on the mirrored, flipped and
  // grouped flags read above.
  UpdateCurbs();
}

void TdtpShape::LoadChildren(pugi::xml_node node) {
  int i = 0;
  for (pugi::xml_node element = node.first_child(); element; element = element.next_sibling()) {
    if (!IsShapeElement(element)) continue;
    // Children that survived ClearShapes are matched with the elements in order and reused; past
    // the last one the result is null and a new child is made.
    TdtpShape* child = GetShapes(i++);
    TdtpShape* created = nullptr;
    try {
      if (!child) {
        auto shape = FindShapeClass(ReadString(element, "ClassName", "")).Create();
        // The raw pointer stays good after the move, as the list then owns the same object, and it
        // marks the child as made here.
        created = child = shape.get();
        AddShape(std::move(shape));
      }
      child->LoadFromXml(element);
      child->Loaded();
    } catch (const std::runtime_error& error) {
      // A std::runtime_error is reported here for the one child; other exceptions leave the loop
      // and end the load.
      LoadError(error.what());
      // Only a child made for this element goes; a reused fixed child stays in its place.
      if (created) {
        DeleteShape(IndexOfShape(created));
        // Steps back so that the next element gets the index the deleted child had.
        --i;
      }
    }
  }
}

std::unique_ptr<TdtpShape> TdtpShape::CreateFromXml(pugi::xml_node node) {
  if (!node) throw EXmlError("XML Node is not assigned");
  // The caller owns the result. Unlike LoadChildren, this neither adds the shape to a parent nor
  // calls Loaded.
  std::unique_ptr<TdtpShape> shape = FindShapeClass(ReadString(node, "ClassName", "")).Create();
  shape->LoadFromXml(node);
  return shape;
}

std::string ShapeToString(TdtpShape& shape) {
  TzsStorage* storage = shape.GetStorage();
  std::vector<std::string> names;
  // Without a storage the list of names stays empty.
  if (storage) shape.GetResourceNames(names);
  pugi::xml_document document;
  shape.SaveToXml(document.append_child("shape"));
  return PackResources(storage, names, document);
}

void TdtpShape::LoadFromString(std::string_view package) {
  // An empty package leaves the shape as it is, children included.
  if (package.empty()) return;
  TResourcePackage unpacked;
  UnpackResources(package, unpacked);
  // Resources go into the storage before the XML is read, so the streams it names are there when
  // the shape loads.
  StoreResources(GetStorage(), unpacked);
  LoadFromXml(unpacked.Xml.document_element());
  Loaded();
}

void TdtpShape::Assign(TdtpShape& source) {
  // Clearing first would lose the very children to be copied.
  if (&source == this) return;
  ClearShapes();
  // The copy travels as a package, which carries the resources along with the values and children.
  // Event handlers are not part of it, so AssignEvents brings them over afterwards.
  LoadFromString(ShapeToString(source));
  AssignEvents(source);
}

std::unique_ptr<TdtpShape> TdtpShape::Clone() {
  const int mode = GetStorageMode();
  // The copy is built from the XML alone, with no package of resources beside it, so the resource
  // data has to be inside that XML while it is written.
  SetStorageMode(kEmbedded);
  try {
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("shape");
    SaveToXml(node);
    std::unique_ptr<TdtpShape> copy = CreateFromXml(node);
    // The mode is put back on success and on failure, or later saves of this shape would go on
    // embedding its data.
    SetStorageMode(mode);
    return copy;
  } catch (...) {
    SetStorageMode(mode);
    throw;
  }
}

}  // namespace engine
