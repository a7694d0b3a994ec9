#pragma once

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/mail/contact_mail.h"
#include "shell/start/start_links.h"
#include "shell/start/start_style.h"
#include "shell/wizard/start_page.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace foundation {
class TLangFile;
class TLinkedTranslator;
}  // namespace foundation

namespace shell {

class IWebPanel;
class TButCat;
class TWNDMail;

// What the start page reaches outside itself; tests put their own.
struct TStartPageServices {
  std::filesystem::path ExecutableDir;  // "../recursos" beside it
  std::filesystem::path ProfileDir;     // the disk whose free space is checked
  std::string ApplicationName;
  std::string EditionCode;                 // connect.cfg [IDS] idProd
  std::function<bool()> ServerOnline;      // the catalogue server's probe
  std::function<bool()> CustomerLoggedIn;  // the controller's flag
  std::function<std::string(const std::string& language, const std::string& name)> Translate;
  std::function<bool(bool skipCheck)> OpenManual;
  // Null where no browser can run: the page then shows the logo.
  std::function<std::unique_ptr<IWebPanel>(QWidget* parent)> MakeWebPanel;
  std::function<void(const std::string& url)> OpenUrl;  // the desktop's default handler
  // The professional login for a "MAZEK" distributor; false when it was cancelled.
  std::function<bool(const std::string& distributorId)> ProfessionalLogin;
  std::function<std::optional<uint64_t>()> FreeBytes;
  std::function<void()> Quit;

  // The program's own: the installation's folders, the desktop browser, the real login.
  static TStartPageServices ForInstallation();
};

// The window the user returns to between projects: a button per category of the distributor
// and per application link, "Abrir proyecto guardado", the manual, the contact and suggestion
// mailboxes, the customer area, the distributor's page (or the logo offline) and, by edition,
// the language buttons. Its look comes from "style.txt". Closing it while it waits for a
// choice ends the program.
class TFrmNewOpen : public QWidget, public IStartPage {
  Q_OBJECT

 public:
  explicit TFrmNewOpen(TStartPageServices services);
  ~TFrmNewOpen() override;

  void SetCategories(const TCategoryList& categories) override;
  void SetServiceData(const std::vector<std::string>& servers, const std::string& servicePath,
                      const std::string& distributorId, const std::string& customerId) override;
  void Initialize(bool batchMode) override;
  void ShowAndRaise() override;
  void Hide() override { hide(); }

  // 2 while waiting for a choice, 1 after a category, 0 after "Abrir proyecto guardado".
  int CloseState() const { return FCloseState; }
  const TStartStyle& Style() const { return FStyle; }
  const std::vector<std::unique_ptr<TButCat>>& CategoryButtons() const { return FButtons; }
  IWebPanel* WebPanel() const { return FWeb.get(); }
  TWNDMail& MailWindow();

  void CategoryClick(TButCat& button);
  void BOpenClick();
  void JvXPButton1Click();  // "Mi cuenta"
  void BMemviaClick();
  void L1Click();  // the manual
  void L2Click();  // "Buzón de contacto"
  void L3Click();  // "Buzón de sugerencias"
  void CBNoMoreDipiClick();
  void SetLanguage(int languageIndex);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void ApplyStyle();
  void Prepare(bool batchMode);
  void ShowWebPage();
  void ShowOffline();
  void LoadMainLogo();
  void FitLogo(const std::filesystem::path& file);
  void BuildCategoryButtons();
  void TranslateCategories();
  std::string Caption(const TCategoria& category) const;
  std::string LangCode() const;
  std::unique_ptr<foundation::TLangFile> LanguageFile() const;
  std::optional<TProfessional> Professional() const;
  TContactMail ContactMail() const;
  void SendMail(const TMailMessage& message);
  void Tell(const QString& text);
  bool Busy() const;
  std::filesystem::path Resources() const;

  TStartPageServices FServices;
  TStartStyle FStyle;
  TCategoryList FCategories;
  std::vector<std::unique_ptr<TButCat>> FButtons;
  std::vector<std::string> FServers;
  std::string FServicePath, FDistributorId, FCustomerId;
  bool FBatchMode = false;
  bool FProfessional = false;
  int FCloseState = 2;
  std::unique_ptr<IWebPanel> FWeb;
  std::unique_ptr<TWNDMail> FMail;
  // The main area beside the navigation pane: the distributor's page, or offline the logo.
  QWidget* FMainArea;
  QWidget* FWebHolder;
  QLabel* FLogo;
  QLabel* FStrip;
  QLabel* FInfo;
  QWidget* FCategoryBox;
  QScrollArea* FCategoryArea;
  QPushButton* FOpen;
  QPushButton* FManual;
  QPushButton* FContact;
  QPushButton* FSuggestion;
  QPushButton* FAccount;
  QPushButton* FBrand;
  QPushButton* FSpanish;
  QPushButton* FCatalan;
  QPushButton* FPortuguese;
  QCheckBox* FNoMoreHelp;
  foundation::TLinkedTranslator* FTexts;
};

}  // namespace shell
