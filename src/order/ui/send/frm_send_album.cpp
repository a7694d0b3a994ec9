/*
 * Runs the order-sending wizard: a stack of pages built once, with the decisions kept in FModel
 * and the sending driven by FAction. A button handler copies its controls into FModel, calls the
 * model's step and then Refresh, which shows the page the model now names; Continue does the same
 * and may start the sending. The window in turn offers the gauges, buttons, notices and questions
 * that the sending needs. ShowSendDialog resets the controls for each order and reports 1 once
 * OrderConfirmed has run, otherwise 2.
 */
#include "order/ui/send/frm_send_album.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/skin_data_loader.h"
#include "foundation/util/util.h"
#include "order/ui/send/frm_amigo.h"
#include "order/ui/send/frm_carrito.h"
#include "order/ui/send/frm_error_virtual.h"
#include "order/ui/send/frm_reg_confitions.h"
#include "packages/package.h"
#include "packages/resource_package.h"
#include "platform/unhandled.h"

namespace order {
namespace {

using foundation::NamedControl;

// Number of the text IDS_140, used both when the desktop browser cannot be started and when the
// embedded payment view reports a navigation error.
constexpr int kPageNotShown = 140;

// Q and S convert between Qt strings and UTF-8 std::string, the form in which the model and the
// notices hold their text.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QLineEdit* edit) { return edit->text().toStdString(); }

// Returns a page without a parent, which the stack adopts later, and hands its layout back through
// body. The layout is always a QVBoxLayout; callers cast it back when they need addLayout, which
// plain QLayout does not offer.
QWidget* Page(const char* name, const QString& caption, QLayout*& body) {
  auto* page = NamedControl(new QWidget, name);
  auto* layout = new QVBoxLayout(page);
  auto* title = new QLabel(caption);
  title->setStyleSheet(QStringLiteral("font-weight: bold"));
  layout->addWidget(title);
  body = layout;
  return page;
}

QPushButton* Button(const char* name, const QString& text) {
  return NamedControl(new QPushButton(text), name);
}

// The page's buttons at its foot: the others at the left, "Anterior" and "Siguiente" at the
// right, so that "Siguiente" is at the same place on every page.
void Navigation(QLayout* body, std::initializer_list<QPushButton*> left,
                std::initializer_list<QPushButton*> right) {
  // The cast is unchecked and holds because Page creates each body as a QVBoxLayout. The stretch
  // takes the spare height and so pushes the row to the foot, which is why the page builders call
  // Navigation after adding their other controls.
  auto* column = static_cast<QVBoxLayout*>(body);
  column->addStretch(1);
  auto* row = new QHBoxLayout;
  for (QPushButton* button : left) row->addWidget(button);
  row->addStretch(1);
  for (QPushButton* button : right) row->addWidget(button);
  column->addLayout(row);
}

}  // namespace

// The table pairs each key with its Spanish wording. NoticeText and Ask build keys from numbers,
// 183 becoming "IDS_183", so a key cannot be renamed without changing the number that leads to it.
// FModel receives this window while its pages are still unbuilt and must not call back into the
// controls during its own construction.
TfrmSendAlbum::TfrmSendAlbum(std::filesystem::path connectFile, foundation::TUserData userData)
    : FModel(*this, std::move(connectFile), std::move(userData)),
      FTexts(new foundation::TLinkedTranslator(
          *this, "TfrmSendAlbum",
          {
              {"IDS_3", "Error al guardar datos. Los datos no se han modificado"},
              {"IDS_37", "Enviar por internet"},
              {"IDS_38", "Ha ocurrido un error de conexión con los servicios web"},
              {"IDS_39",
               "Ha ocurrido un error de inicialización de los servicos web. El envio "
               "queda deshabilitado"},
              {"IDS_40", "No se ha finalizado la comprobación de datos. Inténtelo más tarde"},
              {"IDS_43", "Se ha enviado un E-mail con su contraseña"},
              {"IDS_50", "Enviar ahora, directamente desde la aplicación "},
              {"IDS_51", "En estos momentos no se puede conectar con el servidor."},
              {"IDS_52",
               "Ejecute de nuevo la aplicación en unos minutos para volver a "
               "intentarlo"},
              {"IDS_55", "El producto no se encuentra en el catálogo"},
              {"IDS_57", "Los dos campos de Email no coinciden."},
              {"IDS_58", "Debe aceptar las condiciones de uso"},
              {"IDS_59", "Debe marcar si desea recibir información de nuestras novedades"},
              {"IDS_60",
               "Los campos correspondientes al E-mail y la contraseña no pueden estar "
               "vacíos"},
              {"IDS_61", "El texto \"Nombre\" no puede estar vacío"},
              {"IDS_62", "El texto \"Apellidos\" no puede estar vacío"},
              {"IDS_63", "El texto \"Dirección\" no puede estar vacío"},
              {"IDS_64", "El texto \"C.Postal\" no puede estar vacío"},
              {"IDS_65", "El texto \"Localidad\" no puede estar vacío"},
              {"IDS_66", "Debe seleccionar una provincia"},
              {"IDS_67", "La dirección de E-mail no es válida"},
              {"IDS_68", "El código postal no es válido"},
              {"IDS_69", "Los datos han sido registrados"},
              {"IDS_70", "No se han podido enviar los datos de registro."},
              {"IDS_71", "Error de conexión con el servidor."},
              {"IDS_72", "El servidor se encuentra inoperativo."},
              {"IDS_73", "Ya existe un cliente registrado con esta dirección de E-mail."},
              {"IDS_74", "Debe introducir un dirección de E-mail."},
              {"IDS_75", "El código de tienda es incorrecto. Reinstale la aplicación."},
              {"IDS_118", "Debes introducir el teléfono fijo o el móvil"},
              {"IDS_188",
               "Llene los campos E-Mail y Contraseña para que nuestro servidor pueda "
               "recuperar sus datos de cliente."},
              {"IDS_189",
               "Si no recuerda su contraseña déjela en blanco y le será enviada por "
               "E-mail."},
              {"IDS_190", "¿Desea que su contraseña sea enviada a la dirección de E-mail?"},
              {"IDS_191", "No se ha enviado el E-mail con su contraseña."},
              {"IDS_194", "Su dirección de E-mail no está registrada como cliente."},
              {"IDS_195", "No se han recuperado sus datos."},
              {"IDS_198", "Su dirección de E-mail o password son incorrectos."},
              {"IDS_200",
               "Introduzca su dirección de E-mail para que podamos enviarle su "
               "contraseña."},
              {"IDS_204", "Error desconocido"},
              {"IDS_206", "Identificación de comercio"},
              {"IDS_207", "Introduzca su código de comercio:"},
              {"IDS_208", "Debe introducir un código"},
              {"IDS_209", "No se pudo validar el código Error:"},
              // The send action and the order's end.
              {"IDS_89", "Fichero generado."},
              {"IDS_92", "Su pedido ha sido guardado en el escritorio."},
              {"IDS_93",
               "A continuación se abrirá una página web desde la que deberá seleccionar el "
               "fichero"},
              {"IDS_96", "Error al copiar archivo"},
              {"IDS_100", "No se pudo crear "},
              {"IDS_101", "No se pudo finalizar el pedido"},
              {"IDS_102", "Inténtelo de nuevo."},
              {"IDS_103", "Error en envio del pedido"},
              {"IDS_104", "Error en generación del pedido"},
              {"IDS_120", "Calculando CRC del fichero"},
              {"IDS_121", "CRC Calculado"},
              {"IDS_130", "Error de generación del pedido"},
              {"IDS_133", "Fichero enviado. Pedido: "},
              {"IDS_134", "Fichero generado"},
              {"IDS_140",
               "Imposible mostrar la página web. Recibirá un E-mail donde podrá finalizar su "
               "pedido"},
              {"IDS_141", "Error durante el envío del pedido"},
              {"IDS_143", "Enviando página "},
              {"IDS_144", "Generando página "},
              {"IDS_146", "Enviando previsualización..."},
              {"IDS_147", "Generando previsualización..."},
              {"IDS_149", "Enviando información de fuentes..."},
              {"IDS_150", "Generando información de fuentes..."},
              {"IDS_151", "Finalizando..."},
              {"IDS_154", "Enviando fichero de definición..."},
              {"IDS_155", "Generando fichero de definición..."},
              {"IDS_157", "El trabajo parece erroneo y no puede ser enviado."},
              {"IDS_158", "Contacte con su distribuidor"},
              {"IDS_159", "Contactando con el servidor"},
              {"IDS_162", "Creando fichero a enviar"},
              {"IDS_165", "Solicitando datos del servidor ftp para pedido: "},
              {"IDS_176", "Error preparando páginas: "},
              {"IDS_179", "Datos del producto incorrectos o producto fuera de catálogo."},
              {"IDS_183", "¿Desea cancelar el envio?"},
              {"IDS_185", "Preparando página "},
              {"IDS_211", "Generando previsualización"},
              // The web channel's instructions around their designed second line.
              {"IDS_88", "pedido"},
              {"IDS_214", "1- Pulsa \"Generar pedido\": "},
              {"IDS_215", "se grabará en tu escritorio el fichero \""},
              {"IDS_217", "3- En esa página, "},
              {"IDS_218", "pulsa \"Examinar\", "},
              {"IDS_219", "selecciona en tu escritorio "},
              {"IDS_220", "el fichero \"pedido"},
              {"IDS_221", "\" y pulsa \"Enviar\""},
              {"IDS_222", " para hacernos llegar tu pedido."},
              {"UploadPageNotOpened", "No se pudo abrir la página web del envío:"},
          })),
      FPages(NamedControl(new QStackedWidget(this), "Pager")),
      FAction(FModel, *this, *this) {
  // The window's own OnOrderSent is looked up when the order is sent, so its owner may assign it
  // after construction or leave it empty.
  FAction.OnOrderSent = [this] {
    if (OnOrderSent) OnOrderSent();
  };
  // OrderConfirmed and OpenUploadPage open addresses through this callable, so assigning another
  // one redirects both. Both expect a failure to arrive as a std::exception.
  OpenUrl = foundation::TUtil::OpenInInternetExplorer;
  setObjectName(QStringLiteral("frmSendAlbum"));
  setWindowTitle(FTexts->Text("IDS_37"));
  // The builders also set the control pointers and fill FGauges, so code that touches controls,
  // such as Refresh or ClearGauges, cannot run before this statement.
  FPageWidgets = {
      {TSendPage::Channel, ChannelPage()}, {TSendPage::RegistrationChoice, ChoicePage()},
      {TSendPage::Login, LoginPage()},     {TSendPage::RegistrationForm, RegistrationPage()},
      {TSendPage::Send, SendPage()},       {TSendPage::Error, ErrorPage()}};
  // Must stay the first widget added: Refresh falls back to index 0 when the model names a page
  // that has no entry in FPageWidgets.
  FPages->addWidget(new QWidget);  // no page shown
  // Kept out of FPageWidgets because no model page leads here; ShowPaymentPage selects it
  // directly. Its layout stays empty until the first payment view is created.
  FPaymentPage = NamedControl(new QWidget, "PWebBrowser");
  new QVBoxLayout(FPaymentPage);
  FPages->addWidget(FPaymentPage);
  for (const auto& [page, widget] : FPageWidgets) FPages->addWidget(widget);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FPages);
  foundation::TSkinDataLoader::ApplySkin(*this);
}

