#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/lang/translator.h"
#include "foundation/util/singleton.h"
#include "persist/persist_manager.h"
#include "persist/persists.h"

namespace album {
class TDocument;
}

namespace editor {

class IDocumentHost;
class IFacadeDialogs;
class IProgressView;

// What a document view is built from.
struct TDocumentViewRequest {
  std::string DefName;
  IDocumentHost* Host = nullptr;
  persist::TPersists::TErrorEvent OnLoadError;
  bool NewProject = false;
  bool ImagesStayInStore = false;
  std::filesystem::path ProjectPackage;
  std::filesystem::path PackageFile;
};

// The base of the editor's facade: it makes document views, runs a project save inside the
// progress window and carries the progress texts of package and save work. Model code: the
// windows come in through IProgressView and IFacadeDialogs, which the program installs.
class ApplicationFacade : public foundation::TSingleton {
 public:
  ApplicationFacade();
  ~ApplicationFacade() override;

  // ".PNG", ".JPG", ".BMP", ".TIF": the pictures the resource browsers list.
  static const std::vector<std::string>& GetImageExtensions();
  // done x 100 / total in 64 bits, a total of 0 or less dividing by 1, kept within 0 to 100.
  static int64_t ProgressPercent(int64_t done, int64_t total);
  // The text with each "%d" replaced by the next number, left to right.
  static std::string FormatCounts(std::string_view format, std::initializer_list<int64_t> numbers);

  // nullptr: nothing is shown (progress) or every question answers No (dialogs).
  void SetProgressView(IProgressView* view);
  void SetDialogs(IFacadeDialogs* dialogs);
  IProgressView& ProgressView() const;
  IFacadeDialogs& Dialogs() const;
  // The facade's own texts in the data module's language.
  std::string Text(std::string_view key) const;

  // --- the steps the concrete facade fills in ---
  virtual void LoadDocument(const std::string& defName, album::TDocument& document,
                            const persist::TPersists::TErrorEvent& onLoadError, bool newProject,
                            bool imagesStayInStore);
  virtual void SaveDocument(album::TDocument& document, const std::filesystem::path& target,
                            const persist::TProjectStoreInfo& info, bool copyFirst, bool overwrite);
  virtual bool TargetExists(const std::filesystem::path& target) const;

  // A new album's view: the document is untitled until its first save.
  virtual std::unique_ptr<album::TDocument> CreateDocumentView(
      const std::string& defName, IDocumentHost& host,
      const persist::TPersists::TErrorEvent& onLoadError, bool imagesStayInStore,
      const std::filesystem::path& packageFile);
  std::unique_ptr<album::TDocument> NewDocument(IDocumentHost& host);
  // Loads the definition into a new view; on failure tells the user, frees the document and
  // passes the failure on. An empty definition name gives no document.
  std::unique_ptr<album::TDocument> BuildDocumentView(const TDocumentViewRequest& request);

  // Asks before a target that exists is overwritten; false when the user says No.
  bool SaveProject(album::TDocument& document, const std::filesystem::path& target,
                   persist::TProjectStoreInfo info, bool copyFirst);
  void DoSaveProject(album::TDocument& document, const std::filesystem::path& target,
                     const persist::TProjectStoreInfo& info, bool copyFirst, bool overwrite);

  void ShowProgressText(const std::string& text);
  // The progress of package work (the package and persistence progress events); abort stays
  // false.
  void PackageProgress(uint8_t code, bool& abort, int64_t done, int64_t total);
  void SaveProgress(uint8_t code, int64_t done, int64_t total);
  // The persistence manager's progress, hooked to PackageProgress.
  void HookPackageProgress();

 protected:
  using TProgressRelay = void (*)(ApplicationFacade& facade, uint8_t code, bool& abort,
                                  int64_t done, int64_t total);
  static persist::TPersistManager& Persistence();
  // The persistence manager's progress goes to the relay while this facade lives; a manager
  // that outlives the facade then reports to nobody.
  void HookProgress(TProgressRelay relay);

 private:
  void ShowPercentText(std::string_view key, int64_t done, int64_t total);
  void SetBar(int64_t done, int64_t total);

  foundation::TTranslator FTexts;
  IProgressView* FProgressView = nullptr;
  IFacadeDialogs* FDialogs = nullptr;
  std::shared_ptr<ApplicationFacade*> FAlive;
};

}  // namespace editor
