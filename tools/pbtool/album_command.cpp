// Album page operations run from a script (SCRIPT "-" reads standard input), one per line, "#"
// starting a comment; the album's pages, logical pages, numbers and labels are printed as JSON:
//   create [WIDTH HEIGHT]     a new album whose pages are WIDTH x HEIGHT mm (600 x 300)
//   editor                    set up as the editor does (no copy/paste manager)
//   add KIND...               append pages: DC double cover, SC single cover, P page,
//                             EE NE EN NN a spread by the editable flags of its halves
//   insert INDEX KIND         insert a page before page INDEX (from 0)
//   delete INDEX              delete page INDEX
//   move FROM TO              move page FROM to TO
//   count N                   make the album N editable pages long
//   numbers MODE              page numbers: 0 none, 3 bottom centre
//   editable PAGE HALF on|off make a logical page editable or not
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/document/double_tapa.h"
#include "album/document/tapa_simple.h"
#include "album/shapes/memo_num_pag_shape.h"
#include "commands.h"
#include "platform/number_text.h"

namespace pbtool {
namespace {

class TScript {
 public:
  void Run(std::istream& in) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      try {
        RunLine(line);
      } catch (const std::runtime_error& error) {
        throw std::runtime_error("line " + std::to_string(number) + ": " + error.what());
      }
    }
  }

  void Print() const {
    const album::TDocument& document = Document();
    std::printf("{\"editablePages\": %d, \"pages\": [", document.GetEditablePageCount());
    for (int k = 0; k < document.GetPageCount(); ++k) {
      const album::TPage& page = *document.GetPage(k);
      std::printf(
          "%s\n  {\"index\": %d, \"class\": %s, \"kind\": %d, \"cover\": %s, "
          "\"label\": %s, \"title\": %s, \"logicPages\": [",
          k ? "," : "", k, Quoted(page.ClassName()).c_str(), page.GetPageKind(),
          page.IsCover() ? "true" : "false", Quoted(page.GetPageLabel()).c_str(),
          Quoted(page.GetTitle()).c_str());
      for (int i = 0; i < page.GetLogicPagesCnt(); ++i) PrintLogicPage(page.GetLogicPage(i), i);
      std::printf("]}");
    }
    std::printf("\n]}\n");
  }