TfrmSendAlbum::~TfrmSendAlbum() = default;

QWidget* TfrmSendAlbum::ChannelPage() {
  QLayout* body = nullptr;
  QWidget* page = Page("pnftpweb", QStringLiteral("Selección del método de envio"), body);
  body->addWidget(new QLabel(QStringLiteral("Seleccione el método de envio por Internet:")));
  // IDS_50 ends with a space so that the application name can follow it. The name is not part of
  // the translated text, so showEvent has to compose the same label again after a language change.
  FEnvioFTP = NamedControl(
      new QRadioButton(FTexts->Text("IDS_50") + Q(packages::TPackage::GetApplicationName())),
      "CBEnvioFTP");
  FEnvioFTP->setChecked(true);
  body->addWidget(FEnvioFTP);
  body->addWidget(NamedControl(new QLabel(QStringLiteral("(Utiliza este método siempre que sea "
                                                         "posible, ya que es más cómodo y "
                                                         "rápido)")),
                               "LNotaFTP"));
  FEnvioWeb = NamedControl(
      new QRadioButton(QStringLiteral("Enviar mediante una página web, desde Internet Explorer")),
      "CBEnvioWeb");
  body->addWidget(FEnvioWeb);
  body->addWidget(
      new QLabel(QStringLiteral("(Utiliza este método cuando no funcione el primero, "
                                "debido a que lo impide un antivirus o cortafuegos)")));
  FCopias = NamedControl(new QSpinBox, "SECopias");
  // The lower bound keeps the count that SendOrder copies into the job at 1 or more.
  FCopias->setRange(1, 1000);
  auto* copies = new QHBoxLayout;
  copies->addWidget(new QLabel(QStringLiteral("Y el número de copias:")));
  copies->addWidget(FCopias);
  copies->addWidget(new QLabel(QStringLiteral("unidades")));
  static_cast<QVBoxLayout*>(body)->addLayout(copies);
  QPushButton* next = Button("BNext", QStringLiteral("Siguiente"));
  Navigation(body, {}, {next});
  connect(next, &QPushButton::clicked, this,
          [this] { platform::RunGuarded("TfrmSendAlbum.BNextClick", [&] { ChannelNext(); }); });
  return page;
}

