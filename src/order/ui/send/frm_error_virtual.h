#pragma once

#include <QDialog>
#include <string>

class QLabel;

namespace foundation {
class TLinkedTranslator;
}

namespace order {

// "Información": the virtual-shop code was refused; its link leads to the distributor chooser.
class TFrmErrorVirtual : public QDialog {
  Q_OBJECT

 public:
  TFrmErrorVirtual();
  // The link opens `link` + "&idm=" + the language code.
  void ShowNotice(const std::string& link);
  // The address the link opens.
  std::string Address() const;

 private:
  void OpenLink();

  QLabel* FLink;
  std::string FTarget;
  foundation::TLinkedTranslator* FTexts;
};

// The notice, created on first use and kept.
TFrmErrorVirtual& GetFrmErrorVirtual();

}  // namespace order