 private:
  static std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
      if (c == '"' || c == '\\') {
        quoted += '\\';
        quoted += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
        quoted += escaped;
      } else {
        quoted += c;
      }
    }
    return quoted + "\"";
  }

  static void PrintLogicPage(const album::TLogicPage& logic, int index) {
    const album::TMemoNumPagShape* number = logic.NumberShape();
    std::printf(
        "%s{\"left\": %g, \"top\": %g, \"width\": %g, \"height\": %g, \"editable\": %s, "
        "\"virtualCover\": %s, \"number\": %d, \"numberText\": %s}",
        index ? ", " : "", logic.Left(), logic.Top(), logic.Width(), logic.Height(),
        logic.Editable() ? "true" : "false", logic.GetVirtualCover() ? "true" : "false",
        logic.PageNumber(), number ? Quoted(number->Text()).c_str() : "null");
  }

  static int Integer(const std::string& text) {
    int32_t value = 0;
    if (!platform::TryParseInt(text, value)) throw std::runtime_error("not a number: " + text);
    return value;
  }

  static float Length(const std::string& text) {
    double value = 0;
    if (!platform::TryParseFloat(text, value) || !(value > 0) || value > 10000)
      throw std::runtime_error("not a length in millimetres: " + text);
    return static_cast<float>(value);
  }

  static std::unique_ptr<album::TPage> MakePage(const std::string& kind) {
    if (kind == "DC") return std::make_unique<album::TDoubleTapa>();
    if (kind == "SC") return std::make_unique<album::TTapaSimple>();
    if (kind == "P") return std::make_unique<album::TPage>();
    if (kind == "EE" || kind == "NE" || kind == "EN" || kind == "NN")
      return std::make_unique<album::TDoublePage>();
    throw std::runtime_error("unknown page kind " + kind);
  }

  album::TDocument& Document() const {
    if (!FDocument) throw std::runtime_error("no album: the script starts with create");
    return *FDocument;
  }

  album::TPage& Page(const std::string& text) const {
    album::TPage* page = Document().GetPage(Integer(text));
    if (!page) throw std::runtime_error("no page " + text);
    return *page;
  }

  void Create(float width, float height) {
    album::InitAlbum();
    FDocument = std::make_unique<album::TDocument>();
    FDocument->SetDefaultPageWidth(width);
    FDocument->SetDefaultPageHeight(height);
  }

  void Add(int index, const std::string& kind) {
    album::TDocument& document = Document();
    if (index == document.GetPageCount())
      document.AddPage(MakePage(kind));
    else
      document.InsertAlbumPage(index, MakePage(kind));
    if (kind.size() == 2 && kind != "DC" && kind != "SC")
      for (int i = 0; i < 2; ++i)
        document.GetPage(index)->GetLogicPage(i).SetEditable(kind[i] == 'E');
  }

  void RunLine(const std::string& line) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) return;
    const std::string& op = w[0];
    const auto need = [&](size_t count) {
      if (w.size() != count + 1)
        throw std::runtime_error(op + " takes " + std::to_string(count) + " values");
    };
    if (op == "create") {
      if (w.size() != 1) need(2);
      Create(w.size() == 3 ? Length(w[1]) : 600, w.size() == 3 ? Length(w[2]) : 300);
    } else if (op == "editor") {
      need(0);
      Document().SetUseCopyPasteManager(false);
      Document().SetDeleteKeyEnabled(false);
    } else if (op == "add") {
      for (size_t i = 1; i < w.size(); ++i) Add(Document().GetPageCount(), w[i]);
    } else if (op == "insert") {
      need(2);
      const int index = Integer(w[1]);
      if (index < 0 || index > Document().GetPageCount())
        throw std::runtime_error("no place " + w[1]);
      Add(index, w[2]);
    } else if (op == "delete") {
      need(1);
      Page(w[1]);
      Document().DeleteAlbumPage(Integer(w[1]));
    } else if (op == "move") {
      need(2);
      Page(w[1]);
      Document().MovePage(Integer(w[1]), Integer(w[2]));
    } else if (op == "count") {
      need(1);
      Document().SetPageCount(Integer(w[1]), nullptr, false);
    } else if (op == "numbers") {
      need(1);
      Document().SetShowPageNumbers(static_cast<uint8_t>(Integer(w[1])));
    } else if (op == "editable") {
      need(3);
      album::TPage& page = Page(w[1]);
      const int half = Integer(w[2]);
      if (half < 0 || half >= page.GetLogicPagesCnt()) throw std::runtime_error("no half " + w[2]);
      if (w[3] != "on" && w[3] != "off") throw std::runtime_error("editable is on or off");
      page.GetLogicPage(half).SetEditable(w[3] == "on");
    } else {
      throw std::runtime_error("unknown operation " + op);
    }
  }

  std::unique_ptr<album::TDocument> FDocument;
};

void Run(const TInvocation& call) {
  const std::string& name = call.Operand(0);
  TScript script;
  if (name == "-") {
    script.Run(std::cin);
  } else {
    std::ifstream file(name);
    if (!file) throw std::runtime_error(name + ": cannot be read");
    script.Run(file);
  }
  script.Print();
}

}  // namespace

const TCommandGroup& AlbumGroup() {
  static const TCommandGroup group{
      "album",
      "run a script of album page operations; print pages, numbers and labels as JSON",
      false,
      {{"run",
        "SCRIPT",
        "run the operations of SCRIPT (\"-\": standard input) on a new album",
        {},
        Run}}};
  return group;
}

}  // namespace pbtool
