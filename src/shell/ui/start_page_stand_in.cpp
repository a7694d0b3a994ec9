/*
 * Shows a minimal start page and reports the user's choice through OnChoice: 0 with an empty name
 * for a saved project, 1 with the category's name for a new one. SetCategories rebuilds the
 * category buttons on each call, while the title and the open button stay from construction.
 */
#include "shell/ui/start_page_stand_in.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/settings/app_folders.h"
#include "platform/unhandled.h"

namespace shell {

TStartPageStandIn::TStartPageStandIn() : FButtons(new QVBoxLayout) {
  setObjectName(QStringLiteral("FrmNewOpen"));
  setWindowTitle(QString::fromStdString(foundation::TAppFolders::GetApplicationName()));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Crear un nuevo álbum"));
  title->setObjectName(QStringLiteral("lblTitle"));
  layout->addWidget(title);
  layout->addLayout(FButtons);
  auto* open = new QPushButton(QStringLiteral("Abrir un proyecto guardado"));
  open->setObjectName(QStringLiteral("btnOpen"));
  connect(open, &QPushButton::clicked, this, [this] {
    platform::RunGuarded("TFrmNewOpen.btnOpenClick", [&] {
      if (OnChoice) OnChoice(0, "");
    });
  });
  layout->addWidget(open);
  resize(480, 360);
}

void TStartPageStandIn::SetCategories(const TCategoryList& categories) {
  // takeAt gives up the layout item but not its button, which is still a child of this window, so
  // both are deleted. It returns null once the layout is empty, ending the loop.
  while (QLayoutItem* item = FButtons->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  int index = 0;
  for (const TCategoria& category : categories) {
    if (category.Link) continue;
    auto* button = new QPushButton(QString::fromStdString(category.Name));
    // Only categories that get a button advance the index: a category, a link and another category
    // give Category0 and Category1.
    button->setObjectName(QStringLiteral("Category%1").arg(index++));
    // The lambda keeps its own copy of the name, since a click can come after the caller's list is
    // gone.
    const std::string name = category.Name;
    connect(button, &QPushButton::clicked, this, [this, name] {
      platform::RunGuarded("TFrmNewOpen.CategoryClick", [&] {
        if (OnChoice) OnChoice(1, name);
      });
    });
    FButtons->addWidget(button);
  }
}

void TStartPageStandIn::ShowAndRaise() {
  show();
  raise();
  activateWindow();
}

// Hide() raises no close event, so hiding the page does not reach quit.
void TStartPageStandIn::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  QCoreApplication::quit();
}

}  // namespace shell
