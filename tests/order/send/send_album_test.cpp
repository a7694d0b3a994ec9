#include "order/send/send_album.h"

#include <gtest/gtest.h>

#include <deque>

#include "foundation/settings/customer_session.h"
#include "platform/queued_dispatcher.h"
#include "send_fixture.h"
#include "support/failing_file_ops.h"

namespace order {

// googletest finds this through the namespace of TSendNotice, which is why it stands outside the
// unnamed one. Without it a failed comparison would print the notices' raw bytes.
void PrintTo(const TSendNotice& n, std::ostream* os) {
  *os << "{" << static_cast<int>(n.Kind) << ", " << n.Ids << ", " << n.ReasonIds << ", \""
      << n.Detail << "\"}";
}

namespace {

using std::chrono::milliseconds;
using K = TNoticeKind;

constexpr const char* kMail = "lucia.martin@example.com";
constexpr const char* kPassword = "Pilar2024";

// Records what the window shows; answers questions and the shop-code box from a script.
class ScriptedDialogs : public ISendDialogs {
 public:
  void Show(const TSendNotice& notice) override { Shown.push_back(notice); }
  bool Ask(int ids) override {
    Asked.push_back(ids);
    // One answer serves all questions of a case, so a test sets AnswerYes before the call and
    // reads from Asked which questions came.
    return AnswerYes;
  }
  std::optional<std::string> AskShopCode(const std::string& defaultCode) override {
    ShopCodeDefaults.push_back(defaultCode);
    // An exhausted script acts like a box closed without an answer. That differs from an empty
    // string, which is an answer and is refused with a notice of its own.
    if (Codes.empty()) return std::nullopt;
    std::string code = Codes.front();
    Codes.pop_front();
    return code;
  }
  void ShowInvalidShopCode(const std::string& link) override { InvalidLinks.push_back(link); }

  // Hands over the notices and empties the list, so the next comparison sees just what was shown
  // since. A test that skips a Take carries old notices into its next check.
  std::vector<TSendNotice> Take() { return std::exchange(Shown, {}); }

  std::vector<TSendNotice> Shown;
  std::vector<int> Asked;
  bool AnswerYes = true;
  std::deque<std::string> Codes;
  std::vector<std::string> ShopCodeDefaults;
  std::vector<std::string> InvalidLinks;
};

class SendAlbumTest : public ::testing::Test {
 protected:
  // The session is static and shared by the whole test program. Clearing it on both sides keeps a
  // login of one test from signing in the next.
  SendAlbumTest() { foundation::TCustomerSession::Clear(); }
  ~SendAlbumTest() override { foundation::TCustomerSession::Clear(); }

  // Each call gives a new window over the same connect file and user data, which is how the tests
  // play a second run of the program. The windows live in the test bodies and so go before the
  // dialogs and the dispatcher they use.
  std::unique_ptr<TSendAlbum> Window() {
    return std::make_unique<TSendAlbum>(dialogs_, installation_.ConnectFile(),
                                        installation_.UserData());
  }
  // Initialised with the catalogue fetched by the preparation, and prepared.
  std::unique_ptr<TSendAlbum> Prepared() {
    auto window = Window();
    window->InitializeSend(true, {});
    // An EXPECT, because the ASSERT macros return without a value and do not compile in a function
    // that returns a window.
    EXPECT_TRUE(dispatcher_.ProcessUntil([&] { return window->Prepared(); }, milliseconds(20000)));
    // The product and its code set here are what later goes out as idProducto and codigo_coleccion
    // in the order and as idProducto in the request for the FTP account.
    window->SetOrder("ALB2020", "ALB2020-24");
    window->ShowSendDialog(true, true);
    return window;
  }

