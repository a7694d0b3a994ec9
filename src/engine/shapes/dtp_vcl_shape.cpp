/*
 * Keeps a hosted control as data, stores it in XML and paints a picture of it. SetControl and
 * LoadFromXml both check the class name before they keep a control, and painting and saving skip
 * an empty FControl. Saving writes the class name beside the encoded stream, and loading hands
 * both to ReadControlStream.
 */
#include "engine/shapes/dtp_vcl_shape.h"

#include "engine/shapes/control_painter.h"
#include "engine/shapes/control_stream.h"
#include "engine/storage/xml_values.h"
#include "platform/base64.h"
#include "platform/cp1252.h"

namespace engine {

namespace {

// "Binary" is Base64; older documents carry the raw form, which starts with "TPF0", as 8-bit
// text.
std::string StoredForm(const std::string& text) {
  // Base64 of a stream that starts with "TPF0" begins with "VFBG", so the encoded form does not
  // match this prefix.
  if (text.rfind("TPF0", 0) != 0) return platform::Base64Decode(text);
  std::string bytes;
  if (!platform::TryUtf8ToCp1252(text, bytes))
    throw EControlStreamError("Invalid control stream: not 8-bit text");
  return bytes;
}

}  // namespace

void TdtpVclShape::SetControl(std::optional<TVclControl> control) {
  if (control && !IsHostedControlClass(control->ClassName)) control.reset();
  FControl = std::move(control);
  Refresh();
}

// The picture is one pixel smaller than the shape's device box in each direction, as the
// control is placed there.
void TdtpVclShape::PaintDIB(platform::TBitmap32& bitmap, const TdtpPaintInfo& /*info*/) {
  const TControlPainter& painter = ControlPainter();
  if (!FControl || !painter) return;
  // A device box of 101 by 31 gives a picture of 100 by 30; one pixel or less either way paints
  // nothing.
  const int width = GetDeviceWidth() - 1, height = GetDeviceHeight() - 1;
  if (width <= 0 || height <= 0) return;
  // Device coordinates go into a copy, so painting leaves the stored control unchanged.
  TVclControl placed = *FControl;
  placed.Left = GetDeviceLeft();
  placed.Top = GetDeviceTop();
  placed.Width = width;
  placed.Height = height;
  platform::TBitmap32 picture(width, height);
  picture.Clear(0);
  painter(placed, picture);
  picture.SetDrawMode(platform::dmBlend);
  bitmap.Draw(placed.Left, placed.Top, picture);
}

void TdtpVclShape::SaveToXml(pugi::xml_node node) {
  TdtpEffectShape::SaveToXml(node);
  if (!FControl) return;
  pugi::xml_node control = AddNode(node, "Control");
  WriteString(control, "ClassName", FControl->ClassName, "");
  WriteString(control, "Binary", platform::Base64Encode(WriteControlStream(*FControl)), "");
}

void TdtpVclShape::LoadFromXml(pugi::xml_node node) {
  TdtpEffectShape::LoadFromXml(node);
  // Cleared first, so a node without a usable control does not leave the previous one behind.
  FControl.reset();
  pugi::xml_node control = FindNode(node, "Control");
  if (!control) return;
  const std::string className = ReadString(control, "ClassName", "");
  if (!IsHostedControlClass(className)) return;
  FControl = ReadControlStream(StoredForm(ReadString(control, "Binary", "")), className);
}

}  // namespace engine
