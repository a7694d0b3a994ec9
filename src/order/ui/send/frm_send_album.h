#pragma once

#include <QDialog>
#include <functional>
#include <map>

#include "order/send/send_album.h"
#include "order/ui/send/payment_view.h"

class QCheckBox;
class QLabel;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace foundation {
class TLinkedTranslator;
}

namespace order {

// "Enviar por internet": the pages of the send window over its model TSendAlbum, which makes
// every decision; this class copies the fields to and from the model and shows its notices.
class TfrmSendAlbum : public QDialog, private ISendDialogs {
  Q_OBJECT

 public:
  TfrmSendAlbum(std::filesystem::path connectFile, foundation::TUserData userData);
  ~TfrmSendAlbum() override;

  TSendAlbum& Model() { return FModel; }

  void InitializeSend(bool servedFromCache,
                      const std::vector<foundation::dbinterface::albumData>& catalogue);
  // 1 when the window closes on the payment page, else 2.
  int ShowSendDialog(bool directAllowed, bool selfRegistration, bool passwordReminder,
                     bool showInvite, const TSendContext& context);
  // Shows the model's page and copies its fields into the controls.
  void Refresh();

  // The send action that follows a known customer.
  std::function<void()> OnSendAction;
  // Makes the embedded browser of the payment page, on its first use; the window program
  // installs it.
  std::function<std::unique_ptr<IPaymentView>()> PaymentViewFactory;

  // A confirmed order: where the basket is offered and the customer chooses to pay, the payment
  // page opens in the window; otherwise the window closes without loading it. Either way the
  // order counts as done (modal result 1), so the controller may close the editor.
  void OrderConfirmed(bool creditActive, const std::string& language, const std::string& profCode);
  bool PaymentPageShown() const;

  static constexpr int kInviteDelayMs = 500;
  static constexpr int kHeight = 579;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Show(const TSendNotice& notice) override;
  bool Ask(int ids) override;
  std::optional<std::string> AskShopCode(const std::string& defaultCode) override;
  void ShowInvalidShopCode(const std::string& link) override;

  QString NoticeText(const TSendNotice& notice) const;
  QWidget* ChannelPage();
  QWidget* ChoicePage();
  QWidget* LoginPage();
  QWidget* RegistrationPage();
  QWidget* SendPage();
  QWidget* ErrorPage();
  void ShowPaymentPage(const std::string& url);
  void ChannelNext();
  void ChoiceNext();
  void LoginNext();
  void RegisterNext();
  void ReadForm();
  void FillProvinces();
  void Continue(bool sendActionNext);

  TSendAlbum FModel;
  TSendContext FContext;
  foundation::TLinkedTranslator* FTexts;
  QStackedWidget* FPages;
  std::map<TSendPage, QWidget*> FPageWidgets;
  QRadioButton *FEnvioFTP, *FEnvioWeb, *FRegistrat, *FNou, *FSi, *FNo;
  QSpinBox* FCopias;
  QPushButton *FChoiceNext, *FForgot, *FTermsButton;
  QWidget *FDirectPanel, *FWebPanel;
  QLabel* FStatus;  // the main gauge's text
  QWidget* FPaymentPage;
  std::unique_ptr<IPaymentView> FPaymentView;
  bool FOrderDone = false;
  QLineEdit *FMail, *FPassword;
  QCheckBox *FRemember, *FTerms;
  QLineEdit *FNombre, *FApellidos, *FDireccion, *FLocalidad, *FCPostal, *FTelFijo, *FTelMovil,
      *FEmail, *FEmail2, *FClave;
  QComboBox *FPais, *FProvincia;
};

}  // namespace order
