#pragma once

#include <cmath>
#include <numbers>

namespace pugi {
class xml_node;
}

namespace engine {

class TdtpPolygonText;

// One sine wave that displaces a text's outline; lengths in millimetres. Changing a value lays
// the owner out again (no undo record).
class TWaveTransform {
 public:
  explicit TWaveTransform(TdtpPolygonText* owner) : FOwner(owner) {}
  virtual ~TWaveTransform() = default;
  TWaveTransform(const TWaveTransform&) = delete;
  TWaveTransform& operator=(const TWaveTransform&) = delete;

  // "WaveLength", "WaveShift" and "Amplitude", default 0.
  virtual void LoadFromXml(pugi::xml_node node);
  virtual void SaveToXml(pugi::xml_node node) const;

  float WaveLength() const { return FWaveLength; }
  void SetWaveLength(float value);
  float WaveShift() const { return FWaveShift; }
  void SetWaveShift(float value);
  float Amplitude() const { return FAmplitude; }
  void SetAmplitude(float value);
  // A wave moves points only with a positive length and an amplitude.
  bool IsActive() const { return FWaveLength > 0 && FAmplitude != 0; }
  // How far a point at coordinate v (millimetres) along the wave is moved across it, in 16.16.
  double Displacement(double v) const { return TCurve(*this)(v); }

  // Displacement with the wave's quotient worked out once, for a loop over many points.
  class TCurve {
   public:
    explicit TCurve(const TWaveTransform& wave)
        : FFactor(2 * std::numbers::pi / wave.FWaveLength),
          FShift(wave.FWaveShift),
          FAmplitude(wave.FAmplitude) {}
    double operator()(double v) const {
      return std::sin(FFactor * (v + FShift)) * FAmplitude * 65536;
    }

   private:
    double FFactor;
    double FShift;
    double FAmplitude;
  };

 private:
  void Store(float& field, float value);

  TdtpPolygonText* FOwner;
  float FWaveLength = 0;
  float FWaveShift = 0;
  float FAmplitude = 0;
};

}  // namespace engine