QWidget* TfrmSendAlbum::ChoicePage() {
  QLayout* body = nullptr;
  QWidget* page = Page("pntria", QStringLiteral("Registro"), body);
  FRegistrat = NamedControl(new QRadioButton(QStringLiteral("Ya estoy registrado como usuario")),
                            "chkRegistrat");
  FNou = NamedControl(new QRadioButton(QStringLiteral("Deseo registrarme como usuario")), "chkNou");
  body->addWidget(FRegistrat);
  body->addWidget(FNou);
  FChoiceNext = Button("BNextTria", QStringLiteral("Siguiente"));
  QPushButton* prior = Button("BPriorTria", QStringLiteral("Anterior"));
  Navigation(body, {}, {prior, FChoiceNext});
  // "Siguiente" needs a choice first: Refresh disables it while the model holds none, and a change
  // of either radio enables it here.
  for (QRadioButton* radio : {FRegistrat, FNou})
    connect(radio, &QRadioButton::toggled, this, [this] { FChoiceNext->setEnabled(true); });
  connect(FChoiceNext, &QPushButton::clicked, this,
          [this] { platform::RunGuarded("TfrmSendAlbum.ChoiceNext", [&] { ChoiceNext(); }); });
  connect(prior, &QPushButton::clicked, this, [this] {
    FModel.ChoicePrevious();
    Refresh();
  });
  return page;
}

QWidget* TfrmSendAlbum::LoginPage() {
  QLayout* body = nullptr;
  QWidget* page = Page("pnrecupera", QStringLiteral("Validar usuario"), body);
  auto* intro = new QLabel(QStringLiteral(
      "Introduzca su dirección de E-mail, contraseña y pulse Continuar para poder recuperar sus "
      "datos de registro. Si no recuerda su contraseña podemos enviársela por E-mail "
      "electrónico."));
  intro->setWordWrap(true);
  body->addWidget(intro);
  auto* form = new QFormLayout;
  FMail = NamedControl(new QLineEdit, "EMail");
  FPassword = NamedControl(new QLineEdit, "EPassword");
  FPassword->setEchoMode(QLineEdit::Password);
  form->addRow(QStringLiteral("E-mail:"), FMail);
  form->addRow(QStringLiteral("Contraseña:"), FPassword);
  static_cast<QVBoxLayout*>(body)->addLayout(form);
  FRemember = NamedControl(new QCheckBox(QStringLiteral("Recordar datos para la próxima sesión")),
                           "CBRecordar");
  body->addWidget(FRemember);
  QPushButton* next = Button("BNextLogin", QStringLiteral("Siguiente"));
  QPushButton* prior = Button("BPriorLogin", QStringLiteral("Anterior"));
  FForgot = Button("BForgot", QStringLiteral("He olvidado mi contraseña"));
  // The reminder stays beside the fields, away from where "Siguiente" is on every page.
  body->addWidget(FForgot);
  body->setAlignment(FForgot, Qt::AlignLeft);
  Navigation(body, {}, {prior, next});
  // Shared by the button and by Return in either field, so the three ways to log in cannot drift
  // apart.
  const auto login = [this] { platform::RunGuarded("TfrmSendAlbum.Login", [&] { LoginNext(); }); };
  connect(next, &QPushButton::clicked, this, login);
  connect(FMail, &QLineEdit::returnPressed, this, login);
  connect(FPassword, &QLineEdit::returnPressed, this, login);
  connect(prior, &QPushButton::clicked, this, [this] {
    FModel.LoginPrevious();
    Refresh();
  });
  // RemindPassword takes no argument, so the address typed so far has to be put in the model
  // first. The password field is not copied, and no Refresh follows, so what the customer typed
  // stays in the fields.
  connect(FForgot, &QPushButton::clicked, this, [this] {
    FModel.LoginMail = S(FMail);
    platform::RunGuarded("TfrmSendAlbum.RemindPassword", [&] { FModel.RemindPassword(); });
  });
  return page;
}

