// Playback of the records: the dispatch, the object table and the saved states.
#include "engine/metafile/metafile_playback.h"

#include <cstring>
#include <utility>

#include "engine/fonts/utf16_text.h"

namespace engine {

// Turns the bytes of a metafile into a flat drawing by walking its records in order and letting
// each one change the playback state or add to the drawing. State records write into FDc, object
// records into the table that Slot guards, and path records into FPath. Drawing records read all
// of these, so the order of the records decides the result. Selecting copies an object into FDc,
// and saving copies the whole of FDc onto a stack. The finished drawing is moved out at the end,
// so one playback object serves for one run.
TMetafileDrawing TMetafilePlayback::Run() {
  const std::string& bytes = FPlayer.FBytes;
  size_t offset = 0;
  while (offset < bytes.size()) {
    uint32_t size;
    std::memcpy(&size, bytes.data() + offset + 4, 4);
    const TEmfRecord r(bytes.data() + offset, size);
    if (r.Type() == emrEof) break;
    Play(r);
    offset += size;
  }
  // Raster operations wait in FRaster for a partner to join; without this flush the ones at the
  // end of the metafile would never reach the drawing.
  FlushRaster();
  return std::move(FDrawing);
}

// Offsets count from the start of the record, whose type and size fill the first 8 bytes. Types
// not listed fall to the default and are skipped.
void TMetafilePlayback::Play(const TEmfRecord& r) {
  switch (r.Type()) {
    case emrPolyBezier:
    case emrPolygon:
    case emrPolyline:
    case emrPolyBezierTo:
    case emrPolylineTo:
      PlayPoly(r, false);
      break;
    case emrPolyBezier16:
    case emrPolygon16:
    case emrPolyline16:
    case emrPolyBezierTo16:
    case emrPolylineTo16:
      PlayPoly(r, true);
      break;
    case emrPolyPolyline:
    case emrPolyPolygon:
      PlayPolyPoly(r, false);
      break;
    case emrPolyPolyline16:
    case emrPolyPolygon16:
      PlayPolyPoly(r, true);
      break;
    case emrEllipse:
    case emrRectangle:
    case emrRoundRect:
      PlayShape(r);
      break;
    case emrArc:
    case emrChord:
    case emrPie:
    case emrArcTo:
      PlayArc(r);
      break;
    case emrSetWindowExtEx:
      FDc.WinExtX = r.I32(8), FDc.WinExtY = r.I32(12);
      break;
    case emrSetWindowOrgEx:
      FDc.WinOrgX = r.I32(8), FDc.WinOrgY = r.I32(12);
      break;
    case emrSetViewportExtEx:
      FDc.VpExtX = r.I32(8), FDc.VpExtY = r.I32(12);
      break;
    case emrSetViewportOrgEx:
      FDc.VpOrgX = r.I32(8), FDc.VpOrgY = r.I32(12);
      break;
    case emrSetMapMode:
      FDc.MapMode = r.U32(8);
      break;
    case emrSetPolyFillMode:
      FDc.FillMode = r.U32(8) == 2 ? platform::pfWinding : platform::pfAlternate;
      break;
    case emrSetTextColor:
      FDc.TextColor = r.U32(8);
      break;
    case emrSetBkColor:
      FDc.BkColor = r.U32(8);
      break;
    case emrSetBkMode:
      FDc.BkMode = r.U32(8);
      break;
    case emrSetTextAlign:
      FDc.TextAlign = r.U32(8);
      break;
    case emrIntersectClipRect:
      ClipRect(r, ccAnd);
      break;
    case emrExcludeClipRect:
      ClipRect(r, ccDiff);
      break;
    case emrSelectClipPath:
      SelectClipPath(r.U32(8));
      break;
    case emrExtSelectClipRgn:
      SelectClipRegion(r);
      break;
    case emrBitBlt:
    case emrStretchBlt:
    case emrMaskBlt:
    case emrStretchDIBits:
      PlayBlt(r);
      break;
    case emrAlphaBlend:
    case emrTransparentBlt:
      PlayBlend(r);
      break;
    case emrExtCreateFontIndirectW:
      CreateFont(r);
      break;
    case emrExtTextOutW:
      PlayText(r);
      break;
    case emrMoveToEx:
      MoveTo(r.I32(8), r.I32(12));
      break;
    case emrLineTo:
      LineTo(r.I32(8), r.I32(12));
      break;
    case emrSaveDC:
      // Checked before the push, so the stack never holds more than kMaxSaveDepth states.
      if (FSaved.size() >= TMetafilePlayer::kMaxSaveDepth) InvalidMetafile("save depth");
      FSaved.push_back(FDc);
      break;
    case emrRestoreDC:
      RestoreDC(r.I32(8));
      break;
    case emrSetWorldTransform:
      FDc.World = {r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28)};
      break;
    case emrModifyWorldTransform:
      ModifyWorld(r);
      break;
    case emrSelectObject:
      Select(r.U32(8));
      break;
    case emrCreatePen: {
      const uint32_t style = r.U32(12);
      // The low four bits hold the pen's line style, and 5 is the null pen. Assigning the whole
      // slot drops whatever object the index held before.
      Slot(r.U32(8)) = {TPenObject{(style & 0xF) == 5, r.U32(24), double(r.I32(16))}, {}, {}};
      break;
    }
    case emrExtCreatePen: {
      const uint32_t style = r.U32(28);
      Slot(r.U32(8)) = {TPenObject{(style & 0xF) == 5, r.U32(40), double(r.U32(32))}, {}, {}};
      break;
    }
    case emrCreateBrushIndirect: {
      const uint32_t style = r.U32(12);
      // Solid and hatched brushes paint in their colour; hollow and pattern brushes not at all.
      Slot(r.U32(8)) = {{}, TBrushObject{style != 0 && style != 2, r.U32(16)}, {}};
      break;
    }
    case emrDeleteObject:
      // A pen, brush or font already selected stays in use, because FDc holds its own copy.
      Slot(r.U32(8)) = {};
      break;
    case emrBeginPath:
      FInPath = true;
      FPath.clear();
      break;
    case emrEndPath:
      // The figures stay in FPath for the fill, stroke or clip record that follows.
      FInPath = false;
      break;
    case emrAbortPath:
      FInPath = false;
      FPath.clear();
      break;
    case emrCloseFigure:
      if (FInPath && !FPath.empty()) FPath.back().Closed = true;
      break;
    case emrFillPath:
      DrawPath(true, false);
      break;
    case emrStrokeAndFillPath:
      DrawPath(true, true);
      break;
    case emrStrokePath:
      DrawPath(false, true);
      break;
    default:
      break;
  }
}

