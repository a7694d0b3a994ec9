/*
 * Runs the page from which the user opens a project, picks a category or follows a link. The
 * constructor builds the widgets and FormCreate applies style, skin and edition. The owner then
 * hands over the categories and the service data and calls Initialize, which chooses between web
 * page and logo; the service data must come first, or the page asks to quit. A choice leaves
 * through OnChoice, and FCloseState records it, so that closeEvent can tell closing after a choice
 * from giving up. Access to the system goes largely through the functions in FServices, which a
 * caller can replace.
 */
#include "shell/ui/start/frm_new_open.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "foundation/lang/lang_file.h"
#include "foundation/settings/app_folders.h"
#include "foundation/settings/connect_settings.h"
#include "foundation/settings/data_module.h"
#include "foundation/settings/dirs_and_files_config.h"
#include "foundation/settings/settings.h"
#include "foundation/settings/user_data.h"
#include "foundation/settings/user_protection.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/qt_translations.h"
#include "foundation/ui/skin_data_loader.h"
#include "foundation/util/util.h"
#include "platform/unhandled.h"
#include "shell/login/prof_login.h"
#include "shell/mail/contact_mail.h"
#include "shell/selection/customer_area_link.h"
#include "shell/start/disk_space_check.h"
#include "shell/start/start_page_plan.h"
#include "shell/ui/login/wnd_log_prof.h"
#include "shell/ui/start/but_cat.h"
#include "shell/ui/start/web_engine_panel.h"
#include "shell/ui/start/web_panel.h"
#include "shell/ui/start/wnd_mail.h"