  platform::TQueuedDispatcher dispatcher_;
  // Takes a reference to the dispatcher, so it has to be declared after it and is undone before it
  // goes.
  platform::TScopedDispatcher scope_{dispatcher_};
  SendInstallation installation_;
  ScriptedDialogs dialogs_;
};

TEST_F(SendAlbumTest, PreparationTakesOverWhatTheThreadLoaded) {
  auto window = Window();
  window->InitializeSend(true, {});
  // The thread's results wait in the dispatcher, which has not run yet, so these checks do not
  // race with the thread however fast it is.
  EXPECT_EQ(window->Preparation(), TPreparation::Preparing);
  // Before the catalogue has arrived the product cannot be looked up. The answer is notice 40, not
  // the 55 of a product that is not listed.
  EXPECT_FALSE(window->CheckProduct("ALB2020", "ALB2020-24"));
  EXPECT_EQ(dialogs_.Take(), (std::vector<TSendNotice>{{K::Notice, 40}}));
  window->InitializeSend(true, {});  // a second call does nothing
  ASSERT_TRUE(dispatcher_.ProcessUntil([&] { return window->Prepared(); }, milliseconds(20000)));
  EXPECT_EQ(window->Preparation(), TPreparation::NotRegistered);
  EXPECT_EQ(window->Page(), TSendPage::Channel);
  EXPECT_TRUE(window->Distributor().EnvioInternet);
  EXPECT_FALSE(window->Form.Countries.Countries().empty());
  // The exact list also shows that the second InitializeSend started no second round of calls.
  EXPECT_EQ(installation_.Operations(),
            (std::vector<std::string>{"getDistribData", "getListaProvincias", "getCatalog"}));

  const struct {
    const char* id;
    const char* code;
    std::vector<TSendNotice> shown;
  } cases[] = {
      {"ALB2020", "ALB2020-24", {}},
      {"ALB2020", "ALB3030-30", {{K::Notice, 55}}},  // listed, without that code
      {"NADA", "ALB2020-24", {{K::Notice, 55}}},
  };
  for (const auto& c : cases) {
    // The result and the notice have to agree: true exactly when nothing is shown. The id and the
    // code must belong to the same album, so a code that exists elsewhere does not help "NADA".
    EXPECT_EQ(window->CheckProduct(c.id, c.code), c.shown.empty()) << c.id << " " << c.code;
    EXPECT_EQ(dialogs_.Take(), c.shown) << c.id << " " << c.code;
  }
}

TEST_F(SendAlbumTest, CatalogueOfTheSelectionWindowIsUsedWhenNotFromTheCache) {
  foundation::dbinterface::albumData album;
  album.idProducto = "LOCAL1";
  // The album carries its own catalogue with a single entry, and "LOCAL1-20" can be found through
  // that alone.
  album.catalogo = std::vector<foundation::dbinterface::catalogData>(1);
  album.catalogo->front().codigoProducto = "LOCAL1-20";
  auto window = Window();
  window->InitializeSend(false, {album});
  ASSERT_TRUE(dispatcher_.ProcessUntil([&] { return window->Prepared(); }, milliseconds(20000)));
  EXPECT_TRUE(window->CheckProduct("LOCAL1", "LOCAL1-20"));
  // getCatalog was the last call of the preparation in the test above, so a list that now ends
  // with the provinces shows that it was left out.
  EXPECT_EQ(installation_.Operations().back(), "getListaProvincias") << "no catalogue call";
}

TEST_F(SendAlbumTest, IncompleteConfigurationShowsTheErrorPageForGood) {
  // Has to be written before the window is built. The distributor's id alone does not make a
  // complete configuration.
  testsupport::WriteFileBytes(installation_.ConnectFile(), "[IDS]\r\nidDiST=2051\r\n");
  auto window = Window();
  window->InitializeSend(true, {});
  // The error page is there as soon as InitializeSend returns, without the dispatcher having run,
  // and no service is called.
  EXPECT_EQ(window->Page(), TSendPage::Error);
  // Opening the dialog would otherwise bring the window to its channel page; the error must not be
  // covered by that.
  window->ShowSendDialog(true, true);
  EXPECT_EQ(window->Page(), TSendPage::Error);
  EXPECT_TRUE(installation_.Operations().empty());
}

TEST_F(SendAlbumTest, SplashLoginIsSubmittedFromMemoryWhenNotRemembered) {
  auto window = Prepared();
  // The session is filled after the window was prepared, so ChannelNext has to read it when it is
  // called and cannot rely on what it saw at the start.
  foundation::TCustomerSession::Set({kMail, kPassword});
  EXPECT_EQ(window->LoginMail, "") << "nothing was remembered in user.data";
  EXPECT_TRUE(window->ChannelNext({true, ""}));
  EXPECT_TRUE(dialogs_.Take().empty());
  // The login pages are skipped altogether, since the session's login was accepted.
  EXPECT_EQ(window->Page(), TSendPage::Send);
  EXPECT_EQ(window->ClientId(), 101);
  EXPECT_EQ(window->CustomerMail(), kMail);
  EXPECT_EQ(window->Form.Nombre, "Lucía");
  EXPECT_EQ(window->Preparation(), TPreparation::Customer);
  // A login is two steps: getClientId yields the id, then getClientData fills the form, which is
  // where the customer's name above comes from.
  EXPECT_EQ(installation_.Lab().Journal().back()["operation"], "getClientData");
}

// The lab did not answer the splash's login at the order: the channel page stays, so that the
// customer's next "Siguiente" tries it again instead of landing on a login page. A login the
// lab refuses does open the login page.
TEST_F(SendAlbumTest, TheSplashLoginKeepsHoldingThroughAConnectionError) {
  auto window = Prepared();
  foundation::TCustomerSession::Set({kMail, kPassword});
  // The fault is used up by one ChannelNext, so the same call further down meets a working
  // service.
  installation_.Lab().SetFault("reset", "getClientId", 2);
  EXPECT_FALSE(window->ChannelNext({true, ""}));
  EXPECT_EQ(dialogs_.Take(), std::vector<TSendNotice>{TSendNotice(K::Error, 38)});
  // A failed connection says nothing about the login itself, so the session is kept and the page
  // does not change.
  EXPECT_EQ(window->Page(), TSendPage::Channel);
  EXPECT_TRUE(window->ChannelNext({true, ""})) << "tried again";
  EXPECT_EQ(window->Page(), TSendPage::Send);

  // Here the service does answer and refuses the password, so trying the same login again would be
  // no use and the customer has to type one.
  foundation::TCustomerSession::Set({kMail, "otra"});
  auto refused = Prepared();
  EXPECT_FALSE(refused->ChannelNext({true, ""}));
  EXPECT_EQ(refused->Page(), TSendPage::Login);
}

TEST_F(SendAlbumTest, ChannelLeadsToTheChoiceOrTheLogin) {
  auto window = Prepared();
  EXPECT_FALSE(window->ChannelNext({false, ""}));
  EXPECT_EQ(window->Page(), TSendPage::RegistrationChoice);
  // ChoiceRegistered is an optional and still unset: the customer has not answered yet, which is
  // not the same as having answered no.
  EXPECT_FALSE(window->ChoiceRegistered);
  // false means an existing customer and leads to the login; true would open the registration
  // form.
  window->RegistrationChoiceNext(false);
  EXPECT_EQ(window->Page(), TSendPage::Login);
  EXPECT_FALSE(window->NewCustomerForm());
  window->LoginPrevious();
  EXPECT_EQ(window->Page(), TSendPage::RegistrationChoice);
  window->ChoicePrevious();
  EXPECT_EQ(window->Page(), TSendPage::Channel);
  // The second argument decides whether a customer may register here. With false there is nothing
  // to choose, so the choice page is skipped and the answer preset.
  window->ShowSendDialog(true, false);
  EXPECT_FALSE(window->ChannelNext({false, ""}));
  EXPECT_EQ(window->Page(), TSendPage::Login) << "no self-registration";
  EXPECT_EQ(window->ChoiceRegistered, true);
  // Going back depends on the way in: the first time the login led back to the choice page, but
  // now that page was skipped and the channel page comes next.
  window->LoginPrevious();
  EXPECT_EQ(window->Page(), TSendPage::Channel);
  // The web channel needs no login, so it goes straight to the send page and shows its other
  // panel.
  window->ChannelNextWeb();
  EXPECT_EQ(window->Page(), TSendPage::Send);
  EXPECT_EQ(window->Panel(), TSendPanel::Web);
}

TEST_F(SendAlbumTest, LoginAnswers) {
  auto window = Prepared();
  const struct {
    const char* name;
    const char* mail;
    const char* password;
    bool yes;
    std::vector<TSendNotice> shown;
  } cases[] = {
      {"no e-mail", "", kPassword, true, {{K::Notice, 188, 189}}},
      {"no password, mail it", kMail, "", true, {{K::Notice, 43}}},
      {"no password, do not mail it", kMail, "", false, {}},
      // The login page reads the service's -2 (not registered) as a wrong shop code.
      {"no password, unknown mail", "nadie@example.com", "", true, {{K::Error, 191, 75}}},
      {"wrong password", kMail, "clave", true, {{K::Error, 195, 198}}},
  };
  // The window is reused for all rows, so each has to leave the client at -1, nobody logged in,
  // for the next to start from the same state.
  for (const auto& c : cases) {
    window->LoginMail = c.mail;
    window->LoginPassword = c.password;
    dialogs_.AnswerYes = c.yes;
    EXPECT_FALSE(window->Login()) << c.name;
    EXPECT_EQ(dialogs_.Take(), c.shown) << c.name;
    EXPECT_EQ(window->ClientId(), -1) << c.name;
  }
  // Question 190 comes in the three rows with a mail but no password. Without a mail the login
  // stops earlier, and a wrong password is refused without a question.
  EXPECT_EQ(dialogs_.Asked, (std::vector<int>{190, 190, 190}));
  // LoginMail still holds the address from the last row, so just the password has to be put right.
  // The failure now comes from the service and not from the login.
  installation_.Lab().SetFault("http500", "getClientId", 2);
  window->LoginPassword = kPassword;
  EXPECT_FALSE(window->Login());
  EXPECT_EQ(dialogs_.Take(), (std::vector<TSendNotice>{{K::Error, 38}}));
  window->LoginRemember = true;
  // The fault was used up by the call before, so the same fields are accepted. Because
  // LoginRemember is set, this login is also written to the user data.
  EXPECT_TRUE(window->Login());
  EXPECT_EQ(window->ClientId(), 101);
  // Remembered, protected.
  auto again = Window();
  // The new window has not been initialised or prepared, so what it finds can only come from the
  // saved file.
  again->LoadSavedLogin();
  EXPECT_EQ(again->LoginMail, kMail);
  EXPECT_EQ(again->LoginPassword, kPassword);
  EXPECT_TRUE(again->LoginRemember);
}

TEST_F(SendAlbumTest, PasswordReminderMapsItsCodes) {
  auto window = Prepared();
  // No address has been entered yet, so this is refused with notice 200.
  window->RemindPassword();
  EXPECT_EQ(dialogs_.Take(), (std::vector<TSendNotice>{{K::Notice, 200}}));
  window->LoginMail = "nadie@example.com";
  window->RemindPassword();
  // The unknown address brings reason 194 here but 75 when the same reminder is requested from the
  // login, so the two places read the service's code differently.
  EXPECT_EQ(dialogs_.Take(), (std::vector<TSendNotice>{{K::Error, 191, 194}}));
  window->LoginMail = kMail;
  window->RemindPassword();
  EXPECT_EQ(dialogs_.Take(), (std::vector<TSendNotice>{{K::Notice, 43}}));
}

TEST_F(SendAlbumTest, RegistrationSendsTheFormOnceValid) {
  auto window = Prepared();
  // true marks a new customer, which opens the form and makes NewCustomerForm true; the choice for
  // an existing customer leaves it false.
  window->RegistrationChoiceNext(true);
  EXPECT_EQ(window->Page(), TSendPage::RegistrationForm);
  EXPECT_TRUE(window->NewCustomerForm());
  TRegistrationForm& form = window->Form;
  form.Nombre = "Ana";
  form.Apellidos = "López";
  form.Direccion = "Calle Mayor 1";
  form.Localidad = "Zaragoza";
  form.CPostal = "50001";
  form.TelMovil = "600000000";
  form.Email = form.EmailConfirmation = kMail;
  form.Password = "clave";
  form.TermsAccepted = true;
  // Marketing is unset and no province has been chosen yet. Validate checks marketing first, so
  // the notice is 59 and not the 66 of a missing province.
  EXPECT_FALSE(window->Register());
  EXPECT_EQ(dialogs_.Take(), (std::vector<TSendNotice>{{K::Warning, 59}}));
  form.Marketing = true;
  // The countries were filled by the preparation, so the province can be chosen by its name
  // without filling them here.
  form.Countries.SelectByProvince("Zaragoza");
  ASSERT_TRUE(form.Countries.SelectedProvince());
  // Now the form passes its own checks and the refusal comes from the service: the mail belongs to
  // a customer already.
  EXPECT_FALSE(window->Register());
  EXPECT_EQ(dialogs_.Take(), (std::vector<TSendNotice>{{K::Error, 70, 73}})) << "mail taken";
  form.Email = form.EmailConfirmation = "ana.lopez@example.com";
  EXPECT_TRUE(window->Register());
  // The text travels in Detail and Ids is 0, as with other notices that have no number.
  EXPECT_EQ(dialogs_.Take(), (std::vector<TSendNotice>{{K::Notice, 0, 0, "Registro completado"}}));
  // Before this the id was negative; a registered customer counts as logged in and goes on to the
  // send page without a separate login.
  EXPECT_GE(window->ClientId(), 0);
  EXPECT_EQ(window->Page(), TSendPage::Send);
  const nlohmann::json last = installation_.Lab().Journal().back();
  EXPECT_EQ(last["operation"], "RegistroUsuario");
  EXPECT_EQ(last["args"]["provincia"], "Zaragoza");
}

TEST_F(SendAlbumTest, ShopCodeIsAskedOncePerRunAndKept) {
  // This distributor text is the kind that carries a shop code. It has to be written before
  // Prepared builds the window.
  installation_.WriteConnect("VRT3001");
  auto window = Prepared();
  // One answer for each box: the empty one is refused with notice 208, "MALO" is turned down with
  // the link, and "TIENDA7" is accepted.
  dialogs_.Codes = {"", "MALO", "TIENDA7"};
  EXPECT_FALSE(window->ChannelNext({false, ""}));
  EXPECT_EQ(dialogs_.Take(), (std::vector<TSendNotice>{{K::Error, 208}}));
  EXPECT_FALSE(window->ChannelNext({false, ""}));
  EXPECT_EQ(dialogs_.InvalidLinks, std::vector<std::string>{"127.0.0.1"});
  EXPECT_EQ(window->Page(), TSendPage::Channel) << "a refused code keeps the channel page";
  EXPECT_TRUE(window->AskShopCode());
  EXPECT_EQ(window->ShopCode(), "TIENDA7");
  EXPECT_EQ(installation_.UserData().ShopCode(), "TIENDA7");
  EXPECT_TRUE(window->AskShopCode()) << "not asked again";
  // AskShopCode ran four times, counting the two through ChannelNext, but the box opened three
  // times: once a code has been accepted, the window keeps it.
  EXPECT_EQ(dialogs_.ShopCodeDefaults.size(), 3u);
  auto next = Window();
  next->InitializeSend(true, {});
  // With an empty script the box is closed without an answer. The box still opens, which shows
  // that a new run asks again, and the default it was given is what counts here.
  dialogs_.Codes = {};
  next->AskShopCode();
  EXPECT_EQ(dialogs_.ShopCodeDefaults.back(), "TIENDA7") << "the last code is offered";
}

// Registered against the stand-in: the plain distributor gets an order number; a virtual shop
// registers under its shop code, which the stand-in does not know (-1); the lab's refusals and
// a failed service stop the action.
TEST_F(SendAlbumTest, OrderIsRegisteredUnderTheDistributorText) {
  const TAlbumPages album{true, true, 24};
  auto window = Prepared();
  window->LoginMail = kMail;
  window->LoginPassword = kPassword;
  ASSERT_TRUE(window->Login());
  dialogs_.Take();
  // The number comes back as text, ready to be used in names; a refusal is nullopt instead.
  EXPECT_EQ(window->RegisterOrder(album, 24, 3, ""), "70012");
  EXPECT_EQ(dialogs_.Take(), (std::vector<TSendNotice>{{K::Status, 159}}));
  // The journal holds the arguments as text, so the client and the copies are compared as "101"
  // and "3".
  const nlohmann::json args = installation_.Lab().Journal().back()["args"];
  EXPECT_EQ(args["idDistribuidor"], "2051");
  EXPECT_EQ(args["idCliente"], "101");
  EXPECT_EQ(args["idProducto"], "ALB2020");
  EXPECT_EQ(args["codigo_coleccion"], "ALB2020-24");
  EXPECT_EQ(args["numCopias"], "3");

  // The page count is checked before anything is sent: status 159, which announces the
  // registration, is missing from the notices.
  EXPECT_EQ(window->RegisterOrder({true, true, 26}, 24, 1, ""), std::nullopt);
  EXPECT_EQ(dialogs_.Take(), (std::vector<TSendNotice>{{K::Error, 157, 158}}));
  // Zero copies are not stopped by the window. The service refuses them, and 179 is the notice
  // that Refusal gives for -3.
  EXPECT_EQ(window->RegisterOrder(album, 24, 0, ""), std::nullopt);
  EXPECT_EQ(dialogs_.Take(), (std::vector<TSendNotice>{{K::Status, 159}, {K::Status, 179}}));
  installation_.Lab().SetFault("http500", "nuevoPedido", 2);
  EXPECT_EQ(window->RegisterOrder(album, 24, 1, ""), std::nullopt);
  // A failed call and a refused order both end in nullopt, and just the second notice tells them
  // apart: an error 38 here, a status there.
  EXPECT_EQ(dialogs_.Take(), (std::vector<TSendNotice>{{K::Status, 159}, {K::Error, 38}}));

  // The window above keeps its own distributor, so the shop needs a new window, built after the
  // connect file has changed.
  installation_.WriteConnect("VRT3001");
  auto shop = Prepared();
  // The shop's order goes under "VRT3001_TIENDA7"; the lab refuses it (0) because customer 101
  // is not one of that shop's customers.
  dialogs_.Codes = {"TIENDA7"};
  // The code has to be accepted before the order, as it becomes part of idDistribuidor.
  ASSERT_TRUE(shop->AskShopCode());
  dialogs_.Take();
  EXPECT_EQ(shop->RegisterOrder(album, 24, 1, ""), std::nullopt);
  EXPECT_EQ(dialogs_.Take(),
            (std::vector<TSendNotice>{{K::Status, 159}, {K::Status, 0, 0, "Error desconocido"}}));
  EXPECT_EQ(installation_.Lab().Journal().back()["args"]["idDistribuidor"], "VRT3001_TIENDA7");
}

TEST_F(SendAlbumTest, WebPageOrderRegistersNothing) {
  auto window = Prepared();
  window->ChannelNextWeb();
  // Counting the calls before and after shows that neither the registration nor a login reaches
  // the service.
  const size_t before = installation_.Operations().size();
  // "?" is a value and not nullopt, so the caller goes on with the order although it has no
  // number.
  EXPECT_EQ(window->RegisterOrder({true, true, 24}, 24, 1, ""), "?");
  // 0 is the client of a web order, distinct from the -1 that means nobody has logged in.
  EXPECT_EQ(window->ClientId(), 0);
  EXPECT_EQ(installation_.Operations().size(), before);
  EXPECT_TRUE(dialogs_.Take().empty());
}

TEST_F(SendAlbumTest, FtpAccountComesFromTheService) {
  auto window = Prepared();
  const TOrderFtpAccount account = window->FtpAccount();
  EXPECT_EQ(account.Host, "127.0.0.1:2121");
  EXPECT_EQ(account.User, "entrada");
  EXPECT_EQ(account.Password, "Entrada-2051");
  EXPECT_TRUE(account.Passive);
  // The account is requested for the product given to SetOrder, so that call has to come first.
  EXPECT_EQ(installation_.Lab().Journal().back()["args"]["idProducto"], "ALB2020");
  installation_.Lab().SetFault("http500", "getDadesFtp", 2);
  // Unlike RegisterOrder, a failure here is thrown and not shown as a notice, so the caller has to
  // catch it.
  EXPECT_ANY_THROW(window->FtpAccount());
}

// The logged-in customer's area on the stand-in, under the one scheme of the installation.
TEST_F(SendAlbumTest, PaymentAndUploadPagesFollowTheInstallation) {
  auto window = Prepared();
  window->LoginMail = kMail;
  window->LoginPassword = kPassword;
  // The login fills the form, and PaymentUrl takes the mail and the password from there; without
  // it the address would have no customer.
  ASSERT_TRUE(window->Login());
  const std::string host = installation_.Lab().HostPort();
  // The plain values can be joined here because they contain nothing that Url would encode; "@"
  // stays as it is.
  EXPECT_EQ(window->PaymentUrl("es", ""), "http://" + host + "/pay/?eml=" + window->Form.Email +
                                              "&pwd=" + window->Form.Password +
                                              "&id_distribuidor=2051&idm=es");
  EXPECT_EQ(window->WebUploadUrl(2, "es"),
            "http://" + host + "/httpuploads/entrada.aspx?dst=2051&copies=2&idm=es");
  // An installation of another time's key: the customer area's own scheme is no more.
  installation_.WriteConnect("2051", "PAYSCHEME=https\r\n");
  // A new window is needed for the changed connect file to be read. PAYSCHEME is ignored, so the
  // address still starts with the scheme of the installation.
  EXPECT_TRUE(Prepared()->WebUploadUrl(1, "es").starts_with("http://" + host + "/httpuploads/"));
}

// An installation on https: the order service (whose login and registration carry the
// password), its server probe and the customer's pages all take it; the stand-in serves TLS
// only, so a call in clear would find no answer.
TEST(SendAlbumOverHttps, TheOrderServiceAndTheCustomersPagesTakeTheInstallationsScheme) {
  // This test has no fixture, since the fixture's installation is not on https, so it has to clear
  // the shared session itself.
  foundation::TCustomerSession::Clear();
  // The installation is given a pointer to the certificate, which is therefore declared first and
  // destroyed last.
  const testsupport::TestCertificate certificate;
  SendInstallation installation({"--hang-ms", "20000"}, &certificate);
  platform::TQueuedDispatcher dispatcher;
  platform::TScopedDispatcher scope{dispatcher};
  ScriptedDialogs dialogs;
  // Declared after the dispatcher and the dialogs it works with, so it is destroyed before them.
  TSendAlbum window(dialogs, installation.ConnectFile(), installation.UserData());
  window.InitializeSend(true, {});
  ASSERT_TRUE(dispatcher.ProcessUntil([&] { return window.Prepared(); }, milliseconds(20000)))
      << "the preparation's probe finds the server";
  EXPECT_EQ(window.Preparation(), TPreparation::NotRegistered);
  window.SetOrder("ALB2020", "ALB2020-24");
  window.ShowSendDialog(true, true);
  window.LoginMail = kMail;
  window.LoginPassword = kPassword;
  // On a failed login the notices shown so far are printed, as they tell whether the service was
  // unreachable or refused.
  EXPECT_TRUE(window.Login()) << testing::PrintToString(dialogs.Shown);
  // With the default "" a missing password argument fails the comparison instead of throwing.
  EXPECT_EQ(installation.LastArgs("getClientId").value("password", ""), "***")
      << "the stand-in keeps no password";
  const std::string host = installation.Lab().HostPort();
  EXPECT_TRUE(window.PaymentUrl("es", "").starts_with("https://" + host + "/pay/?eml="));
  EXPECT_TRUE(window.WebUploadUrl(1, "es").starts_with("https://" + host + "/httpuploads/"));
  foundation::TCustomerSession::Clear();
}

// Each file write of a save failed in turn (the key file, "user.data", the response cache):
// the login and the shop code still count, and "user.data" is either the old file, with the
// customer told, or the whole new one; no temporary is left.
TEST_F(SendAlbumTest, FailedUserDataWritesLeaveTheOldFile) {
  // Both parts of the file start with values that a save must either change or keep: the shop code
  // VIEJO and a login that is not remembered.
  const std::string before = "[VIRTUAL]\r\nID=VIEJO\r\n[DATA]\r\nSAVE=0\r\n";
  const struct {
    const char* name;
    const char* distributor;
    // save runs the action and returns whether it succeeded for the customer; whole tells whether
    // the file read back holds everything it should after a complete write.
    std::function<bool(TSendAlbum&)> save;
    std::function<bool(const foundation::TUserData&)> whole;
  } saves[] = {
      {"shop code", "VRT3001",
       [this](TSendAlbum& w) {
         dialogs_.Codes = {"TIENDA7"};
         return w.AskShopCode();
       },
       [](const foundation::TUserData& d) { return d.ShopCode() == "TIENDA7"; }},
      {"remembered login", "2051",
       [](TSendAlbum& w) {
         w.LoginMail = kMail;
         w.LoginPassword = kPassword;
         w.LoginRemember = true;
         return w.Login();
       },
       [](const foundation::TUserData& d) {
         // Saving the login rewrites the file, so the shop code that was there before has to be in
         // the new one too.
         return d.Mail() == kMail && d.Password() == kPassword && d.Remember() &&
                d.ShopCode() == "VIEJO";
       }},
  };
  for (const auto& save : saves) {
    installation_.WriteConnect(save.distributor);
    int keptOld = 0;
    // n is the file operation that is made to fail. The loop has no fixed end: it goes on until a
    // round in which nothing failed, so a save that gains a step is covered without a change here.
    for (int n = 0;; ++n) {
      // Each round starts from the same old file, or a save completed earlier would hide what this
      // round did.
      testsupport::WriteFileBytes(installation_.UserDataFile(), before);
      // Prepared first: the preparation's own cache writes stay out of the seam.
      auto window = Prepared();
      testsupport::TFailingNth failing(n);
      bool saved = false;
      {
        // The replacement lasts just for the save. Outside this block the test reads and writes
        // files itself, and those operations must neither fail nor be counted.
        const platform::TScopedFileOps seam(failing);
        saved = save.save(*window);
      }
      // Even when the file could not be written the action reports success, since the code or the
      // login is valid for this run.
      EXPECT_TRUE(saved) << save.name << " " << n;
      // Compared byte by byte: a file cut short is not the old one, and then it has to pass as the
      // whole new one.
      const bool old = testsupport::ReadFileBytes(installation_.UserDataFile()) == before;
      EXPECT_TRUE(old || save.whole(installation_.UserData())) << save.name << " " << n;
      // A failure syncing the folder after the rename still tells, over the whole new file.
      const std::vector<TSendNotice> told = dialogs_.Take();
      const std::vector<TSendNotice> failure{{K::Error, 3}};
      // An untouched file means that the customer's choice was not kept, so notice 3 is due. With
      // the new file in place it may come or not.
      if (old) {
        EXPECT_EQ(told, failure) << save.name << " " << n;
      }
      EXPECT_LE(told.size(), 1u) << save.name << " " << n;
      // The "." at the end of the prefix matters: it matches leftovers beside the file but not
      // "user.data" itself.
      for (const auto& entry : std::filesystem::directory_iterator(installation_.Bin()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("user.data."))
            << save.name << " " << n << ": " << entry.path() << " left behind";
      // Adds 1 for each round that left the old file.
      keptOld += old;
      // No operation was reached that could fail, so n is past the last one. This is also the
      // round that proves an undisturbed save.
      if (!failing.Failed()) {
        EXPECT_FALSE(old) << save.name << ": without a failure the save goes through";
        break;
      }
    }
    // Guards the test itself: if the failures never hit the steps before the rename, the checks
    // for the old file would not have run and could not fail.
    EXPECT_GE(keptOld, 2) << save.name << ": the write steps before the rename were tried";
  }
}

// The window goes while its preparation still waits for a server: it stops the thread at once
// and the thread's end never reaches the gone window.
TEST_F(SendAlbumTest, DestructionStopsThePreparation) {
  installation_.WriteConnect("2051");
  // The first call of the preparation gets no answer, so the thread is still waiting when the
  // window goes.
  installation_.Lab().SetFault("hang", "getDistribData", 0);
  auto window = Window();
  window->InitializeSend(true, {});
  // Gives the thread time to reach the hanging call. Destroyed at once, the window might go before
  // the request was made, and the test would show nothing.
  std::this_thread::sleep_for(milliseconds(1000));
  const auto start = std::chrono::steady_clock::now();
  window.reset();
  // The destructor has to break off the waiting call. The bound leaves room for a slow machine but
  // not for sitting out a hang.
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(5000));
  // 0 means that nothing was waiting in the dispatcher. A message from the thread's end would
  // otherwise run now, against a window that no longer exists.
  EXPECT_EQ(dispatcher_.ProcessPending(), 0);
}

}  // namespace
}  // namespace order