QWidget* TfrmSendAlbum::RegistrationPage() {
  QLayout* body = nullptr;
  QWidget* page = Page("pnregistra", QStringLiteral("Registro de usuario"), body);
  auto* form = new QFormLayout;
  // Takes the member pointer by reference, creates the field into it and adds its row at once, so
  // the order of the calls below is the order of the rows on the page.
  const auto edit = [&](QLineEdit*& field, const char* name, const QString& label) {
    field = NamedControl(new QLineEdit, name);
    form->addRow(label, field);
  };
  edit(FNombre, "ENombre", QStringLiteral("Nombre:"));
  edit(FApellidos, "EApellidos", QStringLiteral("Apellidos:"));
  edit(FDireccion, "EDireccion", QStringLiteral("Dirección:"));
  edit(FLocalidad, "ELocalidad", QStringLiteral("Localidad:"));
  edit(FCPostal, "ECPostal", QStringLiteral("C. postal:"));
  FPais = NamedControl(new QComboBox, "CBPais");
  FProvincia = NamedControl(new QComboBox, "CBProvincia");
  form->addRow(QStringLiteral("País:"), FPais);
  form->addRow(QStringLiteral("Provincia:"), FProvincia);
  edit(FTelFijo, "ETelFijo", QStringLiteral("Tel. fijo:"));
  edit(FTelMovil, "ETelMovil", QStringLiteral("Tel. móvil:"));
  edit(FEmail, "EEmail", QStringLiteral("E-Mail:"));
  edit(FEmail2, "EEmail2", QStringLiteral("Confirmación E-mail:"));
  edit(FClave, "EClave", QStringLiteral("Contraseña:"));
  FClave->setEchoMode(QLineEdit::Password);
  static_cast<QVBoxLayout*>(body)->addLayout(form);
  // Neither radio is checked at the start; ReadForm passes that on as "no answer", which differs
  // from a "No".
  FSi = NamedControl(new QRadioButton(QStringLiteral("Si")), "RBSi");
  FNo = NamedControl(new QRadioButton(QStringLiteral("No")), "RBNo");
  body->addWidget(FSi);
  body->addWidget(FNo);
  FTerms = NamedControl(new QCheckBox(QStringLiteral("He leido y acepto las condiciones de uso")),
                        "CHKCondiciones");
  body->addWidget(FTerms);
  QPushButton* terms = FTermsButton =
      Button("BVerCondiciones", QStringLiteral("Ver condiciones de uso"));
  QPushButton* prior = Button("BPriorReg", QStringLiteral("Anterior"));
  QPushButton* next = Button("BNextReg", QStringLiteral("Siguiente"));
  Navigation(body, {terms}, {prior, next});
  // Stores the country in the model at once, as FillProvinces reads it from there and not from the
  // combo box. Index -1, which the combo reports when nothing is selected, becomes an empty
  // selection; the cast to size_t would otherwise turn it into a huge index.
  connect(FPais, &QComboBox::currentIndexChanged, this, [this](int index) {
    FModel.Form.Countries.SelectCountry(index < 0 ? std::nullopt
                                                  : std::optional<size_t>(size_t(index)));
    FillProvinces();
  });
  connect(terms, &QPushButton::clicked, this, [] { GetFrmRegConfitions().ShowConditions(); });
  connect(prior, &QPushButton::clicked, this, [this] {
    FModel.RegistrationFormPrevious();
    Refresh();
  });
  connect(next, &QPushButton::clicked, this,
          [this] { platform::RunGuarded("TfrmSendAlbum.Register", [&] { RegisterNext(); }); });
  return page;
}