namespace shell {

namespace fs = std::filesystem;

namespace {

// The start page's address when "style.txt" names none: the product's site.
constexpr const char* kProductSite = "https://www.photobook.invalid/inicio.aspx?id=";

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// Pads to six digits, since a style sheet needs them all: 0x00FF00 becomes "#00ff00" and 1 becomes
// "#000001".
QString Hex(TRgb colour) { return QStringLiteral("#%1").arg(colour, 6, 16, QLatin1Char('0')); }

QIcon IconOf(const fs::path& file) { return QIcon(QPixmap(QString::fromStdString(file.string()))); }

}  // namespace

// Fills in the services that the real installation can answer by itself. ServerOnline, OpenManual,
// Translate and CustomerLoggedIn are not assigned here, so they keep the struct's defaults until
// the caller sets them.
TStartPageServices TStartPageServices::ForInstallation() {
  TStartPageServices services;
  services.ExecutableDir = foundation::TAppFolders::ExecutableDir();
  services.ProfileDir = foundation::TAppFolders::GetSpecialFolderPath(foundation::sfProfile);
  services.ApplicationName = foundation::TAppFolders::GetApplicationName();
  foundation::ReadProductId(services.EditionCode);
  // A null panel is a regular answer when the web engine is not available; ShowWebPage then shows
  // the logo instead.
  services.MakeWebPanel = [](QWidget* parent) -> std::unique_ptr<IWebPanel> {
    if (!TWebEnginePanel::Available()) return nullptr;
    return std::make_unique<TWebEnginePanel>(parent);
  };
  services.OpenUrl = [](const std::string& url) { foundation::TUtil::OpenInInternetExplorer(url); };
  services.ProfessionalLogin = [](const std::string& distributorId) {
    return TWNDLogProf::ForInstallation()->Execute(distributorId) == QDialog::Accepted;
  };
  // The directory is copied into the function, because services is a local object and a reference
  // to it would not outlive this call.
  services.FreeBytes = [profile = services.ProfileDir] {
    return TDiskSpaceCheck::FreeBytes(profile);
  };
  services.Quit = [] { QCoreApplication::quit(); };
  return services;
}

// The services are moved in first, and FormCreate, called at the end, already uses them. What
// FormCreate needs, such as ProfessionalLogin and Quit, must therefore be set before construction.
TFrmNewOpen::TFrmNewOpen(TStartPageServices services)
    : FServices(std::move(services)),
      FMainArea(new QWidget(this)),
      FWebHolder(new QWidget(FMainArea)),
      FLogo(new QLabel(FMainArea)),
      FStrip(new QLabel(this)),
      FInfo(new QLabel(this)),
      FCategoryBox(new QWidget),
      FCategoryArea(new QScrollArea(this)),
      FOpen(Button(this, "BOpen", QStringLiteral("Abrir proyecto guardado"))),
      FManual(Button(this, "L1", QStringLiteral("Ver manual de la aplicación"))),
      FContact(Button(this, "L2", QStringLiteral("Buzón de contacto"))),
      FSuggestion(Button(this, "L3", QStringLiteral("Buzón de sugerencias"))),
      FAccount(Button(this, "JvXPButton1", QStringLiteral("Mi cuenta"))),
      FBrand(Button(this, "BMemvia", QStringLiteral("Ir a Memvia"))),
      FSpanish(Button(this, "BEsp", QStringLiteral("Español"))),
      FCatalan(Button(this, "BCat", QStringLiteral("Català"))),
      FPortuguese(Button(this, "BPt", QStringLiteral("Português"))),
      FNoMoreHelp(new QCheckBox(QStringLiteral("No mostrar mensajes de ayuda"), this)),
      FTexts(new foundation::TLinkedTranslator(*this, "TFrmNewOpen")) {
  setObjectName(QStringLiteral("FrmNewOpen"));
  FMainArea->setObjectName(QStringLiteral("PMain"));
  FWebHolder->setObjectName(QStringLiteral("PWeb"));
  new QVBoxLayout(FWebHolder);
  FWebHolder->layout()->setContentsMargins(0, 0, 0, 0);
  FLogo->setObjectName(QStringLiteral("ImgLogo"));
  FStrip->setObjectName(QStringLiteral("ImgStrip"));
  FInfo->setObjectName(QStringLiteral("LInfo"));
  FInfo->setWordWrap(true);
  FCategoryArea->setObjectName(QStringLiteral("SBCategories"));
  // The scroll area takes ownership of the box, which was created without a parent.
  FCategoryArea->setWidget(FCategoryBox);
  FCategoryArea->setFixedWidth(300);
  FNoMoreHelp->setObjectName(QStringLiteral("CBNoMoreDipi"));

  auto* navigation = new QVBoxLayout;
  navigation->addWidget(FStrip);
  navigation->addWidget(FCategoryArea, 1);
  navigation->addWidget(FOpen);
  for (QPushButton* button : {FManual, FContact, FSuggestion, FAccount, FBrand})
    navigation->addWidget(button);
  auto* languages = new QHBoxLayout;
  for (QPushButton* button : {FSpanish, FCatalan, FPortuguese}) languages->addWidget(button);
  navigation->addLayout(languages);
  navigation->addWidget(FNoMoreHelp);
  // The logo is placed by hand inside the main area, never over the navigation pane.
  auto* area = new QVBoxLayout(FMainArea);
  area->setContentsMargins(0, 0, 0, 0);
  area->addWidget(FWebHolder);
  auto* main = new QVBoxLayout;
  main->addWidget(FInfo);
  main->addWidget(FMainArea, 1);
  auto* page = new QHBoxLayout(this);
  page->addLayout(navigation);
  page->addLayout(main, 1);
  FLogo->hide();
  // The logo lies outside any layout, so nothing would move it when the area changes size;
  // eventFilter does that.
  FMainArea->installEventFilter(this);

  // Turns a member function into a slot that runs under RunGuarded with the handler's name, so the
  // connections below need no lambda of their own.
  const auto guarded = [this](const char* where, void (TFrmNewOpen::*handler)()) {
    return [this, where, handler] { platform::RunGuarded(where, [&] { (this->*handler)(); }); };
  };
  connect(FOpen, &QPushButton::clicked, this,
          guarded("TFrmNewOpen.BOpenClick", &TFrmNewOpen::BOpenClick));
  connect(FManual, &QPushButton::clicked, this,
          guarded("TFrmNewOpen.L1Click", &TFrmNewOpen::L1Click));
  connect(FContact, &QPushButton::clicked, this,
          guarded("TFrmNewOpen.L2Click", &TFrmNewOpen::L2Click));
  connect(FSuggestion, &QPushButton::clicked, this,
          guarded("TFrmNewOpen.L3Click", &TFrmNewOpen::L3Click));
  connect(FAccount, &QPushButton::clicked, this,
          guarded("TFrmNewOpen.JvXPButton1Click", &TFrmNewOpen::JvXPButton1Click));
  connect(FBrand, &QPushButton::clicked, this,
          guarded("TFrmNewOpen.BMemviaClick", &TFrmNewOpen::BMemviaClick));
  connect(FNoMoreHelp, &QCheckBox::clicked, this,
          guarded("TFrmNewOpen.CBNoMoreDipiClick", &TFrmNewOpen::CBNoMoreDipiClick));
  const std::pair<QPushButton*, int> language[] = {{FSpanish, TStartPagePlan::kSpanish},
                                                   {FCatalan, TStartPagePlan::kCatalan},
                                                   {FPortuguese, TStartPagePlan::kPortuguese}};
  for (const auto& [button, index] : language)
    connect(button, &QPushButton::clicked, this, [this, index = index] {
      platform::RunGuarded("TFrmNewOpen.LanguageClick", [&] { SetLanguage(index); });
    });
  FormCreate();
}

TFrmNewOpen::~TFrmNewOpen() = default;

fs::path TFrmNewOpen::Resources() const { return FServices.ExecutableDir / ".." / "recursos"; }

// Sets up what depends on the installation and not on the service data. The widgets must exist
// already, and the style is read before ApplyStyle uses it.
void TFrmNewOpen::FormCreate() {
  const fs::path icons = Resources() / "ico";
  FManual->setIcon(IconOf(icons / "manual.png"));
  FContact->setIcon(IconOf(icons / "mail.png"));
  FSuggestion->setIcon(IconOf(icons / "mail.png"));
  setWindowTitle(QString::fromStdString(FServices.ApplicationName));
  FStyle = TStartStyle::Read(Resources() / "style.txt", kProductSite,
                             foundation::TUserProtection::ForCurrentUser());
  ApplyStyle();
  foundation::TSkinDataLoader::ApplySkin(*this);
  // The box is the reverse of the setting: ticked means that the alerts are off.
  FNoMoreHelp->setChecked(!foundation::TDirsAndFilesConfig::GetInstance().GetAlertsEnabled());
  std::string distributorId, shopCode, mail;
  foundation::ReadUserIdentity(distributorId, shopCode, mail);
  if (distributorId == foundation::kProfessionalDistributor) {
    // From here on Professional() returns a value, so the links carry the professional's data. A
    // refused login asks the program to quit, but the rest of this method still runs.
    FProfessional = true;
    if (!FServices.ProfessionalLogin(distributorId)) FServices.Quit();
  }
  // The edition proposes the buttons, and the language file then removes languages it does not
  // carry. LanguageFile() may be null when there is no readable file.
  const TEditionButtons buttons = TStartPagePlan::OnlyCarriedLanguages(
      TStartPagePlan::ButtonsForEdition(FServices.EditionCode), LanguageFile().get());
  FSpanish->setVisible(buttons.Spanish);
  FCatalan->setVisible(buttons.Catalan);
  FPortuguese->setVisible(buttons.Portuguese);
  FBrand->setVisible(buttons.Brand);
  resize(1000, 640);
}

// Fills the colours read from the style file into one sheet. The selectors use the object names
// given in the constructor, so renaming FrmNewOpen or SBCategories would leave them without
// colours.
void TFrmNewOpen::ApplyStyle() {
  // The pagers' colours of the original become the page's and the navigation pane's.
  QString sheet =
      QStringLiteral(
          "QWidget#FrmNewOpen { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
          "stop:0 %1, stop:1 %2); }"
          "QScrollArea#SBCategories { background: %3; border: 1px solid %4; }"
          "QScrollArea#SBCategories > QWidget > QWidget { background: qlineargradient("
          "x1:0, y1:0, x2:0, y2:1, stop:0 %5, stop:1 %6); }")
          .arg(Hex(FStyle.ColorFrom), Hex(FStyle.ColorTo), Hex(FStyle.ColorBackground),
               Hex(FStyle.ColorFrame), Hex(FStyle.BackColorFrom2), Hex(FStyle.BackColorTo2));
  // The tab border is optional; without it no rule is added and checked buttons keep their look.
  if (FStyle.ColorTabBorder)
    sheet += QStringLiteral("QPushButton:checked { border: 1px solid %1; }")
                 .arg(Hex(*FStyle.ColorTabBorder));
  setStyleSheet(sheet);
}

// Replaces the whole list: the old rows are destroyed and built again from the new categories.
void TFrmNewOpen::SetCategories(const TCategoryList& categories) {
  FCategories = categories;
  BuildCategoryButtons();
  FOpen->show();
}

// Must be called before Initialize, because Prepare treats an empty distributor or server list as
// a damaged installation. The values also go into the start page, the customer area link and the
// mails.
void TFrmNewOpen::SetServiceData(const std::vector<std::string>& servers,
                                 const std::string& servicePath, const std::string& distributorId,
                                 const std::string& customerId) {
  FServers = servers;
  FServicePath = servicePath;
  FDistributorId = distributorId;
  FCustomerId = customerId;
}

// An exception that leaves Prepare ends here as a message, and the page stays open with what was
// set up until then.
void TFrmNewOpen::Initialize(bool batchMode) {
  try {
    Prepare(batchMode);
  } catch (const std::exception& error) {
    Tell(QStringLiteral("TFrmNewOpen.Initialize error:") + QString::fromStdString(error.what()));
  }
}

// Can run more than once: each call sets visibility, warning and page anew, and the web panel is
// made only if there is none yet.
void TFrmNewOpen::Prepare(bool batchMode) {
  FBatchMode = batchMode;
  FContact->setVisible(!batchMode);
  FSuggestion->setVisible(!batchMode);
  // No warning means no value; the label is then hidden and takes no room above the main area.
  const std::optional<std::string> warning = TDiskSpaceCheck::Warning(FServices.FreeBytes());
  FInfo->setText(warning ? QString::fromStdString(*warning) : QString());
  FInfo->setVisible(warning.has_value());
  try {
    // Being offline is thrown so that it ends in the same place as a web page that fails to open:
    // ShowOffline.
    if (!FServices.ServerOnline()) throw std::runtime_error("offline");
    ShowWebPage();
  } catch (const std::exception&) {
    ShowOffline();
  }
  // 2 means that nothing has been chosen, and closing the page then ends the program.
  // CategoryClick sets 1 and BOpenClick sets 0.
  FCloseState = 2;
  FStrip->setPixmap(QPixmap(QString::fromStdString((Resources() / "logos" / "logo.png").string())));
  LoadMainLogo();
  // Checked last, so the page is complete behind the message that precedes quitting.
  if (FDistributorId.empty() || FServers.empty()) {
    Tell(
        QStringLiteral("Los datos del programa no son correctos.\r\n"
                       "Por favor, reinstale la aplicación."));
    FServices.Quit();
  }
}

// Enables the mail buttons again, which ShowOffline may have disabled in an earlier call.
void TFrmNewOpen::ShowWebPage() {
  FContact->setEnabled(true);
  FSuggestion->setEnabled(true);
  // The panel is made once and reused. If none could be made, the next call tries again.
  if (!FWeb) {
    FWeb = FServices.MakeWebPanel(FWebHolder);
    if (FWeb) FWebHolder->layout()->addWidget(FWeb->Widget());
  }
  // Web page and logo share the main area, so exactly one of them is shown.
  FWebHolder->setVisible(FWeb != nullptr);
  FLogo->setVisible(FWeb == nullptr);
  if (!FWeb) return;
  FWeb->Navigate(QString::fromStdString(TStartLinks::StartPage(
      FStyle.StartUrl, FDistributorId, Professional(), LangCode(), FCustomerId)));
}

// Both mail buttons need the server, so they are disabled together with the web page.
void TFrmNewOpen::ShowOffline() {
  FContact->setEnabled(false);
  FSuggestion->setEnabled(false);
  FWebHolder->hide();
  FLogo->show();
}

// Prefers logo.jpg and falls back to logo.png. If neither exists the logo is hidden, and
// eventFilter then leaves it alone at later resizes. Prepare also calls this while the web page is
// shown; the logo is then prepared but not made visible.
void TFrmNewOpen::LoadMainLogo() {
  const fs::path main = Resources() / "principal";
  FOpen->setIcon(IconOf(main / "abrir.png"));
  // The error code keeps exists() from throwing, so a directory that cannot be read counts as one
  // without a logo.
  std::error_code error;
  fs::path logo = main / "logo.jpg";
  if (!fs::exists(logo, error)) logo = main / "logo.png";
  if (!fs::exists(logo, error)) {
    FLogo->hide();
    return;
  }
  try {
    FitLogo(logo);
  } catch (const std::exception&) {
    Tell(
        QStringLiteral("La instalación del programa parece dañada.\r\nInstale de nuevo la "
                       "aplicación"));
    FServices.Quit();
  }
}

// Centres a box in the main area and paints the scaled picture into a canvas of the box's size. In
// an area 700 wide a box of 500 starts at x (700 - 500) / 2 = 100.
void TFrmNewOpen::FitLogo(const fs::path& file) {
  const QWidget* parent = FLogo->parentWidget();
  const TFitSize box = TStartPagePlan::LogoBox({parent->width(), parent->height()});
  FLogo->setGeometry((parent->width() - box.Width) / 2, (parent->height() - box.Height) / 2,
                     box.Width, box.Height);
  const QImage picture(QString::fromStdString(file.string()));
  const TFitSize fitted = TStartPagePlan::FitLogo(box, {picture.width(), picture.height()});
  QImage canvas(box.Width, box.Height, QImage::Format_ARGB32);
  // Alpha 0 makes the canvas transparent, so the parts the picture does not cover show the page
  // behind it.
  canvas.fill(QColor(255, 255, 255, 0));
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // The picture goes to the right edge and the middle of the height: one of 400 x 200 in a box of
  // 500 x 300 is drawn at x 100, y 50.
  painter.drawImage(QRect(box.Width - fitted.Width, (box.Height - fitted.Height) / 2, fitted.Width,
                          fitted.Height),
                    picture);
  // The painter must let go of the canvas before the canvas is turned into a pixmap.
  painter.end();
  FLogo->setPixmap(QPixmap::fromImage(canvas));
}

// The main area's resize, also its first layout when the page shows, fits the logo anew.
bool TFrmNewOpen::eventFilter(QObject* watched, QEvent* event) {
  // isHidden is true only for a logo hidden on purpose. isVisible would also be false before the
  // page is first shown, and that first layout would be missed. Moving the logo does not resize
  // the main area, so this does not call itself again.
  if (watched == FMainArea && event->type() == QEvent::Resize && !FLogo->isHidden())
    platform::RunGuarded("TFrmNewOpen.Resize", [&] { LoadMainLogo(); });
  return QWidget::eventFilter(watched, event);
}

std::unique_ptr<foundation::TLangFile> TFrmNewOpen::LanguageFile() const {
  try {
    return std::make_unique<foundation::TLangFile>(
        foundation::TLangFile::Load(Resources() / "lang.sil"));
  } catch (const std::exception&) {
    return nullptr;  // no file, or one that cannot be read: the windows' own language only
  }
}

// "es" is the starting value, which stands if GetLangCode leaves the string untouched.
std::string TFrmNewOpen::LangCode() const {
  std::string code = "es";
  foundation::TDataModule1::GetInstance().GetLangCode(code);
  return code;
}

// Without a translation service the category's own name is shown.
std::string TFrmNewOpen::Caption(const TCategoria& category) const {
  return FServices.Translate ? FServices.Translate(LangCode(), category.Name) : category.Name;
}

// Empty for ordinary installations, which tells the link builders to leave the professional's data
// out. Code and token are read at each call, so a link uses the current login.
std::optional<TProfessional> TFrmNewOpen::Professional() const {
  if (!FProfessional) return std::nullopt;
  return TProfessional{TProfLogin::GetProfCode(), TProfLogin::GetToken()};
}

void TFrmNewOpen::BuildCategoryButtons() {
  // Destroying the old rows also deletes their widgets, which must be gone before new ones take
  // the same places and names.
  FButtons.clear();
  int row = 0;
  for (const TCategoria& category : FCategories)
    FButtons.push_back(std::make_unique<TButCat>(
        FCategoryBox, row++, category, Caption(category), [this](TButCat& button) {
          platform::RunGuarded("TFrmNewOpen.CategoryClick", [&] { CategoryClick(button); });
        }));
  // The rows are placed by hand, so the box has no layout to tell the scroll area its height:
  // three categories give 3 * 80 = 240.
  FCategoryBox->setFixedSize(290, TButCat::kRowHeight * row);
}

// Changes only the captions, so a new language does not need the rows and their pictures to be
// built again.
void TFrmNewOpen::TranslateCategories() {
  for (const auto& button : FButtons) button->SetCaption(Caption(button->Category()));
}

// The wait cursor serves as the busy mark. The mail handlers set it while they prepare and send,
// and a category or open click in that time is ignored.
bool TFrmNewOpen::Busy() const {
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

void TFrmNewOpen::CategoryClick(TButCat& button) {
  if (Busy()) return;
  // A copy, because OnChoice may lead to SetCategories, which destroys the button and the category
  // it holds.
  const TCategoria category = button.Category();
  if (!category.Link) {
    // Set before OnChoice, since the handler may close the page and closeEvent reads the state. A
    // category with a link leaves the state alone, as the page stays open.
    FCloseState = 1;
    if (OnChoice) OnChoice(1, category.Name);
    return;
  }
  FServices.OpenUrl(TStartLinks::CategoryLink(category.Url, Professional(), LangCode()));
}

// Reports choice 0 with no category name. As in CategoryClick, the state changes before the
// handler runs.
void TFrmNewOpen::BOpenClick() {
  if (Busy()) return;
  FCloseState = 0;
  if (OnChoice) OnChoice(0, "");
}

// Settings and user data are read at each click, so changes made since the page was opened count.
void TFrmNewOpen::JvXPButton1Click() {
  const foundation::TUserData userData = foundation::TUserData::ForInstallation();
  const foundation::TConnectSettings settings = foundation::TConnectSettings::Read();
  TCustomerAreaLink::TParts area;
  area.Scheme = settings.UrlScheme;
  area.PayServices = settings.PayServices;
  area.DistributorId = FDistributorId;
  area.ProfCode = TProfLogin::GetProfCode();
  // A missing CustomerLoggedIn function counts as not logged in.
  area.LoggedIn = FServices.CustomerLoggedIn && FServices.CustomerLoggedIn();
  // Mail and password go into the address only for a customer who is logged in and chose to be
  // remembered; otherwise both stay empty.
  if (area.LoggedIn && userData.Remember()) {
    area.Mail = userData.Mail();
    area.Password = userData.Password();
  }
  area.Language = LangCode();
  try {
    FServices.OpenUrl(TCustomerAreaLink::Address(area));
  } catch (const std::exception&) {
    // The address holds the customer's password: the notice must not repeat it.
    Tell(QStringLiteral("No se pudo abrir el área de cliente"));
  }
}

void TFrmNewOpen::BMemviaClick() { FServices.OpenUrl(FStyle.BrandUrl); }

void TFrmNewOpen::L1Click() {
  if (!FServices.OpenManual(FBatchMode)) Tell(QStringLiteral("El manual no está disponible"));
}

// Created at the first mail and kept afterwards. Contact and suggestion share it, so Fields() must
// be read after the Execute it belongs to and before the next one.
TWNDMail& TFrmNewOpen::MailWindow() {
  if (!FMail) FMail = std::make_unique<TWNDMail>();
  return *FMail;
}

// Built anew for every use, so it takes the current service data and connection settings.
TContactMail TFrmNewOpen::ContactMail() const {
  return TContactMail(foundation::TConnectSettings::Read().UrlScheme, FServers, FServicePath,
                      FDistributorId, FStyle.SuggestionMail, FServices.ApplicationName);
}

// Anything but kSend from the mail window ends the handler before the cursor changes.
void TFrmNewOpen::L2Click() {
  std::string distributorId, shopCode, mail;
  foundation::ReadUserIdentity(distributorId, shopCode, mail);
  if (MailWindow().Execute("Envio al buzón de contacto", true, "", "", mail) != TMailForm::kSend)
    return;
  // Override cursors are stacked, so each one set needs one restore. Here that is done below when
  // there is no recipient, and by SendMail otherwise.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TContactMail contact = ContactMail();
  const std::string recipient = contact.DistributorMail();
  if (recipient.empty()) {
    QApplication::restoreOverrideCursor();
    Tell(QStringLiteral("Ha sido imposible obtener los datos de envio"));
    return;
  }
  SendMail(contact.Contact(MailWindow().Fields(), recipient));
}

// Unlike the contact mail this one looks up no distributor address, so no early way out needs to
// restore the cursor after it is set.
void TFrmNewOpen::L3Click() {
  std::string distributorId, shopCode, mail;
  foundation::ReadUserIdentity(distributorId, shopCode, mail);
  if (MailWindow().Execute("Envio al buzón de sugerencias", false, "", "", mail) !=
      TMailForm::kSend)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SendMail(ContactMail().Suggestion(MailWindow().Fields()));
}

// Expects the caller to have set the wait cursor and takes it back on success and on failure. That
// happens before the message, which is modal and would otherwise be shown under the wait cursor.
void TFrmNewOpen::SendMail(const TMailMessage& message) {
  const bool sent = ContactMail().SendContactMail(message);
  QApplication::restoreOverrideCursor();
  Tell(sent ? QStringLiteral("El E-mail se ha enviado correctamente")
            : QStringLiteral("Ha sido imposible enviar el E-mail"));
}

// Stores the reverse of the tick. TFormMsg::ShowModal reads the same setting, so ticking this box
// also silences the notice before a download.
void TFrmNewOpen::CBNoMoreDipiClick() {
  foundation::TDirsAndFilesConfig::GetInstance().SetAlertsEnabled(!FNoMoreHelp->isChecked());
}

// The data module comes first, because LangCode() asks it and both the Qt translations and the
// category captions below depend on that code. The page's own translator is left alone when it
// already has the language.
void TFrmNewOpen::SetLanguage(int languageIndex) {
  foundation::TDataModule1& data = foundation::TDataModule1::GetInstance();
  data.LangIndex = languageIndex;
  data.siLang_Splash.SetActiveLanguage(languageIndex);
  if (FTexts->ActiveLanguage() != languageIndex) FTexts->SetActiveLanguage(languageIndex);
  foundation::TQtTranslations::Follow(LangCode());
  TranslateCategories();
}

// The language is applied before the page is shown, so it does not appear with old texts first.
void TFrmNewOpen::ShowAndRaise() {
  FTexts->FollowUserLanguage();
  show();
  raise();
  activateWindow();
}

void TFrmNewOpen::Tell(const QString& text) {
  foundation::DialogRunner().MessageDlg(text, foundation::TMsgDlgType::mtInformation,
                                        QMessageBox::Ok, this);
}

void TFrmNewOpen::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // After a choice the state is 0 or 1, and closing the page lets the program go on.
  if (FCloseState == 2) FServices.Quit();
}

}  // namespace shell
