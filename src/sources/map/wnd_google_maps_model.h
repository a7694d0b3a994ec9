#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "sources/map/map_view.h"

namespace sources {

// The geocoding answer held no place.
class EMapSearchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The map window's model: its own page with the map element and the page functions, the place
// search through the geocoding service and the snapshot of the view as a JPEG file.
//
// The map script is the installation's file when it has one, else the map service's fixed
// address: a settings value never decides what script the page runs. Coordinates reach the page
// only as numbers read from the geocoding answer.
class TWNDGoogleMapsModel {
 public:
  static constexpr const char* kCaption = "Captura el mapa";
  static constexpr const char* kMapElement = "map_canvas";
  // The map API's fixed address; the page adds "file=api", "v=2.x" and the key.
  static constexpr const char* kPinnedScript = "https://maps.google.com/maps";
  // Beside the executable's folder, in "..\recursos\".
  static constexpr const char* kInstalledScript = "maps/map_api.js";
  static constexpr int kSearchZoom = 10;
  static constexpr int kSnapshotQuality = 95;
  static constexpr size_t kMaxAnswerBytes = 64 * 1024;
  static constexpr int kConnectTimeoutMs = 10000;
  static constexpr int kReceiveTimeoutMs = 20000;

  struct TSettings {
    std::string GeocodeAddress;         // the geocoding service's address, without a query
    std::string Key;                    // the map API key
    std::filesystem::path ResourceDir;  // the installation's "recursos" folder
  };

  static constexpr const char* kUnavailable = "El mapa no está disponible en esta instalación.";

  // The installation's: the key of "secrets.cfg" [MAPS] KEY, the address of "connect.cfg"
  // [MAPS] GEOCODE; raises foundation::ESecretMissing without the key.
  static TSettings InstalledSettings();
  // Whether the installation has a map: a key of 86 letters, digits, "-" and "_" and an http
  // or https geocoding address.
  static bool Installed();

  // Raises std::invalid_argument for a key that is not a token of letters, digits, "-" and
  // "_", or a geocoding address that is not http or https.
  TWNDGoogleMapsModel(IMapView& view, TSettings settings);

  // The address the page loads the map API from, and the page itself.
  std::string ScriptAddress() const;
  std::string MapPage() const;

  // The view's first complete document: writes the page, once.
  void WBDocumentComplete();
  // "Buscar": raises EMapSearchError for an answer without coordinates, and the HTTP layer's
  // error when the service cannot be reached.
  void BSearchClick(const std::string& place);
  // "Mostrar navegador".
  void BControlsClick();
  // The view's picture as a JPEG file; false when it shows nothing.
  bool SaveSnapshot(const std::filesystem::path& file);

  std::string GeocodeRequest(const std::string& place) const;
  struct TPlace {
    double Latitude;
    double Longitude;
  };
  // The third and fourth comma-separated fields; none when they are no coordinates.
  static std::optional<TPlace> ParseGeocodeAnswer(const std::string& answer);
  static std::string LoadMapCall(const TPlace& place);

 private:
  IMapView& FView;
  TSettings FSettings;
  bool FPageWritten = false;
};

}  // namespace sources