// Holds both channels' panels on one page; Refresh shows the one that FModel.Panel() names. The
// order of the additions matters, since each control goes under the previous one in its panel.
QWidget* TfrmSendAlbum::SendPage() {
  QLayout* body = nullptr;
  QWidget* page = Page("pnenviar", QStringLiteral("Envio del pedido"), body);
  FDirectPanel = NamedControl(new QWidget, "PClientObtingut");
  new QVBoxLayout(FDirectPanel);
  FSending =
      NamedControl(new QLabel(QStringLiteral("Su pedido está siendo enviado...")), "LEnviando");
  FDirectPanel->layout()->addWidget(FSending);
  FSend = Button("btnSend", QStringLiteral("Enviar"));
  FCancel = Button("BCancel", QStringLiteral("Cancelar"));
  ChannelPanel(FDirectPanel, TGauge::Main, TGauge::Secondary, FSend, FCancel);
  // Status notices share the label of the main gauge, so whichever text is written later replaces
  // the other. This has to follow ChannelPanel, which fills the entry; before that, the lookup
  // would create one without a label.
  FStatus = FGauges[TGauge::Main].Text;
  FSpeed = NamedControl(new QLabel, "LVelocidad");
  FDirectPanel->layout()->addWidget(FSpeed);
  FWebPanel = NamedControl(new QWidget, "PEnvioWeb");
  new QVBoxLayout(FWebPanel);
  FWebFirst = NamedControl(new QLabel, "LWeb1");
  auto* web = NamedControl(
      new QLabel(QStringLiteral(
          "2- Al finalizar la grabación, aparecerá una página web donde deberás de validarte como "
          "usuario o registrarte,  si no lo estás")),
      "LWeb2");
  FWebThird = NamedControl(new QLabel, "LWeb3");
  for (QLabel* line : {FWebFirst, web, FWebThird}) {
    line->setWordWrap(true);
    FWebPanel->layout()->addWidget(line);
  }
  FSendWeb = Button("BtnSendWeb", QStringLiteral("Generar pedido"));
  FCancelWeb = Button("BCancelWeb", QStringLiteral("Cancelar"));
  ChannelPanel(FWebPanel, TGauge::Web, TGauge::WebSecondary, FSendWeb, FCancelWeb);
  body->addWidget(FDirectPanel);
  body->addWidget(FWebPanel);
  // Both buttons start the same SendOrder. The click carries no channel, so nothing here tells the
  // direct order from the web one.
  for (QPushButton* send : {FSend, FSendWeb})
    connect(send, &QPushButton::clicked, this, [this] { SendOrder(); });
  for (QPushButton* cancel : {FCancel, FCancelWeb})
    connect(cancel, &QPushButton::clicked, this, [this] { FAction.Cancel(); });
  // Has to come after both panels are complete, because it touches the four buttons and FSending.
  ShowCancel(false);
  return page;
}

// A channel's two gauges, each a text over a bar, and its send and cancel buttons.
void TfrmSendAlbum::ChannelPanel(QWidget* panel, TGauge main, TGauge secondary, QPushButton* send,
                                 QPushButton* cancel) {
  static const std::map<TGauge, const char*> kNames = {{TGauge::Main, "GProgres"},
                                                       {TGauge::Secondary, "GProgres2"},
                                                       {TGauge::Web, "GProgresWeb"},
                                                       {TGauge::WebSecondary, "GProgresWeb2"}};
  // The label takes the gauge's name and the bar the same name plus "Bar", as in GProgres and
  // GProgresBar. FGauges keeps both pointers, and ShowGauge, SetGaugeValue and ClearGauges reach
  // the controls through it. A gauge missing from kNames makes at() throw.
  for (TGauge gauge : {main, secondary}) {
    const std::string name = kNames.at(gauge);
    TGaugeControls controls{NamedControl(new QLabel, name.c_str()),
                            NamedControl(new QProgressBar, (name + "Bar").c_str())};
    controls.Bar->setTextVisible(false);
    panel->layout()->addWidget(controls.Text);
    panel->layout()->addWidget(controls.Bar);
    FGauges[gauge] = controls;
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(send);
  buttons->addWidget(cancel);
  // The cast relies on SendPage having given the panel a QVBoxLayout before the call.
  static_cast<QVBoxLayout*>(panel->layout())->addLayout(buttons);
}

// Has no Navigation row: from this page the customer can do no more than close the window.
QWidget* TfrmSendAlbum::ErrorPage() {
  QLayout* body = nullptr;
  QWidget* page = Page("pnerror", QStringLiteral("Error"), body);
  body->addWidget(new QLabel(
      QStringLiteral("Error en el fichero de configuración o en los datos del distribuidor")));
  body->addWidget(new QLabel(QStringLiteral("Debe reinstalar la aplicación")));
  return page;
}

// The label with the application name is rebuilt after FollowUserLanguage, so that it uses the
// wording of the language now in force. Both steps come before the base class handles the event.
void TfrmSendAlbum::showEvent(QShowEvent* event) {
  platform::RunGuarded("TfrmSendAlbum.FormShow", [&] {
    FTexts->FollowUserLanguage();
    FEnvioFTP->setText(FTexts->Text("IDS_50") + Q(packages::TPackage::GetApplicationName()));
  });
  QDialog::showEvent(event);
}

void TfrmSendAlbum::InitializeSend(
    bool servedFromCache, const std::vector<foundation::dbinterface::albumData>& catalogue) {
  FModel.InitializeSend(servedFromCache, catalogue);
  Refresh();
}

// Prepares the reused window for one order and blocks until it closes. The model is set up before
// Refresh, which then takes page, panel and fields from it.
int TfrmSendAlbum::ShowSendDialog(bool directAllowed, bool selfRegistration, bool passwordReminder,
                                  bool showInvite, const TSendContext& context) {
  FContext = context;
  FForgot->setVisible(passwordReminder);
  // ExecModal below blocks, so the invitation is put on a timer that fires inside the modal loop,
  // over the open window.
  if (showInvite) QTimer::singleShot(kInviteDelayMs, this, [] { GetFrmAmigo().ShowNotice(); });
  FEnvioFTP->setEnabled(directAllowed);
  // Disabling the direct radio would not uncheck it, and ChannelNext looks at FEnvioWeb; checking
  // the web radio also unchecks its sibling.
  if (!directAllowed) FEnvioWeb->setChecked(true);
  FModel.ShowSendDialog(directAllowed, selfRegistration);
  FCopias->setValue(1);
  // Each order starts on a clean send page: no gauges, speed or buttons of the last one.
  ClearGauges();
  ShowCancel(false);
  EnableSend(true);
  setFixedHeight(kHeight);
  // Only the vertical position is set; x() keeps the window where it stands horizontally. With an
  // available area centred at 500 and a height of 400, the top goes to 300.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(x(), screen->availableGeometry().center().y() - kHeight / 2);
  FOrderDone = false;
  Refresh();
  foundation::DialogRunner().ExecModal(*this);
  // The modal result is not used. Once the order has gone out, closing the payment page with
  // Escape still has to count as done, and FOrderDone remembers that.
  return FOrderDone ? 1 : 2;
}

// Ends the wizard after a sent order. If the next step is the basket and the customer chooses to
// pay, the payment page opens inside the window or in the desktop's browser; in the other cases
// the window simply closes.
void TfrmSendAlbum::OrderConfirmed(bool creditActive, const std::string& language,
                                   const std::string& profCode) {
  // Set before any dialog or page opens, so that whatever the customer does from here on,
  // ShowSendDialog returns 1.
  FOrderDone = true;
  const TAfterOrder next = TPaymentPage::Next(FModel.Distributor().AccessClientarea,
                                              FModel.DistributorId(), creditActive);
  // The basket question is asked only when Next returns Basket, because the && stops before
  // ShowBasket otherwise.
  if (next == TAfterOrder::Basket && GetFrmCarrito().ShowBasket() == Tfrmcarrito::kPay) {
    const std::string url = FModel.PaymentUrl(language, profCode);
    // Returns without done(): the window stays open, still inside ShowSendDialog's modal run, and
    // shows the payment page until the customer closes it.
    if (PaymentViewFactory) {
      ShowPaymentPage(url);
      return;
    }
    // No embedded browser here: the desktop's shows the payment page.
    try {
      OpenUrl(url);
    } catch (const std::exception&) {
      // The address holds the customer's password: the notice does not repeat it.
      Show({TNoticeKind::Warning, kPageNotShown});
    }
  }
  // Also reached when the browser could not be opened, since the order itself has already been
  // sent.
  done(1);
}

// Needs PaymentViewFactory to be set, which OrderConfirmed checks. The window height is derived
// from the full screen, while the centring uses the area left free by the desktop's bars.
void TfrmSendAlbum::ShowPaymentPage(const std::string& url) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const int height = TPaymentPage::WindowHeight(screen->geometry().height());
    setFixedHeight(height);
    move(x(), screen->availableGeometry().center().y() - height / 2);
  }
  FPages->setCurrentWidget(FPaymentPage);
  // The view is created at the first payment and reused afterwards. Its error handler is attached
  // before Navigate, so a failure of the very first address is reported too.
  if (!FPaymentView) {
    FPaymentView = PaymentViewFactory();
    FPaymentView->OnNavigationError = [this] { Show({TNoticeKind::Warning, kPageNotShown}); };
    FPaymentPage->layout()->addWidget(FPaymentView->Widget());
  }
  FPaymentView->Navigate(url);
}

