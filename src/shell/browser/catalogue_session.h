#pragma once

#include <filesystem>

#include "shell/browser/browser.h"
#include "shell/wizard/wizard_settings.h"

namespace shell {

// The product selection's catalogue for the whole run: the server probe and the product list,
// each done once; later calls return at once.
class TCatalogueSession {
 public:
  explicit TCatalogueSession(std::filesystem::path connectFile);

  // The settings the wizard controller hands over at its start.
  void Configure(const TWizardSettings& settings) { FSettings = settings; }
  const TWizardSettings& Settings() const { return FSettings; }

  // The server probe over the file's servers ("scheme + host" and its two service addresses).
  void LoadCatalogue();
  // The product list (from the service, or in the batch mode from the input folder).
  void LoadCatalog(bool sortByName);
  bool Probed() const { return FProbed; }
  bool CatalogLoaded() const { return FLoaded; }
  bool ServedFromCache() const { return FServedFromCache; }
  bool ServerOnline() const { return FBrowser.ServerOnline(); }
  TFBrowser& Browser() { return FBrowser; }
  const TFBrowser& Browser() const { return FBrowser; }

 private:
  std::filesystem::path FConnectFile;
  TWizardSettings FSettings;
  TFBrowser FBrowser;
  bool FProbed = false, FLoaded = false, FServedFromCache = false;
};

}  // namespace shell
