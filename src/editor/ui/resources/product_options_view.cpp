/*
 * Shows an album's product options and price, and hands the user's choices to the panel model.
 * Bind gives the model the document, then places the section panels and fills them; a change in a
 * list goes through Changed to the model, and ShowLists reads the outcome back. One number, the
 * kind, picks the names, the section and the model's list alike. The model is held by reference
 * and has to outlive the view.
 */
#include "editor/ui/resources/product_options_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/options/product_options_panel.h"
#include "editor/ui/widgets/option_combo.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/named_control.h"

namespace editor {

using foundation::NamedControl;

namespace {

// The controls' names and titles, by kind.
struct TSectionNames {
  const char* Panel;
  const char* Title;
  const char* Caption;
  const char* List;
  const char* Single;
};

// The row number is the kind passed to the model's List, Change and ShowsLabel, so moving a row
// changes which option it shows. A row too few would leave null names at the end of the array.
constexpr std::array<TSectionNames, TProductOptionsView::kKinds> kSections = {{
    {"ppag", "Label2", "Páginas", "CBpag", "lblpag"},
    {"Ptapas", "Label4", "Tapas", "CBTapas", "lbltapas"},
    {"pacabint", "Label3", "Acabado", "CBAcabInt", "lblacabint"},
    {"Pcolor", "Label7", "color", "CBColor", "lblcolor"},
    {"pmaterial", "Label6", "Material", "CBMaterial", "lblmaterial"},
    {"ptalla", "Label5", "Talla", "CBtalla", "lbltalla"},
    {"potros", "Label8", "Otros", "CBotros", "lblotros"},
}};

constexpr int kTitleWidth = 70;

}  // namespace

TProductOptionsView::TProductOptionsView(TProductOptionsPanel& model, QWidget* owner)
    : QWidget(owner), FModel(model) {
  setObjectName(QStringLiteral("TabOpciones"));
  BuildControls();
}

void TProductOptionsView::BuildControls() {
  auto* tabs = NamedControl(new QTabWidget(this), "PageOptions");
  FFeatures = NamedControl(new QWidget, "TabCaracteristicas");
  // The page is a separate widget, so its resize events reach this view only through the filter.
  FFeatures->installEventFilter(this);
  QWidget* price = NamedControl(new QWidget, "TabPrecio");
  tabs->addTab(FFeatures, QStringLiteral("Características"));
  tabs->addTab(price, QStringLiteral("Precio € (imp. incl.)"));
  for (int kind = 0; kind < kKinds; ++kind) {
    const TSectionNames& names = kSections[kind];
    TSection& section = FSections[kind];
    section.Panel =
        NamedControl(new QWidget(FFeatures), names.Panel,
                     {8, 8, TProductOptionsPanel::kPanelWidth, TProductOptionsPanel::kPanelHeight});
    section.Title = NamedControl(new QLabel(QString::fromUtf8(names.Caption), section.Panel),
                                 names.Title, {0, 6, kTitleWidth, 20});
    // The list and the label share this rectangle, and ShowLists shows one of them. It starts
    // where the title ends and leaves 8 pixels at the right: a panel 300 wide would give 300 - 70
    // - 8 = 222.
    const QRect value{kTitleWidth, 4, TProductOptionsPanel::kPanelWidth - kTitleWidth - 8, 24};
    section.List = NamedControl(new QComboBox(section.Panel), names.List, value);
    section.Single = NamedControl(new QLabel(section.Panel), names.Single, value);
    section.Panel->hide();
    connect(section.List, &QComboBox::currentIndexChanged, this,
            [this, kind](int index) { Changed(kind, index); });
  }
  // The covers' finish of the catalogue has no list in the editor.
  FTapasEx = NamedControl(new QWidget(FFeatures), "PTapasEx");
  CBTapasex = NamedControl(new QComboBox(FTapasEx), "CBTapasex");
  FTapasEx->hide();
  connect(CBTapasex, &QComboBox::currentIndexChanged, this, [this] {
    // The variant is copied first, so the argument stays the same while the model changes its own
    // selection.
    const TProductVariant chosen = FModel.Chosen();
    FModel.SelectVariant(chosen);
    ShowLists();
  });
  EPreu = NamedControl(new QLabel(price), "EPreu", {8, 8, 200, 24});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs);
}

void TProductOptionsView::Bind(album::TDocument* document, bool savedProject) {
  // The model comes first, because the layout reads its chosen variant and ShowLists its lists.
  FModel.Bind(document, savedProject);
  LayoutOptionPanels();
  ShowLists();
}

bool TProductOptionsView::eventFilter(QObject* watched, QEvent* event) {
  // The places depend on the page's width alone, so a change of height is let pass. The event
  // still goes on to the page through the base class.
  if (watched == FFeatures && event->type() == QEvent::Resize &&
      static_cast<QResizeEvent*>(event)->oldSize().width() != FFeatures->width())
    LayoutOptionPanels();
  return QWidget::eventFilter(watched, event);
}

void TProductOptionsView::LayoutOptionPanels() {
  const auto places = TProductOptionsPanel::LayoutOptionPanels(FModel.Chosen(), FFeatures->width());
  for (int kind = 0; kind < kKinds; ++kind) {
    QWidget& panel = *FSections[kind].Panel;
    // A kind without a place is hidden and keeps its old position until a later layout gives it
    // one.
    panel.setVisible(places[kind].has_value());
    if (places[kind]) panel.move(places[kind]->X, places[kind]->Y);
  }
}

void TProductOptionsView::Changed(int kind, int index) {
  // An exception must not leave a Qt slot, so it ends here as a message. ShowLists runs after
  // success and failure alike, which puts the lists back to what the model really holds.
  try {
    FModel.List(kind).Choose(index);
    FModel.Change(kind, true);
  } catch (const std::exception& error) {
    foundation::DialogRunner().MessageDlg(QString::fromStdString(error.what()),
                                          foundation::TMsgDlgType::mtError, QMessageBox::Ok);
  }
  ShowLists();
}

void TProductOptionsView::ShowLists() {
  for (int kind = 0; kind < kKinds; ++kind) {
    TSection& section = FSections[kind];
    const TOptionList& list = FModel.List(kind);
    TOptionCombo::Fill(*section.List, list);
    section.Single->setText(QString::fromStdString(list.ChosenText()));
    const bool single = FModel.ShowsLabel(kind);
    section.Single->setVisible(single);
    section.List->setVisible(!single);
  }
  FSections[foundation::okOthers].Title->setText(QString::fromStdString(FModel.OthersCaption()));
  EPreu->setText(QString::fromStdString(FModel.PriceText()));
}

}  // namespace editor
