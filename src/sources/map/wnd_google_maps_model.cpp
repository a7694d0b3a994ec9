/*
 * Shows a map page in a web view and moves it to a place the user searches for. The settings are
 * checked on construction, the page is written when the view reports its first document, and a
 * search then runs in order: geocoding request, answer parsed to two numbers, script call into the
 * page. The page's own functions and the calls built here have to agree on names and arguments.
 * Text typed by the user goes into the geocoding request, not into the page's script.
 */
#include "sources/map/wnd_google_maps_model.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <vector>

#include "engine/raster/jpeg_helpers.h"
#include "foundation/settings/app_folders.h"
#include "foundation/settings/connect_settings.h"
#include "foundation/settings/secrets.h"
#include "foundation/soap/http_get.h"
#include "platform/ini_file.h"
#include "sources/map/query_value.h"

namespace sources {

namespace fs = std::filesystem;

namespace {

constexpr size_t kKeyLength = 86;

bool IsKeyCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

// The key is joined to addresses without escaping, which works because these characters need none
// in a query.
bool IsKey(const std::string& key) {
  return key.size() == kKeyLength && std::all_of(key.begin(), key.end(), IsKeyCharacter);
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The whole trimmed field has to be a number within the limit: "41.39x" fails because parsing
// stops before the end. The range test is written as a negated "inside" so that NaN, which fails
// every comparison, is refused too.
std::optional<double> Number(const std::string& field, double limit) {
  const std::string text = Trimmed(field);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
  if (!(value >= -limit && value <= limit)) return {};
  return value;
}

// Empty fields are kept so that positions hold: "a,,b" gives three fields, and an empty answer
// gives one empty field.
std::vector<std::string> Fields(const std::string& answer) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t comma; (comma = answer.find(',', start)) != std::string::npos; start = comma + 1)
    fields.push_back(answer.substr(start, comma - start));
  fields.push_back(answer.substr(start));
  return fields;
}

// Enough for a value inside double quotes: the "&" between query parameters becomes "&amp;", and a
// quote cannot end the attribute early.
std::string HtmlAttribute(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
  return out;
}

}  // namespace

TWNDGoogleMapsModel::TSettings TWNDGoogleMapsModel::InstalledSettings() {
  const platform::TIniFile connect(foundation::TConnectSettings::DefaultFile());
  return {connect.ReadString("MAPS", "GEOCODE", ""), foundation::TSecrets::Read("MAPS", "KEY"),
          foundation::TAppFolders::ExecutableDir().parent_path() / "recursos"};
}

// Makes the same two checks as the constructor, so settings that pass here do not make it throw. A
// missing key raises in InstalledSettings and counts as no map.
bool TWNDGoogleMapsModel::Installed() {
  try {
    const TSettings settings = InstalledSettings();
    return IsKey(settings.Key) && IsWebAddress(settings.GeocodeAddress);
  } catch (const std::exception&) {
    return false;
  }
}

// The view is held by reference and has to outlive the model.
TWNDGoogleMapsModel::TWNDGoogleMapsModel(IMapView& view, TSettings settings)
    : FView(view), FSettings(std::move(settings)) {
  if (!IsKey(FSettings.Key))
    throw std::invalid_argument("The map API key is not a key of 86 letters, digits, - or _");
  if (!IsWebAddress(FSettings.GeocodeAddress))
    throw std::invalid_argument("The geocoding address is not an http or https address: " +
                                FSettings.GeocodeAddress);
}

std::string TWNDGoogleMapsModel::ScriptAddress() const {
  const fs::path installed = FSettings.ResourceDir / kInstalledScript;
  std::error_code error;
  // With the error code, a path that cannot be examined counts as absent and the fixed address is
  // used, instead of an exception.
  const std::string base = fs::is_regular_file(installed, error)
                               ? "file://" + fs::absolute(installed).string()
                               : std::string(kPinnedScript);
  return base + "?file=api&v=2.x&key=" + FSettings.Key;
}

