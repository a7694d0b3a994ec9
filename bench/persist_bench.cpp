// Reading a 500-page album definition (about 5 MB) and pumping it into a writer that keeps
// nothing, against pugixml parsing the same file.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "persist/persist_xml.h"
#include "ratio.h"

namespace {

constexpr int kPages = 500;
// Each run adds the three elements of kShapes, so a page holds 6 * 3 = 18 shapes and the whole
// album 500 * 18 = 9000.
constexpr int kShapeRuns = 6;

// Leaves prj and pages open for kTail to close, so the two must change together. The same holds
// for pag and formes between kPageHead and kPageTail.
const char* const kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<prj>\r\n  <nom><![CDATA[Bench]]></nom>\r\n"
    "  <desc><![CDATA[]]></desc>\r\n  <tm data=\"1\" hora=\"2\"/>\r\n"
    "  <format nMaxImas=\"0\" IsTemplate=\"0\"/>\r\n"
    "  <size width=\"420\" height=\"297\" dpi=\"300\"/>\r\n"
    "  <margins margeEsq=\"5\" margeDret=\"5\" margeInf=\"5\" margeSup=\"5\"/>\r\n  <pages>\r\n";

const char* const kPageHead =
    "    <pag classe=\"TDoublePage\">\r\n      <LogicPages>\r\n"
    "        <LogicPage editable=\"-1\" virtual_cover=\"0\"/>\r\n"
    "        <LogicPage editable=\"-1\" virtual_cover=\"0\"/>\r\n      </LogicPages>\r\n"
    "      <nom><![CDATA[Página]]></nom>\r\n      <size width=\"420\" height=\"297\" "
    "dpi=\"300\"/>\r\n"
    "      <margins margeInf=\"1\" margeSup=\"2\" margeEsq=\"3\" margeDret=\"4\"/>\r\n"
    "      <fondo filename=\"fondo.jpg\"/>\r\n      <formes>\r\n";

// One picture, one memo and one text element. The picture carries two efecte children with
// parameters of their own, and the memo has a line break and accented letters inside CDATA, so a
// pass meets nested elements, long attribute lists and multi-byte text.
const char* const kShapes =
    "        <elem clase=\"TBitmapShape\" x=\"10.5\" y=\"20\" width=\"100\" height=\"80\" "
    "alpha=\"255\" fixedParams=\"0\" fixedContent=\"0\" alwaysprint=\"0\" flipped=\"0\" "
    "mirrored=\"0\" angle=\"0\" rotate_historic=\"\">\r\n          <TBitmapShape widthProp=\"1\" "
    "heightProp=\"1\" preserveaspect=\"-1\" stretch=\"0\" vardocwidth=\"0\" stretchContent=\"0\" "
    "isResource=\"0\" zoom=\"1.5\" rotate=\"1\" initx=\"0\" inity=\"0\" widthSrc=\"3000\" "
    "heightSrc=\"2000\" fitxer=\"foto.jpg\" mascara=\"\" marc=\"\"/>\r\n"
    "          <efecte nom=\"Shadow\" clase=\"TShadow\">\r\n"
    "            <param name=\"deltax\" value=\"2\"/>\r\n"
    "            <param name=\"deltay\" value=\"2\"/>\r\n          </efecte>\r\n"
    "          <efecte nom=\"RGB\" clase=\"TRGB\">\r\n"
    "            <param name=\"r\" value=\"0\"/>\r\n          </efecte>\r\n        </elem>\r\n"
    "        <elem clase=\"TMemoShape\" x=\"1\" y=\"2\" width=\"3\" height=\"4\" alpha=\"255\" "
    "fixedParams=\"0\" fixedContent=\"0\" alwaysprint=\"0\" flipped=\"0\" mirrored=\"0\" "
    "angle=\"0\">\r\n          <TMemoShape font=\"Verdana\" color=\"clBlack\" bl=\"-1\" it=\"0\" "
    "un=\"0\" tx=\"0\" size=\"34\" justif=\"1\" SourceContent=\"Texto#$#de prueba\" "
    "vardocwidth=\"0\" use_in_automatic=\"0\" valign=\"0\" autowrap=\"-1\" "
    "colorback=\"16777215\" transparent_bck=\"1\" oldstyle=\"0\"><![CDATA[Un texto algo más largo "
    "que el de la plantilla, en dos líneas\r\ncon acentos]]></TMemoShape>\r\n        </elem>\r\n"
    "        <elem clase=\"TTextShape\" x=\"5\" y=\"6\" width=\"7\" height=\"8\" alpha=\"255\" "
    "fixedParams=\"0\" fixedContent=\"0\" alwaysprint=\"0\" flipped=\"0\" mirrored=\"0\" "
    "angle=\"0\">\r\n          <TTextShape font=\"Arial\" color=\"0\" bl=\"0\" it=\"0\" un=\"0\" "
    "tx=\"0\" style=\"0\" curve=\"0\" wavex=\"0\" wavey=\"0\" points=\"\" "
    "SourceContent=\"Título\"><![CDATA[Título]]></TTextShape>\r\n        </elem>\r\n";

const char* const kPageTail = "      </formes>\r\n    </pag>\r\n";
const char* const kTail = "  </pages>\r\n</prj>\r\n";

// The definition, written once per run.
const std::string& DefinitionFile() {
  // The lambda runs on the first call only. Later calls return the stored path, so both benchmarks
  // read the same bytes whichever of them runs first.
  static const std::string path = [] {
    std::string text = kHead;
    for (int page = 0; page < kPages; ++page) {
      text += kPageHead;
      for (int run = 0; run < kShapeRuns; ++run) text += kShapes;
      text += kPageTail;
    }
    text += kTail;
    const std::string file =
        (std::filesystem::temp_directory_path() / "pb_bench_album.def").string();
    // Binary mode keeps the CR LF pairs as written. The temporary stream closes at the end of this
    // statement, so the file is complete before its path is handed out; a file left by an earlier
    // run is overwritten.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }();
  return path;
}

// Keeps nothing: what is measured is the reading and the pump.
class TNullWriter : public persist::IPersistWriter {};

void BM_DefinitionPump(benchmark::State& state) {
  const std::string& file = DefinitionFile();
  // Reader and writer are made once, outside the loop, so constructing them is not timed.
  persist::TPersistXML reader(file);
  reader.Kind = persist::TPersists::kSave;
  TNullWriter writer;
  // The reader drives the transfer and is also passed as its own source; the same reader object
  // serves every iteration.
  for (auto _ : state) reader.Transfer(writer, reader);
  // Both benchmarks count the file's size once per iteration, so their bytes per second can be
  // compared directly.
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(BM_DefinitionPump)->Unit(benchmark::kMillisecond);

void BM_PugixmlParse(benchmark::State& state) {
  const std::string& file = DefinitionFile();
  // The file is opened, read and parsed anew in each iteration, and freeing the string and the
  // tree is timed as well.
  for (auto _ : state) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses round the first iterator keep this line from being parsed as a
    // function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_buffer(bytes.data(), bytes.size()));
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);

}  // namespace

// The number is the highest allowed quotient of the two times: with pugixml at 10 ms, the pump may
// take 30 ms. The strings must match the registered names, which options such as MinTime or
// UseRealTime extend with a suffix.
PB_RATIO(definition_pump_vs_pugixml, "BM_DefinitionPump", "BM_PugixmlParse", 3.0);
