#pragma once

#include <pugixml.hpp>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/shapes/dtp_shape.h"
#include "engine/shapes/shape_class_registry.h"
#include "engine/storage/xml_values.h"

namespace enginetest {

// A shape kind whose resources live in archive streams named by a saved "Resources" element.
class ResourceShape : public engine::TdtpShape {
 public:
  static constexpr const char* kClassName = "TTestResourceShape";
  const char* ClassName() const override { return kClassName; }

  void GetResourceNames(std::vector<std::string>& names) const override {
    TdtpShape::GetResourceNames(names);
    names.insert(names.end(), resources.begin(), resources.end());
  }
  void SaveToXml(pugi::xml_node node) override {
    TdtpShape::SaveToXml(node);
    std::string joined;
    for (const std::string& r : resources) joined += r + ";";
    engine::WriteString(node, "Resources", joined);
  }
  void LoadFromXml(pugi::xml_node node) override {
    TdtpShape::LoadFromXml(node);
    resources.clear();
    std::istringstream parts(engine::ReadString(node, "Resources", ""));
    for (std::string part; std::getline(parts, part, ';');) resources.push_back(part);
  }
  void Loaded() override { ++loadedCount; }

  std::vector<std::string> resources;
  int loadedCount = 0;
};

// A shape kind that fails to load when its element says so.
class FailingShape : public engine::TdtpShape {
 public:
  static constexpr const char* kClassName = "TTestFailingShape";
  const char* ClassName() const override { return kClassName; }
  void LoadFromXml(pugi::xml_node node) override {
    TdtpShape::LoadFromXml(node);
    if (engine::ReadBool(node, "Fail", false)) throw std::runtime_error("broken " + Name());
  }
};

inline void RegisterTestShapeClasses() {
  engine::RegisterShapeClass<ResourceShape>();
  engine::RegisterShapeClass<FailingShape>();
}

// The shape's XML as text, as a document saves it under a root "shape".
inline std::string XmlOf(engine::TdtpShape& shape) {
  pugi::xml_document doc;
  shape.SaveToXml(doc.append_child("shape"));
  return engine::SaveXmlToString(doc);
}

}  // namespace enginetest
