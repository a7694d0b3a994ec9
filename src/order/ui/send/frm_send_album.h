#pragma once

#include <QDialog>
#include <functional>
#include <map>

#include "order/send/send_action.h"
#include "order/send/send_album.h"
#include "order/ui/send/payment_view.h"

class QCheckBox;
class QProgressBar;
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
class TfrmSendAlbum : public QDialog, private ISendDialogs, private ISendActionView {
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

  // The order to send, from the editor (nullopt: nothing to send). The window runs the send
  // action with it at "Enviar" and "Generar pedido", and once a customer is known.
  std::function<std::optional<TSendJob>()> SendJob;
  // Once per confirmed order: the controller's callback.
  std::function<void()> OnOrderSent;
  // The desktop browser, for the web-page channel's upload page and, where no embedded browser
  // runs, the payment page; raises when the page cannot be opened.
  std::function<void(const std::string& url)> OpenUrl;
  // "Enviar" / "Generar pedido".
  void SendOrder();
  TSendAction& Action() { return FAction; }
  // Makes the embedded browser of the payment page, on its first use; the window program
  // installs it.
  std::function<std::unique_ptr<IPaymentView>()> PaymentViewFactory;

  // A confirmed order (creditActive, language and professional code of the order's job): where
  // the basket is offered and the customer chooses to pay, the payment
  // page opens in the window; otherwise the window closes without loading it. Either way the
  // order counts as done (modal result 1), so the controller may close the editor.
  void OrderConfirmed(bool creditActive, const std::string& language, const std::string& profCode);
  bool PaymentPageShown() const;

  static constexpr int kInviteDelayMs = 500;
  static constexpr int kHeight = 579;

 protected:
  void showEvent(QShowEvent* event) override;
  // Closing while an order goes asks first; during the export it only asks the export to stop.
  void reject() override;

 private:
  void Show(const TSendNotice& notice) override;
  bool Ask(int ids) override;
  std::optional<std::string> AskShopCode(const std::string& defaultCode) override;
  void ShowInvalidShopCode(const std::string& link) override;

  void ShowGauge(TGauge gauge, const TSendNotice& text) override;
  void SetGaugeValue(TGauge gauge, int64_t value, int64_t maximum) override;
  void ClearGauges() override;
  void ShowSpeed(const std::string& text) override;
  void EnableSend(bool enabled) override;
  void ShowCancel(bool cancel) override;
  void ProcessMessages() override;
  void ShowSendPage() override;
  void OrderConfirmed() override;
  void OpenUploadPage(const std::string& url) override;
  void CloseWindow(int modalResult) override;

  QString NoticeText(const TSendNotice& notice) const;
  QWidget* ChannelPage();
  QWidget* ChoicePage();
  QWidget* LoginPage();
  QWidget* RegistrationPage();
  QWidget* SendPage();
  void ChannelPanel(QWidget* panel, TGauge main, TGauge secondary, QPushButton* send,
                    QPushButton* cancel);
  QWidget* ErrorPage();
  void ShowPaymentPage(const std::string& url);
  void ChannelNext();
  void WriteWebInstructions();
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
  QLabel *FSending, *FWebFirst, *FWebThird;
  struct TGaugeControls {
    QLabel* Text;
    QProgressBar* Bar;
  };
  std::map<TGauge, TGaugeControls> FGauges;
  QLabel* FStatus;  // the main gauge's text
  QLabel* FSpeed;
  QPushButton *FSend, *FSendWeb, *FCancel, *FCancelWeb;
  TSendAction FAction;
  TSendJob FJob;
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