// The page's map stays null until load_map runs, so addControl does nothing before the first
// search. LoadMapCall calls load_IEmap by name; renaming it on one side only would break the
// search.
std::string TWNDGoogleMapsModel::MapPage() const {
  const std::string id = kMapElement;
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
         "<style>html, body { margin: 0; padding: 0; width: 100%; height: 100%; }\n#" +
         id + " { width: 100%; height: 100%; }</style>\n<script src=\"" +
         HtmlAttribute(ScriptAddress()) +
         "\"></script>\n<script>\n"
         "var map = null;\n"
         "function load_map(id, lat, lng, zoom) {\n"
         "  if (GBrowserIsCompatible()) {\n"
         "    map = new GMap2(document.getElementById(id));\n"
         "    map.setCenter(new GLatLng(parseFloat(lat), parseFloat(lng)), zoom);\n"
         "  } else {\n"
         "    alert(\"Sorry, the Google Maps API is not compatible with this browser\");\n"
         "  }\n"
         "}\n"
         "function load_IEmap(id, lat, lng, zoom) { load_map(id, lat, lng, zoom); }\n"
         "function addControl(kind) {\n"
         "  if (!map) return;\n"
         "  if (kind == 1) map.addControl(new GSmallMapControl());\n"
         "  if (kind == 2) map.addControl(new GMapTypeControl());\n"
         "}\n"
         "</script></head>\n<body onunload=\"GUnload()\"><div id=\"" +
         id + "\"></div></body></html>\n";
}

void TWNDGoogleMapsModel::WBDocumentComplete() {
  if (FPageWritten) return;
  // Set before the write, so a further document event, even one raised during WriteHtml, does not
  // write the page again and lose the map.
  FPageWritten = true;
  // The closing slash makes the folder itself the base; without it, relative addresses would start
  // from its parent.
  FView.WriteHtml(MapPage(), "file://" + fs::absolute(FSettings.ResourceDir).string() + "/");
}

std::string TWNDGoogleMapsModel::GeocodeRequest(const std::string& place) const {
  return FSettings.GeocodeAddress + "?q=" + EncodeQueryValue(place) +
         "&output=csv&key=" + FSettings.Key;
}

// For "200,8,41.3874,2.1686" the place is latitude 41.3874 and longitude 2.1686. The first two
// fields are not looked at, and a latitude beyond 90 or a longitude beyond 180 either way gives no
// place.
std::optional<TWNDGoogleMapsModel::TPlace> TWNDGoogleMapsModel::ParseGeocodeAnswer(
    const std::string& answer) {
  const std::vector<std::string> fields = Fields(answer);
  if (fields.size() < 4) return {};
  const std::optional<double> latitude = Number(fields[2], 90);
  const std::optional<double> longitude = Number(fields[3], 180);
  if (!latitude || !longitude) return {};
  return TPlace{*latitude, *longitude};
}

std::string TWNDGoogleMapsModel::LoadMapCall(const TPlace& place) {
  // Coordinates that passed ParseGeocodeAnswer need about 60 characters, so the buffer has ample
  // room; a longer text would be cut, not overrun.
  char call[160];
  std::snprintf(call, sizeof call, "load_IEmap(\"%s\", \"%.7f\", \"%.7f\", %d);", kMapElement,
                place.Latitude, place.Longitude, kSearchZoom);
  return call;
}

// Waits for the service's answer on the calling thread. The script runs last, so a failed request
// or an answer without a place leaves the map where it was.
void TWNDGoogleMapsModel::BSearchClick(const std::string& place) {
  const std::string answer = foundation::HttpGet(GeocodeRequest(place), kConnectTimeoutMs,
                                                 kReceiveTimeoutMs, kMaxAnswerBytes);
  const std::optional<TPlace> found = ParseGeocodeAnswer(answer);
  if (!found) throw EMapSearchError("The geocoding answer names no place: " + place);
  FView.RunJavaScript(LoadMapCall(*found));
}

void TWNDGoogleMapsModel::BControlsClick() {
  FView.RunJavaScript("addControl(1);");
  FView.RunJavaScript("addControl(2);");
}

bool TWNDGoogleMapsModel::SaveSnapshot(const fs::path& file) {
  platform::TBitmap32 picture;
  // Checked before saving, so a view without a document leaves the target file untouched.
  if (!FView.Grab(picture)) return false;
  engine::SaveBitmap32ToJpegFile(picture, file, kSnapshotQuality);
  return true;
}

}  // namespace sources
