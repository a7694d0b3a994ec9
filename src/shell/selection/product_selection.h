#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "shell/browser/browser.h"

namespace shell {

// The decisions of the product selection window: "Siguiente" with the manual or automatic
// composition and the template download of the chosen product, "Anterior", the download of a
// missing template for a project being opened, and how a download ended.
class TProductSelection {
 public:
  static constexpr int kOpen = 2, kChosen = 0, kBack = 1;
  enum class TDownloadEnd { Ready, Cancelled, Failed };

  explicit TProductSelection(TFBrowser& browser) : FBrowser(browser) {}

  // Each time the window shows: after an automatic composition the shown product gets back
  // the variant the customer had chosen.
  void Shown(TAlbum* shownAlbum);
  // "Siguiente" for the shown product (nothing when there is none): a book asks
  // chooseComposition (0 manual, 1 automatic); automatic starts from the variant of fewest
  // pages with the same other options. Then the template download starts.
  void Next(TAlbum* album, bool book, const std::function<int()>& chooseComposition);
  void Back();
  // The template of a project being opened: the first album of the product with a variant
  // of that code, that variant chosen; false (and nothing started) when there is none.
  bool DownloadTemplateFor(const std::string& productId, const std::string& productCode,
                           const std::string& fileName);
  // A progress report of the download: the progress window was closed when it is no longer
  // visible, which cancels the download.
  void Progress(bool progressVisible, bool& abort);

  // Among the album's variants with the same options but pages, the one of fewest pages (the
  // first of equals).
  static TSubAlbum* FewestPagesLike(const TAlbum& album, const TSubAlbum& variant);

  int ExitCode() const { return FExitCode; }
  bool Automatic() const { return FAutomatic; }
  bool Cancelled() const { return FCancelled; }
  const std::filesystem::path& TemplatePath() const { return FTemplatePath; }
  const std::string& ProducerId() const { return FProducerId; }
  TAlbum* ChosenAlbum() const { return FChosenAlbum; }

  // A download ended: the window tells the customer and enables the browser again.
  std::function<void(TDownloadEnd end)> OnDownloadEnded;
  std::function<void(int code, bool automatic)> OnSelectionDone;
  std::function<void(bool arrived)> OnTemplateReady;

 private:
  TDownloadEnd EndOf(bool failed) const;
  void ProductDownloadDone(TAlbum& album, bool failed);
  void TemplateDownloadDone(TAlbum& album, bool failed);

  TFBrowser& FBrowser;
  int FExitCode = kOpen;
  bool FAutomatic = false;
  bool FCancelled = false;
  std::filesystem::path FTemplatePath;
  std::string FProducerId;
  TAlbum* FChosenAlbum = nullptr;
  // The customer's own variant while an automatic composition uses another.
  TAlbum* FOwnAlbum = nullptr;
  TSubAlbum* FOwnVariant = nullptr;
};

}  // namespace shell
