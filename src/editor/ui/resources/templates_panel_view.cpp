/*
 * Shows the template filters and two categories, predefined and the user's own, and carries clicks
 * and choices to the panel model. Each handler changes the model first and then redraws from it,
 * through ShowLists for the filters or ShowCategory for the category alone. SetDocument begins or,
 * with null, ends the work on an album. The two hosts are empty panels inside the stack, meant for
 * the template browsers.
 */
#include "editor/ui/resources/templates_panel_view.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "album/document/document.h"
#include "editor/templates/templates_panel.h"
#include "editor/ui/widgets/option_combo.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/named_control.h"

namespace editor {

using foundation::NamedControl;

namespace {

// A container of the stack holding the host panel of one browser.
QWidget* Container(QStackedWidget& stack, const char* name, const char* hostName, QWidget*& host) {
  // The order of calls fixes the position in the stack: predefined is 0 and the user's templates
  // 1, the numbers ShowCategory uses. The host comes back through the reference; Qt's parent chain
  // owns both widgets.
  QWidget* container = NamedControl(new QWidget, name);
  host = NamedControl(new QWidget(container), hostName);
  auto* layout = new QVBoxLayout(container);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(host);
  stack.addWidget(container);
  return container;
}

}  // namespace

TTemplatesPanelView::TTemplatesPanelView(TTemplatesPanel& model, QWidget* owner)
    : QWidget(owner), FModel(model) {
  setObjectName(QStringLiteral("TabPlantillas"));
  BuildControls();
  // Starting without a document disables the controls for the user's own templates and makes the
  // first drawing from the model.
  SetDocument(nullptr);
}

void TTemplatesPanelView::BuildControls() {
  // The controls are made without a parent and get this view as theirs when the layouts are joined
  // to it. Being siblings there, the two radio buttons exclude each other.
  CBCategPlantPredef =
      NamedControl(new QRadioButton(QStringLiteral("Predefinidas")), "CBCategPlantPredef");
  CBCategPlantMyplant =
      NamedControl(new QRadioButton(QStringLiteral("Mis plantillas")), "CBCategPlantMyplant");
  CBCategPlantPredef->setChecked(true);
  FCategories = new QStackedWidget;
  Container(*FCategories, "contPlantPredef", "contPlant", FPredefinedHost);
  Container(*FCategories, "contMyplant2", "contmyplant", FMineHost);
  cmbFilterTipo = NamedControl(new QComboBox, "cmbFilterTipo");
  cmbNumPages = NamedControl(new QComboBox, "cmbNumPages");
  BAddPlant = NamedControl(new QPushButton(QStringLiteral("Añadir")), "BAddPlant");

  auto* filters = new QHBoxLayout;
  filters->addWidget(new QLabel(QStringLiteral("Tipo")));
  filters->addWidget(cmbFilterTipo, 1);
  filters->addWidget(new QLabel(QStringLiteral("Imágenes")));
  filters->addWidget(cmbNumPages);
  auto* categories = new QHBoxLayout;
  categories->addWidget(CBCategPlantPredef);
  categories->addWidget(CBCategPlantMyplant);
  categories->addStretch(1);
  auto* add = new QHBoxLayout;
  auto* addText =
      new QLabel(QStringLiteral("Para añadir la página actual a mis plantillas pulsa aquí:"));
  addText->setWordWrap(true);
  add->addWidget(addText, 1);
  add->addWidget(BAddPlant);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(categories);
  layout->addLayout(filters);
  layout->addWidget(FCategories, 1);
  layout->addLayout(add);

  // The signal is clicked and not toggled, so setting a button from code in ShowCategory doesn't
  // come back here as a user's choice.
  connect(CBCategPlantPredef, &QRadioButton::clicked, this, [this] { ShowPredefined(); });
  connect(CBCategPlantMyplant, &QRadioButton::clicked, this, [this] {
    FModel.ShowCategory(TTemplatesPanel::TCategory::Mine);
    ShowCategory();
  });
  connect(cmbFilterTipo, &QComboBox::currentIndexChanged, this, [this](int index) {
    FModel.Types().Choose(index);
    FilterChanged();
  });
  connect(cmbNumPages, &QComboBox::currentIndexChanged, this, [this](int index) {
    FModel.Counts().Choose(index);
    FilterChanged();
  });
  connect(BAddPlant, &QPushButton::clicked, this, [this] { AddPage(); });
}

void TTemplatesPanelView::SetDocument(album::TDocument* document) {
  FDocument = document;
  // Adding a page and showing the user's templates need a document that permits them, so both
  // controls follow one answer. With null they are disabled and the filters aren't refilled.
  const bool mine = document && TTemplatesPanel::UserTemplatesEnabled(*document);
  BAddPlant->setEnabled(mine);
  CBCategPlantMyplant->setEnabled(mine);
  if (document) FModel.FillTemplateFilters();
  ShowLists();
}

void TTemplatesPanelView::PagesChanged() {
  // Without a current page the model isn't told, but the lists are still drawn from its present
  // state.
  if (const album::TPage* page = FDocument ? FDocument->GetCurrentPage() : nullptr)
    FModel.PagesChanged(*page);
  ShowLists();
}

void TTemplatesPanelView::ShowPredefined() {
  FModel.ShowCategory(TTemplatesPanel::TCategory::Predefined);
  ShowCategory();
}

void TTemplatesPanelView::FilterChanged() {
  // A filter can change with no album bound; the model then gets a null page.
  FModel.FilterChanged(FDocument ? FDocument->GetCurrentPage() : nullptr);
  ShowLists();
}

void TTemplatesPanelView::AddPage() {
  if (!FDocument) return;
  // A failed addition is reported here, as an exception must not pass through Qt's signal call.
  // The lists are redrawn in either case.
  try {
    FModel.AddCurrentPage(*FDocument);
  } catch (const std::exception& error) {
    foundation::DialogRunner().MessageDlg(QString::fromStdString(error.what()),
                                          foundation::TMsgDlgType::mtError, QMessageBox::Ok);
  }
  ShowLists();
}

void TTemplatesPanelView::ShowLists() {
  TOptionCombo::Fill(*cmbFilterTipo, FModel.Types());
  TOptionCombo::Fill(*cmbNumPages, FModel.Counts());
  ShowCategory();
}

void TTemplatesPanelView::ShowCategory() {
  const bool mine = FModel.Category() == TTemplatesPanel::TCategory::Mine;
  // The blockers hold back both buttons' signals until the function ends.
  const QSignalBlocker predefined(CBCategPlantPredef);
  const QSignalBlocker myplant(CBCategPlantMyplant);
  // Qt ignores unchecking the checked button of an exclusive pair. Going back to predefined, the
  // first call therefore has no effect and the second, by checking the other button, clears this
  // one.
  CBCategPlantMyplant->setChecked(mine);
  CBCategPlantPredef->setChecked(!mine);
  FCategories->setCurrentIndex(mine ? 1 : 0);
}

}  // namespace editor
