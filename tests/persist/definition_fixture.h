/*
 * Gives tests a complete album definition as a string in memory, byte for byte as it would stand
 * in a file. CanonicalDefinition keeps the XML in a raw literal, whose line ends are plain LF, and
 * hands it to WithCrLf, which puts in the CR characters. Both functions build a new string at each
 * call and share no state; being inline, they can be included from several test sources without
 * clashing at link time. Blanks, attribute order and number forms in the literal are part of the
 * expected bytes, so a cosmetic edit there changes what a test compares.
 */
#pragma once

#include <string>

namespace persisttest {

// Text with each LF as CR LF, the line end of the readable layout.
inline std::string WithCrLf(const std::string& text) {
  // Copies byte by byte. Letters that take several bytes in UTF-8 pass unchanged, because none of
  // their bytes has the value of LF.
  std::string out;
  for (char c : text) {
    // The CR goes in ahead of the LF that the next statement appends, so "a\nb" with three
    // characters becomes "a\r\nb" with four. A CR already standing before the LF is not looked
    // for: the input must have bare LF ends, since "\r\n" would come out as "\r\r\n".
    if (c == '\n') out += '\r';
    out += c;
  }
  // Empty text gives an empty string. A closing LF is converted like the others, and none is added
  // where the text ends without one.
  return out;
}

// A definition of two pages holding one shape of every kind, in the exact form the writer
// gives: pumped from file to file it comes out byte for byte the same.
inline std::string CanonicalDefinition() {
  // The text starts right after the parenthesis, so the XML declaration is at the first byte,
  // where XML wants it; the line end after the closing root tag belongs to the text too. WithCrLf
  // also reaches the memo's two-line CDATA. The calendar's line feeds are character references
  // because an XML parser turns a raw one in an attribute into a blank. 0.699999988079071 is the
  // float nearest 0.7 in fifteen digits, and 20,25 has a comma beside 10.5 with a point: a pump
  // that formatted numbers anew could change these bytes.
  return WithCrLf(R"(<?xml version="1.0" encoding="UTF-8"?>
<prj>
  <nom><![CDATA[Álbum de verano]]></nom>
  <default_font name="Arial" size="12.5" color="255" style="1" alignment="2" autowordwrap="1"/>
  <properties fixed_bitmapshapes="0" semitransp_margins="-1" low_resolution="0.699999988079071" bad_resolution="0.5"/>
  <alerts margins="-1" middle="0"/>
  <lomo freetypo="-1"/>
  <page_number position="bottomright"/>
  <desc><![CDATA[Vacaciones & "amigos"]]></desc>
  <tm data="27/12/2026" hora="10:00:00"/>
  <format nMaxImas="100" IsTemplate="False"/>
  <size width="420" height="297" dpi="300"/>
  <margins margeEsq="5" margeDret="6" margeInf="7" margeSup="8"/>
  <pages>
    <pag classe="TTapaSimple">
      <LogicPages>
        <LogicPage editable="-1" virtual_cover="0"/>
      </LogicPages>
      <nom><![CDATA[Portada]]></nom>
      <size width="210" height="297" dpi="300"/>
      <automatic active="0"/>
      <plant_despl active="-1"/>
      <margins margeInf="1" margeSup="2" margeEsq="3" margeDret="4"/>
      <DoubleBackground doblebck="0"/>
      <fondo filename="fondo.jpg"/>
      <formes>
        <elem clase="TBackGround" x="0" y="0" width="210" height="297" alpha="255" fixedParams="0" fixedContent="0" alwaysprint="0" flipped="0" mirrored="0" angle="0" rotate_historic="">
          <TBackGround widthProp="1" heightProp="1" preserveaspect="0" stretch="-1" vardocwidth="0" stretchContent="-1" isResource="0" zoom="1" rotate="0" initx="0" inity="0" widthSrc="2480" heightSrc="3508" fitxer="fondo.jpg" mascara="" marc="" empty="0" color="clNone"/>
        </elem>
        <elem clase="TBitmapShape" x="10.5" y="20,25" width="100" height="80" alpha="200" fixedParams="0" fixedContent="-1" alwaysprint="0" flipped="-1" mirrored="0" angle="90" rotate_historic="1@2">
          <TBitmapShape widthProp="1.2" heightProp="0.8" preserveaspect="-1" stretch="0" vardocwidth="0" stretchContent="-1" isResource="0" zoom="1.5" rotate="1" initx="-3.25" inity="4" widthSrc="3000" heightSrc="2000" fitxer="foto.jpg" mascara="corazon.png" marc="marco.png"/>
          <efecte nom="Shadow" clase="TShadow">
            <param name="deltax" value="2"/>
            <param name="color" value="0"/>
          </efecte>
          <efecte nom="virtual image" clase="TVirtualImage">
            <param name="disabledprint" value="0"/>
          </efecte>
          <preefecte nom="Auto" clase="TAutoContrastEffect">
            <param name="level" value="1"/>
          </preefecte>
        </elem>
      </formes>
    </pag>
    <pag classe="TDoublePage">
      <LogicPages>
        <LogicPage editable="-1" virtual_cover="0"/>
        <LogicPage editable="0" virtual_cover="-1"/>
      </LogicPages>
      <nom><![CDATA[Páginas 1-2]]></nom>
      <size width="420" height="297" dpi="300"/>
      <automatic active="-1"/>
      <plant_despl active="0"/>
      <margins margeInf="1" margeSup="2" margeEsq="3" margeDret="4"/>
      <DoubleBackground doblebck="-1"/>
      <fondo filename=""/>
      <formes>
        <elem clase="TMemoShape" x="1" y="2" width="3" height="4" alpha="255" fixedParams="0" fixedContent="0" alwaysprint="-1" flipped="0" mirrored="0" angle="0">
          <TMemoShape font="Verdana" color="clBlack" bl="-1" it="0" un="0" tx="0" size="34" justif="1" SourceContent="Línea 1#$#Línea 2" vardocwidth="0" use_in_automatic="-1" valign="2" autowrap="-1" colorback="16777215" transparent_bck="1" oldstyle="0"><![CDATA[Línea 1
Línea 2 <b>]]></TMemoShape>
        </elem>
        <elem clase="TTextShape" x="5" y="6" width="7" height="8" alpha="255" fixedParams="-1" fixedContent="0" alwaysprint="0" flipped="0" mirrored="0" angle="0">
          <TTextShape font="Arial" color="16711680" bl="0" it="-1" un="0" tx="0" style="2" curve="0.5" wavex="0" wavey="1.25" points="1@2@3@4" SourceContent="Título"><![CDATA[Título]]></TTextShape>
        </elem>
        <elem clase="TBubbleShape" x="9" y="10" width="11" height="12" alpha="255" fixedParams="0" fixedContent="0" alwaysprint="0" flipped="0" mirrored="0" angle="0">
          <TBubbleShape font="My Boli" color="clRed" size="20" bl="0" it="0" un="-1" tx="0" anchorx="15" anchory="-2.5" backcolor="-16777192" outlinecolor="16711680" SourceContent="Hola"><![CDATA[¡Hola!]]></TBubbleShape>
        </elem>
        <elem clase="TClipartShape" x="13" y="14" width="15" height="16" alpha="128" fixedParams="0" fixedContent="0" alwaysprint="0" flipped="0" mirrored="-1" angle="45">
          <TClipartShape fitxer="estrella.emf" widthSrc="100" heightSrc="200"/>
        </elem>
        <elem clase="TFormaShape" x="17" y="18" width="19" height="20" alpha="255" fixedParams="0" fixedContent="0" alwaysprint="0" flipped="0" mirrored="0" angle="0">
          <TFormaShape override_brush="-1" override_pen="0" brush_color="255" pen_color="0" pen_width="3" rotate="2" fitxer="forma.wmf"/>
        </elem>
        <elem clase="TCalendarShape" x="21" y="22" width="23" height="24" alpha="255" fixedParams="0" fixedContent="0" alwaysprint="0" flipped="0" mirrored="0" angle="0">
          <TCalendarShape year="2027" month="3" show_weeks="-1" show_year="0" show_month="-1" days_names="L$&#10;M$&#10;X" days_month="Enero$&#10;Febrero" event_day_list="1/3;Fiesta" header_color="255" headerfont_color="0" day_pos="1" show_frame="-1"/>
        </elem>
      </formes>
    </pag>
  </pages>
</prj>
)");
}

}  // namespace persisttest