bool TfrmSendAlbum::PaymentPageShown() const { return FPages->currentWidget() == FPaymentPage; }

// Copies the model into the controls, never the other way. The login fields are overwritten here,
// so a handler that wants to keep what was typed must store it in FModel first. The text fields of
// the registration form are left alone.
void TfrmSendAlbum::Refresh() {
  const auto page = FPageWidgets.find(FModel.Page());
  FPages->setCurrentIndex(page == FPageWidgets.end() ? 0 : FPages->indexOf(page->second));
  FMail->setText(Q(FModel.LoginMail));
  FPassword->setText(Q(FModel.LoginPassword));
  FRemember->setChecked(FModel.LoginRemember);
  const bool chosen = FModel.ChoiceRegistered.has_value();
  // An exclusive group does not let its checked radio be unchecked from code, so exclusivity is
  // lifted while both are set. With an empty ChoiceRegistered both comparisons below are false and
  // both radios end up unchecked.
  for (QRadioButton* radio : {FRegistrat, FNou}) radio->setAutoExclusive(false);
  FRegistrat->setChecked(FModel.ChoiceRegistered == true);
  FNou->setChecked(FModel.ChoiceRegistered == false);
  for (QRadioButton* radio : {FRegistrat, FNou}) radio->setAutoExclusive(true);
  // Must come after the radios are set: unchecking one emits toggled, whose handler enables the
  // button even when no choice is left.
  FChoiceNext->setEnabled(chosen);
  FDirectPanel->setVisible(FModel.Panel() == TSendPanel::Direct);
  FWebPanel->setVisible(FModel.Panel() == TSendPanel::Web);
  const bool newCustomer = FModel.NewCustomerForm();
  for (QWidget* control : std::initializer_list<QWidget*>{FTermsButton, FTerms})
    control->setVisible(newCustomer);
  // Outside the new-customer form the address is shown but cannot be edited.
  FEmail->setEnabled(newCustomer);
  FEmail2->setEnabled(newCustomer);
  // clear() and the first addItem() change the current index, and the handler would write those
  // passing values to the model. The blocker keeps the model's selected country intact until it is
  // read below; since it also silences setCurrentIndex, FillProvinces is called by hand.
  const QSignalBlocker block(FPais);
  FPais->clear();
  for (const Tpais& country : FModel.Form.Countries.Countries()) FPais->addItem(Q(country.Name));
  const auto selected = FModel.Form.Countries.SelectedCountry();
  FPais->setCurrentIndex(selected ? int(*selected) : -1);
  FillProvinces();
}

// Fills the combo in the order of country.Provinces, so a combo index is also an index into that
// list; ReadForm relies on this. Without a selected country the combo stays empty, and without a
// selected province the index is -1.
void TfrmSendAlbum::FillProvinces() {
  const QSignalBlocker block(FProvincia);
  FProvincia->clear();
  const auto selected = FModel.Form.Countries.SelectedCountry();
  if (!selected) return;
  const Tpais& country = FModel.Form.Countries.Countries()[*selected];
  for (const Tprov& province : country.Provinces) FProvincia->addItem(Q(province.Name));
  FProvincia->setCurrentIndex(country.Selected ? int(*country.Selected) : -1);
}

