#pragma once

#include <pugixml.hpp>

#include <string>

#include "persist/persist_xml.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace persisttest {

// A definition file in a fresh folder, pumped into another file of the folder.
class TPumpFixture {
 public:
  std::string Source() const { return (FDir / "album.def").string(); }
  std::string Target() const { return (FDir / "copy.def").string(); }
  const testsupport::TempDir& Dir() const { return FDir; }

  // Writes text as the source and pumps it whole into the target; returns the target's bytes.
  std::string Pump(const std::string& text, uint8_t kind = persist::TPersists::kSave) {
    testsupport::WriteFileBytes(Source(), text);
    Reader.Kind = kind;
    Reader.Transfer(Writer, Reader);
    return testsupport::ReadFileBytes(Target());
  }

  // The pumped target as a tree.
  pugi::xml_document PumpToTree(const std::string& text, uint8_t kind = persist::TPersists::kSave) {
    const std::string bytes = Pump(text, kind);
    pugi::xml_document tree;
    tree.load_buffer(bytes.data(), bytes.size(), pugi::parse_cdata | pugi::parse_escapes);
    return tree;
  }

  testsupport::TempDir FDir;
  persist::TPersistXML Reader{Source()};
  persist::TPersistXML Writer{Target()};
};

}  // namespace persisttest
