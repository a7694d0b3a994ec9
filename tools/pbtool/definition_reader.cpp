/*
 * Fills the caller's album document from a definition file. After InitAlbum, an XML source, set to
 * open a project and told the pictures folder, is pumped into an adapter over the document.
 */
#include "definition_reader.h"

#include "album/album_init.h"
#include "album/document/document.h"
#include "persist/persist_doc.h"
#include "persist/persist_xml.h"

namespace pbtool {

void ReadDefinitionInto(album::TDocument& document, const std::string& definition,
                        const std::string& imagesFolder) {
  album::InitAlbum();
  persist::TPersistXML source(definition);
  source.Kind = persist::TPersists::kOpenProject;
  source.ImaSrcDir = imagesFolder;
  persist::TPersistDoc adapter(&document);
  source.Transfer(adapter, source);
}

}  // namespace pbtool