// Refresh comes first so that the page and panel chosen by the model are in place before the
// sending starts to report into them.
void TfrmSendAlbum::Continue(bool sendActionNext) {
  Refresh();
  if (sendActionNext) SendOrder();
}

// Gets a fresh job from the SendJob callback at each attempt. A missing callback or an empty
// answer ends the attempt without a message from here.
void TfrmSendAlbum::SendOrder() {
  std::optional<TSendJob> job = SendJob ? SendJob() : std::nullopt;
  if (!job) return;
  job->Copies = FCopias->value();
  // Kept in a member because the confirmation arrives through OrderConfirmed() without arguments,
  // which takes credit, language and code from FJob.
  FJob = *job;
  FAction.SendOrder(FJob);
}

// Escape and the window's close button both arrive here, and the state of FAction decides. During
// an export a "yes" merely asks for cancellation and the window stays open. During other running
// work a "yes" aborts it, waits and then closes. With nothing running the window closes without a
// question.
void TfrmSendAlbum::reject() {
  if (FAction.Exporting()) {
    if (Ask(183)) FAction.Cancel();
    return;
  }
  if (FAction.Running()) {
    if (!Ask(183)) return;
    // Waiting before the close means the window is not dismissed while the aborted work is still
    // winding down.
    FAction.AbortAndWait();
  }
  QDialog::reject();
}

void TfrmSendAlbum::ShowGauge(TGauge gauge, const TSendNotice& text) {
  FGauges.at(gauge).Text->setText(NoticeText(text));
}

// Dividing value and maximum by the same number keeps their ratio. A maximum of 3,000,000,000
// gives 3,000,000,000 / 2,147,483,647 + 1 = 2, so the range ends at 1,500,000,000 and a value of
// 1,000,000,000 is drawn as 500,000,000. The + 1 rounds the divisor up so that the result fits an
// int. A maximum of 0 makes QProgressBar show its busy indicator.
void TfrmSendAlbum::SetGaugeValue(TGauge gauge, int64_t value, int64_t maximum) {
  QProgressBar* bar = FGauges.at(gauge).Bar;
  // The bar counts in int; large counts are scaled into its range.
  const int64_t scale = maximum > INT32_MAX ? maximum / INT32_MAX + 1 : 1;
  bar->setRange(0, static_cast<int>(maximum / scale));
  bar->setValue(static_cast<int>(value / scale));
}

void TfrmSendAlbum::ClearGauges() {
  for (auto& [gauge, controls] : FGauges) {
    controls.Text->clear();
    // SetGaugeValue leaves the range of the last work behind, possibly 0 to 0, which shows as
    // busy; a normal range with value 0 draws an empty bar.
    controls.Bar->setRange(0, 100);
    controls.Bar->setValue(0);
  }
  FSpeed->clear();
}

void TfrmSendAlbum::ShowSpeed(const std::string& text) { FSpeed->setText(Q(text)); }

// Covers the buttons of both channels, so callers need not know which panel is visible.
void TfrmSendAlbum::EnableSend(bool enabled) {
  for (QPushButton* send : {FSend, FSendWeb}) send->setEnabled(enabled);
}

// Swaps the two kinds of button in both panels: with true, "Cancelar" replaces the send button,
// with false the reverse, so the two are not offered together.
void TfrmSendAlbum::ShowCancel(bool cancel) {
  for (QPushButton* send : {FSend, FSendWeb}) send->setVisible(!cancel);
  for (QPushButton* button : {FCancel, FCancelWeb}) button->setVisible(cancel);
  // Said only while the order is on its way.
  FSending->setVisible(cancel);
}

// Serves pending events from inside a longer call, so the gauges repaint and a click on "Cancelar"
// is noticed before that call returns. Handlers such as reject can therefore run in the middle of
// the caller's work.
void TfrmSendAlbum::ProcessMessages() { QCoreApplication::processEvents(); }

// Switches the stack without telling the model; the next Refresh goes back to the page the model
// names.
void TfrmSendAlbum::ShowSendPage() { FPages->setCurrentWidget(FPageWidgets.at(TSendPage::Send)); }

void TfrmSendAlbum::OrderConfirmed() {
  OrderConfirmed(FJob.CreditActive, FJob.Language, FJob.ProfCode);
}

// A failure to open the page becomes a notice and does not reach the caller. Both text numbers of
// the notice are 0, so NoticeText shows the detail alone: the message, a line break and the
// address.
void TfrmSendAlbum::OpenUploadPage(const std::string& url) {
  try {
    OpenUrl(url);
  } catch (const std::exception&) {
    // The package is on the desktop; the customer can open the page by hand.
    Show({TNoticeKind::Warning, 0, 0,
          FTexts->Text("UploadPageNotOpened").toStdString() + "\r\n" + url});
  }
}

// Ends the modal run, but the number does not reach the caller of ShowSendDialog, which answers
// from FOrderDone.
void TfrmSendAlbum::CloseWindow(int modalResult) { done(modalResult); }

// The web branch stops at the instructions and waits for "Generar pedido". The direct branch
// passes the order's context to the model, whose answer tells Continue whether to start sending at
// once.
void TfrmSendAlbum::ChannelNext() {
  if (FEnvioWeb->isChecked()) {
    WriteWebInstructions();
    FModel.ChannelNextWeb();
    Refresh();
    return;
  }
  Continue(FModel.ChannelNext(FContext));
}

