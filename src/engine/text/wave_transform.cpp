/*
 * Keeps the three values of a sine wave and moves them to and from XML. The setters share Store,
 * which lays the owner out again only when a value really changes.
 */
#include "engine/text/wave_transform.h"

#include "engine/storage/xml_values.h"
#include "engine/text/dtp_polygon_text.h"

namespace engine {

void TWaveTransform::Store(float& field, float value) {
  if (value == field) return;
  field = value;
  if (FOwner) FOwner->Relayout();
}

void TWaveTransform::SetWaveLength(float value) { Store(FWaveLength, value); }

void TWaveTransform::SetWaveShift(float value) { Store(FWaveShift, value); }

void TWaveTransform::SetAmplitude(float value) { Store(FAmplitude, value); }

// Writes the fields directly, without Store, so loading causes no layout; the caller lays the text
// out afterwards.
void TWaveTransform::LoadFromXml(pugi::xml_node node) {
  FWaveLength = static_cast<float>(ReadFloat(node, "WaveLength", 0));
  FWaveShift = static_cast<float>(ReadFloat(node, "WaveShift", 0));
  FAmplitude = static_cast<float>(ReadFloat(node, "Amplitude", 0));
}

void TWaveTransform::SaveToXml(pugi::xml_node node) const {
  WriteFloat(node, "WaveLength", FWaveLength, 0);
  WriteFloat(node, "WaveShift", FWaveShift, 0);
  WriteFloat(node, "Amplitude", FAmplitude, 0);
}

}  // namespace engine
