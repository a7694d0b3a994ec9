/*
 * Tests the logic behind the map window: reading its settings, building the page, asking the
 * geocoding service for a place, and saving a picture of the view. The model acts on the outside
 * through an IMapView, here a fake that records pages and scripts, and through HTTP, here a local
 * server. A search turns the typed place into a request, parses the answer into two numbers and
 * puts just those into a script. Several tests guard that path, since text from a user or a
 * service must not reach the request or the page unescaped.
 */
#include "sources/map/wnd_google_maps_model.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/images/image_files.h"
#include "foundation/settings/secrets.h"
#include "installation_fixture.h"
#include "platform/file_ops.h"
#include "sources/map/map_test_support.h"
#include "sources/map/query_value.h"
#include "support/failing_file_ops.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace sources {
namespace {

namespace fs = std::filesystem;

class WNDGoogleMapsModelTest : public ::testing::Test {
 protected:
  // Tests that search pass the local server's address; the others keep the default, which they
  // never contact. The resource folder is only named here, and the test that needs files in it
  // creates it.
  TWNDGoogleMapsModel::TSettings Settings(const std::string& geocode = "https://geo.example/g") {
    return {geocode, kMapTestKey, dir_ / "recursos"};
  }
  testsupport::TempDir dir_;
  TFakeMapView view_;
};

TEST(WNDGoogleMapsSettingsTest, TheInstallationGivesTheKeyTheAddressAndTheResources) {
  foundation::TestInstallation installation;
  // The installation is completed step by step: without a key the settings throw, with a key but
  // no address Installed() is still false, and only both together make it true.
  EXPECT_THROW(TWNDGoogleMapsModel::InstalledSettings(), foundation::ESecretMissing);
  EXPECT_FALSE(TWNDGoogleMapsModel::Installed()) << "no key";
  installation.WriteSecrets("[MAPS]\r\nKEY=" + kMapTestKey + "\r\n");
  EXPECT_FALSE(TWNDGoogleMapsModel::Installed()) << "no geocoding address";
  testsupport::WriteFileBytes(installation.Bin() / "connect.cfg",
                              "[MAPS]\r\nGEOCODE=https://geo.example/maps/geo\r\n");
  EXPECT_TRUE(TWNDGoogleMapsModel::Installed());
  const TWNDGoogleMapsModel::TSettings settings = TWNDGoogleMapsModel::InstalledSettings();
  EXPECT_EQ(settings.Key, kMapTestKey);
  EXPECT_EQ(settings.GeocodeAddress, "https://geo.example/maps/geo");
  EXPECT_EQ(settings.ResourceDir, installation.Bin().parent_path() / "recursos");
}

TEST_F(WNDGoogleMapsModelTest, RefusesKeysAndAddressesThatCouldChangeTheRequest) {
  struct Case {
    const char* name;
    std::string key;
    std::string geocode;
  };
  // The two keys with a bad character have the right length, 85 + 1 = 86, so the character alone
  // must cause the refusal. The last case has a good key and fails on the address scheme.
  const Case cases[] = {
      {"short key", std::string(85, 'k'), "https://geo.example/g"},
      {"key with a quote", std::string(85, 'k') + "\"", "https://geo.example/g"},
      {"key with an ampersand", std::string(85, 'k') + "&", "https://geo.example/g"},
      {"file address", kMapTestKey, "file:///etc/passwd"},
  };
  for (const Case& c : cases)
    EXPECT_THROW(TWNDGoogleMapsModel(view_, {c.geocode, c.key, dir_.path()}), std::invalid_argument)
        << c.name;
}

TEST_F(WNDGoogleMapsModelTest, ThePageLoadsThePinnedScriptUnlessTheInstallationHasOne) {
  TWNDGoogleMapsModel model(view_, Settings());
  EXPECT_EQ(model.ScriptAddress(),
            "https://maps.google.com/maps?file=api&v=2.x&key=" + kMapTestKey);
  fs::create_directories(dir_ / "recursos" / "maps");
  testsupport::WriteFileBytes(dir_ / "recursos" / "maps" / "map_api.js", "// api");
  // The same model now gives another address, so the local script is looked for at each call and
  // not once at construction.
  EXPECT_EQ(model.ScriptAddress(), "file://" +
                                       (dir_ / "recursos" / "maps" / "map_api.js").string() +
                                       "?file=api&v=2.x&key=" + kMapTestKey);
  // Inside the page the address sits in HTML, so its ampersands are expected as &amp;, unlike in
  // ScriptAddress().
  const std::string page = model.MapPage();
  for (const char* part :
       {"<div id=\"map_canvas\"></div>", "onunload=\"GUnload()\"",
        "?file=api&amp;v=2.x&amp;key=", "function load_map(id, lat, lng, zoom)",
        "function load_IEmap(id, lat, lng, zoom)", "function addControl(kind)",
        "Sorry, the Google Maps API is not compatible with this browser", "margin: 0;"})
    EXPECT_NE(page.find(part), std::string::npos) << part;
}

TEST_F(WNDGoogleMapsModelTest, WritesThePageOnceAtTheFirstCompleteDocument) {
  TWNDGoogleMapsModel model(view_, Settings());
  model.WBDocumentComplete();
  // The second call must write nothing, or the page would be replaced each time a document
  // completes.
  model.WBDocumentComplete();
  ASSERT_EQ(view_.pages.size(), 1u);
  EXPECT_EQ(view_.pages[0], model.MapPage());
  // The closing slash matters: without it, relative names in the page would resolve against the
  // parent of recursos.
  EXPECT_EQ(view_.baseAddress, "file://" + (dir_ / "recursos").string() + "/");
}

TEST_F(WNDGoogleMapsModelTest, ThePlaceIsItsOwnQueryParameter) {
  TWNDGoogleMapsModel model(view_, Settings());
  // A raw & would end the place and start another parameter, and a raw # would cut off the rest of
  // the request, key included. They must arrive as %26 and %23.
  EXPECT_EQ(model.GeocodeRequest("Plaza Mayor & Co, Madrid#1"),
            "https://geo.example/g?q=Plaza%20Mayor%20%26%20Co%2C%20Madrid%231&output=csv&key=" +
                kMapTestKey);
  // Encoding works on UTF-8 bytes, so ñ becomes the two escapes C3 and B1.
  EXPECT_EQ(EncodeQueryValue("Logroño"), "Logro%C3%B1o");
}

TEST_F(WNDGoogleMapsModelTest, OnlyNumbersFromTheAnswerReachThePage) {
  struct Case {
    const char* answer;
    bool found;
    double latitude, longitude;
  };
  // The third and fourth fields are latitude and longitude, and spaces and a line end around them
  // are allowed. Text after a number spoils the whole answer, 1e400 does not fit a double, and 91
  // is beyond the 90 degrees of latitude.
  const Case cases[] = {
      {"200,6,40.4167754,-3.7037902", true, 40.4167754, -3.7037902},
      {"200,4,  -33.86 , 151.2\r\n", true, -33.86, 151.2},
      {"200,6,40.4,-3.7);alert(document.cookie", false, 0, 0},
      {"200,6,1e400,0", false, 0, 0},
      {"200,6,91,0", false, 0, 0},
      {"602,0,0", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto place = TWNDGoogleMapsModel::ParseGeocodeAnswer(c.answer);
    // Stops on a mismatch, so the comparisons below never read a place that should not be there.
    ASSERT_EQ(place.has_value(), c.found) << c.answer;
    if (!place) continue;
    EXPECT_DOUBLE_EQ(place->Latitude, c.latitude) << c.answer;
    EXPECT_DOUBLE_EQ(place->Longitude, c.longitude) << c.answer;
  }
}

TEST_F(WNDGoogleMapsModelTest, ASearchCentresANewMapOnThePlaceAtZoomTen) {
  TGeocodeServer geocode;
  TWNDGoogleMapsModel model(view_, Settings(geocode.Address()));
  model.BSearchClick("Plaza Mayor & Co, Madrid");
  // The server sees the place decoded, which shows that the ampersand and comma survived the trip
  // as one parameter.
  EXPECT_EQ(geocode.Places(), std::vector<std::string>{"Plaza Mayor & Co, Madrid"});
  EXPECT_EQ(geocode.Keys(), std::vector<std::string>{kMapTestKey});
  EXPECT_EQ(view_.scripts, std::vector<std::string>{
                               "load_IEmap(\"map_canvas\", \"40.4167754\", \"-3.7037902\", 10);"});
  geocode.SetAnswer("620,0,0,0');evil();//");
  // A refused answer raises before any script is sent, so the count stays at the one from the
  // first search.
  EXPECT_THROW(model.BSearchClick("Nowhere"), EMapSearchError);
  EXPECT_EQ(view_.scripts.size(), 1u);
}

TEST_F(WNDGoogleMapsModelTest, AnUnreachableServiceRaisesAndRunsNothing) {
  TWNDGoogleMapsModel model(view_, Settings("http://127.0.0.1:1/geo"));
  // Nothing is expected to listen on port 1, so the connection fails; any exception type will do,
  // as long as no script follows.
  EXPECT_ANY_THROW(model.BSearchClick("Madrid"));
  EXPECT_TRUE(view_.scripts.empty());
}

TEST_F(WNDGoogleMapsModelTest, ControlsAddTheZoomAndTheMapTypeControls) {
  TWNDGoogleMapsModel model(view_, Settings());
  model.BControlsClick();
  EXPECT_EQ(view_.scripts, (std::vector<std::string>{"addControl(1);", "addControl(2);"}));
}

TEST_F(WNDGoogleMapsModelTest, TheSnapshotIsAJpegOfTheViewOrNothing) {
  TWNDGoogleMapsModel model(view_, Settings());
  const fs::path file = dir_ / "map.jpg";
  ASSERT_TRUE(model.SaveSnapshot(file));
  int width = 0, height = 0;
  // The size is read back from the saved file and must be the 40 x 30 of the fake view's picture.
  foundation::GetImageFileSize(file, width, height);
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 30);
  view_.showing = false;
  EXPECT_FALSE(model.SaveSnapshot(dir_ / "none.jpg"));
  EXPECT_FALSE(fs::exists(dir_ / "none.jpg"));
}

TEST_F(WNDGoogleMapsModelTest, ASnapshotThatFailsLeavesTheOldFile) {
  TWNDGoogleMapsModel model(view_, Settings());
  const fs::path file = dir_ / "map.jpg";
  testsupport::WriteFileBytes(file, "old");
  // Each round makes a later file operation fail, until n is past the last one used and the save
  // runs through. In every failing round the save must throw and leave either the old bytes or a
  // JPEG, recognised by its first bytes FF D8.
  for (int n = 0;; ++n) {
    testsupport::TFailingNth ops(n);
    bool threw = false;
    try {
      // Scoped to the try block, so the failing operations are gone before the file is read and
      // reset below.
      platform::TScopedFileOps scoped(ops);
      model.SaveSnapshot(file);
    } catch (const std::exception&) {
      threw = true;
    }
    if (!ops.Failed()) break;
    EXPECT_TRUE(threw) << n;
    const std::string now = testsupport::ReadFileBytes(file);
    // Only syncing the folder comes after the new file is in place.
    EXPECT_TRUE(now == "old" || now.substr(0, 2) == "\xFF\xD8") << n;
    // Puts the old content back, so each round starts from the same state. The round that succeeds
    // leaves the loop earlier, and the JPEG stays for the last check.
    testsupport::WriteFileBytes(file, "old");
  }
  EXPECT_EQ(testsupport::ReadFileBytes(file).substr(0, 2), "\xFF\xD8");
}

}  // namespace
}  // namespace sources
