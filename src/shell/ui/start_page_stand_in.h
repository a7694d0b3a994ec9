#pragma once

#include <QWidget>

#include "shell/wizard/start_page.h"

class QVBoxLayout;

namespace shell {

// A plain start page until the real one lands: a button per product category and one to open
// a saved project. Closing it ends the program, as closing the start page does.
class TStartPageStandIn : public QWidget, public IStartPage {
  Q_OBJECT

 public:
  TStartPageStandIn();

  void SetCategories(const TCategoryList& categories) override;
  void SetServiceData(const std::vector<std::string>&, const std::string&, const std::string&,
                      const std::string&) override {}
  void Initialize(bool) override {}
  void ShowAndRaise() override;
  void Hide() override { hide(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QVBoxLayout* FButtons;
};

}  // namespace shell