// The pieces carry their own spaces and quotes, so none are added between them. The first sentence
// opens its quote in IDS_215 and has it closed by hand after the extension; in the third, IDS_220
// opens it and IDS_221 closes it. A translation must keep these ends.
void TfrmSendAlbum::WriteWebInstructions() {
  const QString extension = Q(packages::TNVB::GetCompiledExt());
  FWebFirst->setText(FTexts->Text("IDS_214") + FTexts->Text("IDS_215") + FTexts->Text("IDS_88") +
                     extension + QStringLiteral("\""));
  FWebThird->setText(FTexts->Text("IDS_217") + FTexts->Text("IDS_218") + FTexts->Text("IDS_219") +
                     FTexts->Text("IDS_220") + extension + FTexts->Text("IDS_221") +
                     FTexts->Text("IDS_222"));
}

void TfrmSendAlbum::ChoiceNext() {
  // Stored before the model's step so that the Refresh below has a choice to show; "new user" is
  // kept as false, not as empty.
  FModel.ChoiceRegistered = FRegistrat->isChecked();
  FModel.RegistrationChoiceNext(FNou->isChecked());
  Refresh();
}

// The three values go into the model before Login, which takes no arguments. Continue then
// refreshes the fields from the model, so anything not stored here would be lost.
void TfrmSendAlbum::LoginNext() {
  FModel.LoginMail = S(FMail);
  FModel.LoginPassword = S(FPassword);
  FModel.LoginRemember = FRemember->isChecked();
  Continue(FModel.Login());
}

// Copies the fields as typed, without checks. The country is not read, because the handler of
// FPais has already stored it when it changed.
void TfrmSendAlbum::ReadForm() {
  TRegistrationForm& form = FModel.Form;
  form.Nombre = S(FNombre);
  form.Apellidos = S(FApellidos);
  form.Direccion = S(FDireccion);
  form.Localidad = S(FLocalidad);
  form.CPostal = S(FCPostal);
  form.TelFijo = S(FTelFijo);
  form.TelMovil = S(FTelMovil);
  form.Email = S(FEmail);
  form.EmailConfirmation = S(FEmail2);
  form.Password = S(FClave);
  // Three outcomes: true for "Si", false for "No", and empty when neither is checked, so a missing
  // answer can be told from a refusal.
  form.Marketing = FSi->isChecked()   ? std::optional(true)
                   : FNo->isChecked() ? std::optional(false)
                                      : std::nullopt;
  form.TermsAccepted = FTerms->isChecked();
  // With no province selected the index is -1 and the model keeps what it had.
  if (FProvincia->currentIndex() >= 0) form.Countries.SelectProvince(FProvincia->currentIndex());
}

void TfrmSendAlbum::RegisterNext() {
  ReadForm();
  Continue(FModel.Register());
}

// Joins up to three parts, and a number 0 means that part is absent. Ids 103 with ReasonIds 71
// gives "Error en envio del pedido", a line break and "Error de conexión con el servidor.". The
// detail follows without a separator, so Ids 133 with detail "57" reads "Fichero enviado. Pedido:
// 57".
QString TfrmSendAlbum::NoticeText(const TSendNotice& notice) const {
  QString text = notice.Ids != 0 ? FTexts->Text("IDS_" + std::to_string(notice.Ids)) : QString();
  if (notice.ReasonIds != 0)
    text += QStringLiteral("\r\n") + FTexts->Text("IDS_" + std::to_string(notice.ReasonIds));
  return text + Q(notice.Detail);
}

// A status notice just replaces the text of FStatus and returns at once. The other kinds open a
// message box; what is neither an error nor a warning is shown as information.
void TfrmSendAlbum::Show(const TSendNotice& notice) {
  if (notice.Kind == TNoticeKind::Status) {
    FStatus->setText(NoticeText(notice));
    return;
  }
  const foundation::TMsgDlgType type =
      notice.Kind == TNoticeKind::Error     ? foundation::TMsgDlgType::mtError
      : notice.Kind == TNoticeKind::Warning ? foundation::TMsgDlgType::mtWarning
                                            : foundation::TMsgDlgType::mtInformation;
  foundation::DialogRunner().MessageDlg(NoticeText(notice), type, QMessageBox::Ok, this);
}

// Anything but an explicit "Yes" counts as a refusal.
bool TfrmSendAlbum::Ask(int ids) {
  return foundation::DialogRunner().MessageDlg(
             FTexts->Text("IDS_" + std::to_string(ids)), foundation::TMsgDlgType::mtConfirmation,
             QMessageBox::Yes | QMessageBox::No, this) == QMessageBox::Yes;
}

// Returns nothing when the box is cancelled, but an empty string when it is accepted with an empty
// field, so the caller must tell the two apart. The box lives on the stack and owns its controls
// through the layout; the code is copied out before they are destroyed with it.
std::optional<std::string> TfrmSendAlbum::AskShopCode(const std::string& defaultCode) {
  QDialog box(this);
  box.setObjectName(QStringLiteral("ShopCodeBox"));
  box.setWindowTitle(FTexts->Text("IDS_206"));
  auto* code = NamedControl(new QLineEdit(Q(defaultCode)), "ECode");
  auto* ok = Button("BAceptar", QStringLiteral("Aceptar"));
  auto* cancel = Button("BCancelar", QStringLiteral("Cancelar"));
  connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, &box, &QDialog::reject);
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(new QLabel(FTexts->Text("IDS_207")));
  layout->addWidget(code);
  layout->addWidget(ok);
  layout->addWidget(cancel);
  if (foundation::DialogRunner().ExecModal(box) != QDialog::Accepted) return std::nullopt;
  return S(code);
}

void TfrmSendAlbum::ShowInvalidShopCode(const std::string& link) {
  GetFrmErrorVirtual().ShowNotice(link);
}

}  // namespace order
