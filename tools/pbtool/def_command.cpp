// Album definitions: check one, print its tree, pump one into another file, open one into an
// album and save that again.
#include <cstdio>
#include <string>

#include "album/document/document.h"
#include "commands.h"
#include "definition_reader.h"
#include "persist/persist_doc.h"
#include "persist/persist_xml.h"

namespace pbtool {
namespace {

// A writer that keeps nothing but what the summary shows: the pages and their shapes as the
// pump delivers them.
class TSummaryWriter : public persist::IPersistWriter {
 public:
  // With print false the overrides still count but write nothing, so check and tree run the very
  // same transfer and differ only in their output.
  explicit TSummaryWriter(bool print) : FPrint(print) {}

  void SetName(const std::string& name) override { Print("album \"" + name + "\"\n"); }
  // The counter goes up before SetPageName prints it, so the first page shows as page 1. The abort
  // flag is left as it came in, so this writer doesn't ask for a stop.
  void BeginPage(const TPageClass* /*pageClass*/, bool& /*abort*/) override { ++FPages; }
  // Leaves the line open without a newline; SetPageClass adds the class and ends it. The output
  // reads well only when a page's name arrives before its class.
  void SetPageName(const std::string& name) override {
    Print("page " + std::to_string(FPages) + " \"" + name + "\"");
  }
  void SetPageClass(const std::string& name) override { Print(" " + name + "\n"); }
  // Shapes are counted across the whole album and not restarted for a page, so Shapes() is a
  // total.
  void BeginShape(const TShapeClass* /*shapeClass*/) override { ++FShapes; }
  void SetShapeClass(const std::string& name) override { Print("  " + name + "\n"); }
  void SetEffectClass(const std::string& name) override { Print("    effect " + name + "\n"); }
  void SetPreEffectClass(const std::string& name) override {
    Print("    pre-effect " + name + "\n");
  }

  int Pages() const { return FPages; }
  int Shapes() const { return FShapes; }

 private:
  // The one place that looks at FPrint; text goes through fputs, so a percent sign in an album or
  // page name is printed as it stands.
  void Print(const std::string& text) const {
    if (FPrint) std::fputs(text.c_str(), stdout);
  }
  bool FPrint;
  int FPages = 0;
  int FShapes = 0;
};

// The reader drives the summary writer: Transfer calls the overrides as it goes through the
// definition, and the counts are complete only once it has returned. A definition that makes
// Transfer throw therefore prints no summary line, though tree may already have shown some pages.
void Summarise(const TInvocation& call, bool print) {
  persist::TPersistXML reader(call.Operand(0));
  reader.Kind = persist::TPersists::kSave;
  TSummaryWriter summary(print);
  reader.Transfer(summary, reader);
  std::printf("%s: %d pages, %d shapes\n", call.Operand(0).c_str(), summary.Pages(),
              summary.Shapes());
}

void Check(const TInvocation& call) { Summarise(call, false); }

void Tree(const TInvocation& call) { Summarise(call, true); }

// Joins two XML ends directly, with no album document between them, unlike Reopen.
void Pump(const TInvocation& call) {
  persist::TPersistXML reader(call.Operand(0));
  persist::TPersistXML writer(call.Operand(1));
  // The bounds 0 and 8 given to Number keep the value within a uint8_t, so the cast loses nothing.
  // Without --kind the transfer counts as a save.
  reader.Kind = static_cast<uint8_t>(call.Number("--kind", persist::TPersists::kSave, 0, 8));
  reader.Transfer(writer, reader);
  std::printf("%s: pumped from %s\n", call.Operand(1).c_str(), call.Operand(0).c_str());
}

// Opens IN into an album, its pictures found in --images, and saves the album as OUT with its
// page thumbnails in --thumbs.
void Reopen(const TInvocation& call) {
  // Works in two transfers: the first fills this document from IN, the second reads it back
  // through an adapter into OUT. The adapter is given the document's address, so the document is
  // declared first and outlives it.
  album::TDocument document;
  ReadDefinitionInto(document, call.Operand(0), call.Value("--images").value_or(""));
  persist::TPersistDoc adapter(&document);
  // Here the adapter is the source, so the kind and the thumbnail folder are set on it and not on
  // the target, and before Transfer starts.
  adapter.Kind = persist::TPersists::kSave;
  adapter.ThumbsDir = call.Value("--thumbs").value_or("");
  persist::TPersistXML target(call.Operand(1));
  adapter.Transfer(target, adapter);
  std::printf("%s: reopened from %s, %d pages\n", call.Operand(1).c_str(), call.Operand(0).c_str(),
              document.GetPageCount());
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference and the
// pointers taken into its commands stay valid.
const TCommandGroup& DefGroup() {
  static const TCommandGroup group{
      "def",
      "album definitions: check, print the tree, pump into another file, reopen as an album",
      false,
      {{"check", "FILE", "read the whole definition and count its pages and shapes", {}, Check},
       {"tree", "FILE", "print the pages, shapes and effects as they travel", {}, Tree},
       {"pump",
        "IN OUT",
        "pump IN into the definition file OUT",
        {{"--kind", "N", "what the transfer is for, 0 to 8 (3, a save, by default)"}},
        Pump},
       {"reopen",
        "IN OUT",
        "open IN into an album and save the album as OUT",
        {{"--images", "DIR", "the folder of the album's pictures"},
         {"--thumbs", "DIR", "the folder the page thumbnails are stored in (none by default)"}},
        Reopen}}};
  return group;
}

}  // namespace pbtool
