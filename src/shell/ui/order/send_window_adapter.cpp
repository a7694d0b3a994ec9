/*
 * Joins the wizard's send step to the dispatch's send window, which is built on first use, and to
 * the job builder that supplies its order. The controller's product list goes into the window, and
 * its distributor flags come back as a database record. SetOrder gives the same product to the
 * window's model and to the job builder. ShowSendDialog then adds the login state of the moment.
 */
#include "shell/ui/order/send_window_adapter.h"

#include "editor/facade/application_facade_he.h"
#include "foundation/settings/connect_settings.h"
#include "foundation/settings/user_data.h"
#include "order/ui/send/frm_send_album.h"
#include "persist/persist_manager.h"
#include "shell/catalogue/album.h"
#include "shell/login/prof_login.h"
#include "shell/ui/order/payment_view_adapter.h"

namespace shell {

namespace db = foundation::dbinterface;

TSendWindowAdapter::TSendWindowAdapter(TMakeWindow makeWindow, std::unique_ptr<TSendJobBuilder> job,
                                       std::function<bool()> customerLoggedIn)
    : FMakeWindow(std::move(makeWindow)),
      FJob(std::move(job)),
      FCustomerLoggedIn(std::move(customerLoggedIn)) {}

// Defined here because destroying FWindow needs the complete TfrmSendAlbum, which the header only
// declares.
TSendWindowAdapter::~TSendWindowAdapter() = default;

// Const because Prepared() and Distributor() reach for the window as well, which is why FWindow is
// mutable. Even those two queries create the window if none exists yet.
order::TfrmSendAlbum& TSendWindowAdapter::Window() const {
  if (FWindow) return *FWindow;
  FWindow = FMakeWindow();
  // Both callbacks read the adapter's members when they fire, so a later SetOrder takes effect
  // without wiring them again. They hold this, so the adapter must be alive whenever the window
  // calls them.
  FWindow->SendJob = [this] { return FJob->Build(); };
  FWindow->OnOrderSent = [this] {
    if (FOnSendDone) FOnSendDone();
  };
  return *FWindow;
}

std::unique_ptr<TSendWindowAdapter> TSendWindowAdapter::ForInstallation(
    TSendJobBuilder::TProjectFile projectFile, std::function<bool()> customerLoggedIn) {
  // Only stored here; the window, its settings and the payment factory are made when Window()
  // first runs it.
  auto makeWindow = [] {
    auto window = std::make_unique<order::TfrmSendAlbum>(
        foundation::TConnectSettings::DefaultFile(), foundation::TUserData::ForInstallation());
    window->PaymentViewFactory = TPaymentViewAdapter::WebEngineFactory();
    return window;
  };
  auto job = std::make_unique<TSendJobBuilder>(
      editor::ApplicationFacadeHE::GetInstance(), persist::TPersistManager::GetInstance(),
      TSendJobPlaces::ForInstallation(), std::move(projectFile));
  return std::make_unique<TSendWindowAdapter>(std::move(makeWindow), std::move(job),
                                              std::move(customerLoggedIn));
}

std::vector<db::albumData> TSendWindowAdapter::Catalogue(const TAlbumList& albums) {
  std::vector<db::albumData> catalogue;
  for (const auto& album : albums) {
    db::albumData entry;
    entry.errorCode = 0;
    entry.idProducto = album->ProductId;
    // Makes the list present even for an album without variants: such a product has an empty
    // catalogue, not a missing one. An album with two variants gives one entry with two items.
    entry.catalogo.emplace();
    for (const auto& variant : album->Variants) {
      db::catalogData item;
      item.codigoProducto = variant->ProductCode;
      entry.catalogo->push_back(std::move(item));
    }
    catalogue.push_back(std::move(entry));
  }
  return catalogue;
}

void TSendWindowAdapter::InitializeSend(bool servedFromCache, const TAlbumList& albums) {
  Window().InitializeSend(servedFromCache, Catalogue(albums));
}

bool TSendWindowAdapter::Prepared() const { return Window().Model().Prepared(); }

std::optional<db::distribuidorData> TSendWindowAdapter::Distributor() const {
  const order::TDistributorFlags& flags = Window().Model().Distributor();
  // Nothing is reported until the model holds valid flags, so a caller can tell "not known" from
  // "all switched off".
  if (!flags.Valid) return std::nullopt;
  db::distribuidorData record;
  record.errorCode = 0;
  record.envio_cd = flags.EnvioCd;
  record.envio_internet = flags.EnvioInternet;
  record.autoregistro_clientes = flags.AutoregistroClientes;
  record.recordar_password = flags.RecordarPassword;
  record.ver_dialog_invitar_amigo = flags.VerDialogInvitarAmigo;
  record.ver_cliparts = flags.VerCliparts;
  record.ver_marcos = flags.VerMarcos;
  record.ver_mascaras = flags.VerMascaras;
  record.ver_formas = flags.VerFormas;
  record.access_clientarea = flags.AccessClientarea;
  return record;
}

void TSendWindowAdapter::SetOrder(const std::string& productId, const std::string& productCode,
                                  const std::string& editionCode,
                                  std::function<bool()> onSendDone) {
  // Model and job builder must hold the same order, so both are set together; only the job takes
  // the edition code.
  Window().Model().SetOrder(productId, productCode);
  FJob->SetOrder(productId, productCode, editionCode);
  FOnSendDone = std::move(onSendDone);
}

int TSendWindowAdapter::ShowSendDialog(bool directSending, bool selfRegistration,
                                       bool rememberPassword, bool inviteFriend) {
  order::TSendContext context;
  // Asked anew at each showing, since the customer's login can change between them; an empty
  // function counts as not logged in.
  context.CustomerLoggedIn = FCustomerLoggedIn && FCustomerLoggedIn();
  // Client id 0 means no professional login and leaves ProfClientId at its default; an id of 42 is
  // passed as "42".
  if (TProfLogin::GetClientId() != 0)
    context.ProfClientId = std::to_string(TProfLogin::GetClientId());
  return Window().ShowSendDialog(directSending, selfRegistration, rememberPassword, inviteFriend,
                                 context);
}

}  // namespace shell
