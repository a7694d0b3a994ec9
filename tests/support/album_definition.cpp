/*
 * Builds the XML of an album definition as text, from the inside out: frames and cliparts give
 * shape elements, the elements are joined into a page, and the pages into a whole project.
 * AlbumPage only joins its frames' elements and leaves the page itself to AlbumPageOfShapes.
 * Strings are inserted as they stand, without escaping, so callers must pass text that is valid at
 * its place in the XML.
 */
#include "support/album_definition.h"

#include <utility>

namespace testsupport {
namespace {

// std::to_string writes six decimals, and the trailing zeros are then cut: 0.5 goes from
// "0.500000" to "0.5". For 40 the cut stops at the point, leaving "40.", so the zero of the whole
// part survives and only the point is removed.
std::string Number(float value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

TDefinitionFrame::TDefinitionFrame(std::string file, float zoom, float initX, float initY,
                                   int rotate, std::string history)
    : File(std::move(file)),
      Zoom(zoom),
      InitX(initX),
      InitY(initY),
      Rotate(rotate),
      History(std::move(history)) {}

// Effects goes after the inner TBitmapShape but inside elem, so it must hold complete elements or
// be empty.
std::string TDefinitionFrame::Element() const {
  return "<elem clase=\"TBitmapShape\" x=\"0\" y=\"0\" width=\"" + Number(Width) + "\" height=\"" +
         Number(Height) + "\" alpha=\"255\" fixedParams=\"0\" fixedContent=\"" + FixedContent +
         "\" alwaysprint=\"0\" flipped=\"0\" mirrored=\"0\" angle=\"0\" rotate_historic=\"" +
         History + "\"><TBitmapShape widthProp=\"1\" heightProp=\"1\" preserveaspect=\"0\" " +
         "stretch=\"0\" vardocwidth=\"0\" stretchContent=\"0\" isResource=\"" + IsResource +
         "\" zoom=\"" + Number(Zoom) + "\" rotate=\"" + std::to_string(Rotate) + "\" initx=\"" +
         Number(InitX) + "\" inity=\"" + Number(InitY) +
         "\" widthSrc=\"640\" heightSrc=\"480\" fitxer=\"" + File + "\" mascara=\"\" marc=\"\"/>" +
         Effects + "</elem>";
}

std::string AlbumPage(const std::vector<TDefinitionFrame>& frames, const std::string& dpi) {
  std::string shapes;
  for (const TDefinitionFrame& frame : frames) shapes += frame.Element();
  return AlbumPageOfShapes(shapes, dpi);
}

// The dpi reaches only this page's size element; AlbumDefinition writes 254 for the project
// whatever its pages say.
std::string AlbumPageOfShapes(const std::string& shapes, const std::string& dpi) {
  return "<pag classe=\"TPage\"><LogicPages><LogicPage editable=\"-1\" virtual_cover=\"0\"/>"
         "</LogicPages><nom><![CDATA[P]]></nom><size width=\"200\" height=\"100\" dpi=\"" +
         dpi +
         "\"/><automatic active=\"0\"/><plant_despl active=\"0\"/><margins margeInf=\"0\" "
         "margeSup=\"0\" margeEsq=\"0\" margeDret=\"0\"/><DoubleBackground doblebck=\"0\"/>"
         "<fondo filename=\"\"/><formes>" +
         shapes + "</formes></pag>";
}

std::string ClipartElement(const std::string& file) {
  return "<elem clase=\"TClipartShape\" x=\"10\" y=\"10\" width=\"20\" height=\"20\" "
         "alpha=\"255\" fixedParams=\"0\" fixedContent=\"0\" alwaysprint=\"0\" flipped=\"0\" "
         "mirrored=\"0\" angle=\"0\"><TClipartShape fitxer=\"" +
         file + "\" widthSrc=\"1\" heightSrc=\"1\"/></elem>";
}

std::string AlbumDefinition(const std::vector<std::string>& pages) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><prj><nom><![CDATA[Álbum]]></nom>"
      "<default_font name=\"Arial\" size=\"12\" color=\"0\" style=\"0\" alignment=\"0\" "
      "autowordwrap=\"1\"/><properties fixed_bitmapshapes=\"0\" semitransp_margins=\"0\" "
      "low_resolution=\"0.7\" bad_resolution=\"0.5\"/><alerts margins=\"0\" middle=\"0\"/>"
      "<lomo freetypo=\"0\"/><page_number position=\"none\"/><desc><![CDATA[]]></desc>"
      "<tm data=\"27/12/2026\" hora=\"10:00:00\"/><format nMaxImas=\"100\" "
      "IsTemplate=\"False\"/><size width=\"200\" height=\"100\" dpi=\"254\"/><margins "
      "margeEsq=\"0\" margeDret=\"0\" margeInf=\"0\" margeSup=\"0\"/><pages>";
  // Pages keep the order of the vector, and an empty vector still gives a well-formed document
  // with an empty pages element.
  for (const std::string& page : pages) text += page;
  return text + "</pages></prj>";
}

}  // namespace testsupport