// Index 0 is refused, so a table of 4 entries accepts 1 to 3.
TGdiObject& TMetafilePlayback::Slot(uint32_t index) {
  if (index == 0 || index >= FObjects.size()) InvalidMetafile("object index");
  return FObjects[index];
}

void TMetafilePlayback::Select(uint32_t index) {
  if (index & kStockFlag) {
    // Stock brushes 0 to 4, from white to black; being greys, they read the same in either byte
    // order.
    static const uint32_t kBrushes[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0};
    const uint32_t stock = index & ~kStockFlag;
    if (stock < 5)
      FDc.Brush = {false, kBrushes[stock]};
    else if (stock == 5)
      FDc.Brush = {true, 0};
    else if (stock == 6)
      FDc.Pen = {false, 0xFFFFFF, 0};
    else if (stock == 7)
      FDc.Pen = {false, 0, 0};
    else if (stock == 8)
      FDc.Pen = {true, 0, 0};
    else if (stock >= 10 && stock <= 17 && stock != 15)
      FDc.Font = {};
    return;
  }
  const TGdiObject& object = Slot(index);
  // A slot holds at most one kind of object, and an empty one leaves FDc as it is.
  if (object.Pen) FDc.Pen = *object.Pen;
  if (object.Brush) FDc.Brush = *object.Brush;
  if (object.Font) FDc.Font = *object.Font;
}

void TMetafilePlayback::CreateFont(const TEmfRecord& r) {
  TFontObject font;
  font.Height = r.I32(12);
  font.Width = r.I32(16);
  font.Escapement = r.I32(20);
  font.Weight = r.I32(28);
  font.Italic = r.U8(32) != 0;
  font.Underline = r.U8(33) != 0;
  font.StrikeOut = r.U8(34) != 0;
  std::u16string name;
  // A name that fills all 32 units has no terminating zero, so the count ends the loop too.
  for (size_t i = 0; i < 32; ++i) {
    const uint16_t unit = r.U16(40 + 2 * i);
    if (unit == 0) break;
    name.push_back(static_cast<char16_t>(unit));
  }
  // An empty name keeps the default face of TFontObject.
  if (!name.empty()) font.Name = FromUtf16(name);
  Slot(r.U32(8)) = {{}, {}, std::move(font)};
}

void TMetafilePlayback::RestoreDC(int32_t relative) {
  const int64_t depth = static_cast<int64_t>(FSaved.size());
  // Negative values count back from the newest state, positive ones from the oldest, starting at
  // 1. With 3 saved, -1 gives index 2 and 1 gives index 0; 0 gives -1 and is refused.
  const int64_t target = relative < 0 ? depth + relative : int64_t{relative} - 1;
  if (target < 0 || target >= depth) InvalidMetafile("restore without save");
  FDc = FSaved[static_cast<size_t>(target)];
  // Drops the restored state and all saved after it, so the copy into FDc has to come first.
  FSaved.resize(static_cast<size_t>(target));
}

void TMetafilePlayback::ModifyWorld(const TEmfRecord& r) {
  const TXform x{r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28)};
  switch (r.U32(32)) {
    case 1:
      FDc.World = {};
      break;
    case 2:
      // The new transform acts before the current one. Scaling by 2 onto a shift of 10 takes x = 1
      // to 12, while mode 3 shifts first and gives 22.
      FDc.World = x.Then(FDc.World);
      break;
    case 3:
      FDc.World = FDc.World.Then(x);
      break;
    case 4:
      FDc.World = x;
      break;
    default:
      InvalidMetafile("world transform mode");
  }
}

}  // namespace engine
