/*
 * Shows the state of a TProductOptions model in a column of option panels beside pictures, price
 * and description. The constructor builds all widgets and then calls Reload, which fills them from
 * the model. A user's choice goes to the model first, and the lists and the variant's details are
 * then read back from it, so the widgets hold no decisions of their own. The panels are placed by
 * hand, since which of them are shown depends on the product. The extra covers have their own
 * panel and a second picture tab that stays hidden until one is chosen.
 */
#include "shell/ui/selection/frm_prod_options.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <atomic>

#include "editor/ui/widgets/option_combo.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/skin_data_loader.h"
#include "platform/unhandled.h"
#include "shell/ui/widgets/picture_box.h"

namespace shell {

namespace {

// Sizes in pixels shared by all panels of the column. A list starts at x 8 and is 290 - 16 = 274
// wide, which leaves 8 on either side.
constexpr int kColumnWidth = 290;
constexpr int kPanelHeight = 46;
constexpr int kPanelGap = 3;

// Numbers the frames so that several product pages have different object names: TFrmProdOptions_0,
// TFrmProdOptions_1 and so on. It is never decreased, so a name is not used twice in one run.
std::atomic<int> gFrameCount{0};

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The options object is kept by reference and must outlive the frame. FColumn starts without a
// parent and gets one when the layout takes it in.
TFrmProdOptions::TFrmProdOptions(TProductOptions& options, QWidget* owner)
    : QWidget(owner),
      FOptions(options),
      FTexts(new foundation::TLinkedTranslator(
          *this, "TFrmProdOptions",
          {{"IDS_0", "Ninguna"}, {"IDS_13", "Disponible"}, {"IDS_14", "Pendiente de descargar"}})),
      FColumn(new QWidget) {
  setObjectName(QStringLiteral("TFrmProdOptions_") + QString::number(gFrameCount++));
  FColumn->setObjectName(QStringLiteral("POptions"));
  FColumn->setFixedWidth(kColumnWidth);
  FDimensions = MakeDimensions();
  // The position in this array is the kind passed to the model's List, Choose and ShowsLabel. The
  // entries must therefore stay in the order of the model's kinds; a swapped pair would show one
  // option's values under another's title.
  FSections = {MakeSection("ppag", "CBpag", "lcbpag", QStringLiteral("Páginas iniciales")),
               MakeSection("ptapas", "CBTapas", "lcbtapas", QStringLiteral("Tapas")),
               MakeSection("pacabint", "CBAcabInt", "lcbacabInt", QStringLiteral("Acabado")),
               MakeSection("pcolor", "CBColor", "lcbcolor", QStringLiteral("Color")),
               MakeSection("pmaterial", "CBMaterial", "lcbmaterial", QStringLiteral("Material")),
               MakeSection("ptalla", "CBtalla", "lcbtalla", QStringLiteral("Talla")),
               MakeSection("potros", "CBotros", "lcbotros", QStringLiteral("Otros"))};
  // QComboBox emits activated only for a choice by the user, not when code sets the index, so
  // refilling the lists does not come back into Choose.
  for (int kind = 0; kind < TProductOptions::kKinds; ++kind)
    connect(FSections[kind].List, &QComboBox::activated, this, [this, kind](int index) {
      platform::RunGuarded("TFrmProdOptions.Change", [&] { Choose(kind, index); });
    });
  FExtraPanel = MakeExtraCovers();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(FColumn);
  layout->addWidget(MakeDetails(), 1);
  // The skin is applied once the whole widget tree exists, and Reload comes last because it writes
  // to the widgets made above.
  foundation::TSkinDataLoader::ApplySkin(*this);
  platform::RunGuarded("TFrmProdOptions.Create", [&] { FTexts->FollowUserLanguage(); });
  Reload();
}

// List and label lie at nearly the same place in the panel, and FillLists shows one of them at a
// time. The panel gets its size here but no position; LayoutPanels moves it.
TFrmProdOptions::TSection TFrmProdOptions::MakeSection(const char* panel, const char* list,
                                                       const char* label, const QString& caption) {
  TSection section;
  section.Panel = foundation::NamedControl(new QGroupBox(caption, FColumn), panel);
  section.Panel->resize(kColumnWidth, kPanelHeight);
  section.List = foundation::NamedControl(new QComboBox(section.Panel), list,
                                          QRect(8, 18, kColumnWidth - 16, 22));
  section.Label = foundation::NamedControl(new QLabel(section.Panel), label,
                                           QRect(10, 18, kColumnWidth - 20, 22));
  return section;
}

QWidget* TFrmProdOptions::MakeDimensions() {
  auto* panel =
      foundation::NamedControl(new QGroupBox(QStringLiteral("Dimensiones"), FColumn), "PDim");
  panel->resize(kColumnWidth, kPanelHeight);
  FWidth = foundation::NamedControl(new QLabel(panel), "EAncho", QRect(10, 18, 120, 22));
  FHeight = foundation::NamedControl(new QLabel(panel), "eaLTO", QRect(150, 18, 120, 22));
  return panel;
}

// Kept apart from FSections because its first row means no cover and its choice goes to
// ChooseExtraCover instead of Choose.
QWidget* TFrmProdOptions::MakeExtraCovers() {
  auto* panel =
      foundation::NamedControl(new QGroupBox(QStringLiteral("Acabado Tapas"), FColumn), "PTapasEx");
  panel->resize(kColumnWidth, kPanelHeight);
  FExtraList = foundation::NamedControl(new QComboBox(panel), "CBTapasEx",
                                        QRect(8, 18, kColumnWidth - 16, 22));
  FExtraLabel = foundation::NamedControl(new QLabel(panel), "lcbtapasEx",
                                         QRect(10, 18, kColumnWidth - 20, 22));
  connect(FExtraList, &QComboBox::activated, this, [this](int index) {
    platform::RunGuarded("TFrmProdOptions.CBTapasExChange", [&] { ChooseExtraCover(index); });
  });
  return panel;
}

// The order of the tabs counts: Reload and ShowExtraCover address the product's picture as tab 0
// and the cover's as tab 1. The widgets are created without a parent and get one from the tabs and
// layouts that take them in.
QWidget* TFrmProdOptions::MakeDetails() {
  auto* details = new QWidget;
  FPictures = foundation::NamedControl(new QTabWidget, "PCImages");
  FPicture = foundation::NamedControl(new TPictureBox, "IIma");
  FPictures->addTab(FPicture, QStringLiteral("Imagen del producto"));
  FCoverPage = foundation::NamedControl(new QWidget, "PTapaEx");
  FCoverPicture = foundation::NamedControl(new TPictureBox, "IImaTapaEx");
  FCoverDescription = foundation::NamedControl(new QPlainTextEdit, "MDescTapaEx");
  FCoverDescription->setReadOnly(true);
  FCoverDescription->setMaximumHeight(60);
  auto* coverLayout = new QVBoxLayout(FCoverPage);
  coverLayout->addWidget(FCoverPicture, 1);
  coverLayout->addWidget(FCoverDescription);
  FPictures->addTab(FCoverPage, QStringLiteral("Imagen del acabado de la tapa"));

  const auto box = [](const QString& caption, QWidget* content) {
    auto* group = new QGroupBox(caption);
    (new QVBoxLayout(group))->addWidget(content);
    return group;
  };
  FPrice = foundation::NamedControl(new QLineEdit, "EPreu");
  FPrice->setReadOnly(true);
  FPrice->setAlignment(Qt::AlignRight);
  FDescription = foundation::NamedControl(new QPlainTextEdit, "EDesc");
  FDescription->setReadOnly(true);
  FDescription->setMaximumHeight(70);
  FAvailability = foundation::NamedControl(new QLabel, "lestat");
  auto* facts = new QHBoxLayout;
  facts->addWidget(box(QStringLiteral("Precio € (imp. incl.)"), FPrice));
  facts->addWidget(box(QStringLiteral("Disponibilidad"), FAvailability));
  auto* layout = new QVBoxLayout(details);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPictures, 1);
  layout->addLayout(facts);
  layout->addWidget(box(QStringLiteral("Descripción"), FDescription));
  return details;
}

// All lists are filled again, not just the one that was used, so changes the model makes to the
// other options show as well.
void TFrmProdOptions::Choose(int kind, int index) {
  FOptions.Choose(kind, index);
  FillLists();
  ShowVariant();
}

// ShowExtraCover runs twice: first with what the model already holds, so the description appears
// at once, then again to show the picture that was fetched.
void TFrmProdOptions::ChooseExtraCover(int index) {
  FOptions.ChooseExtraCover(index);
  FillLists();
  ShowVariant();
  ShowExtraCover();
  // The variant is shown before the picture, which may fail to come.
  FOptions.FetchExtraCoverPicture();
  ShowExtraCover();
}

// The cover tab is hidden again, as it belongs to a choice made by the user and not to a freshly
// loaded state.
void TFrmProdOptions::Reload() {
  FillLists();
  FillExtraCovers();
  LayoutPanels();
  ShowVariant();
  FPictures->setTabVisible(1, false);
  FPictures->setCurrentIndex(0);
}

void TFrmProdOptions::FillLists() {
  for (int kind = 0; kind < TProductOptions::kKinds; ++kind) {
    TSection& section = FSections[kind];
    const editor::TOptionList& list = FOptions.List(kind);
    editor::TOptionCombo::Fill(*section.List, list);
    section.Label->setText(Q(list.ChosenText()));
    // The model decides between label and list. The text was set on the label in both cases, so
    // switching between them never shows an old value.
    const bool label = FOptions.ShowsLabel(kind);
    section.Label->setVisible(label);
    section.List->setVisible(!label);
  }
}

void TFrmProdOptions::FillExtraCovers() {
  // clear, addItem and setCurrentIndex would otherwise emit index changes while the list is only
  // half filled.
  const QSignalBlocker blocker(FExtraList);
  FExtraList->clear();
  // Row 0 is "Ninguna", so the covers start at row 1: two covers give three rows.
  // ExtraCoverIndex() has to count in these rows.
  FExtraList->addItem(FTexts->Text("IDS_0"));
  for (const TTapaEx& option : FOptions.ExtraCovers()) FExtraList->addItem(Q(option.Name));
  FExtraList->setCurrentIndex(FOptions.ExtraCoverIndex());
  FExtraLabel->setText(FTexts->Text("IDS_0"));
  const bool onlyNone = FOptions.ExtraCovers().empty();
  FExtraList->setVisible(!onlyNone);
  FExtraLabel->setVisible(onlyNone);
}

// Stacks the shown panels without holes; a hidden one takes no room. Panels of the initial height
// 46 with a gap of 3 are 49 apart, so three of them starting at 0 lie at 0, 49 and 98, and the
// column's minimum height becomes 147.
void TFrmProdOptions::LayoutPanels() {
  int top = FDimensions->y();
  const auto place = [&](QWidget* panel, bool shown) {
    panel->setVisible(shown);
    if (!shown) return;
    panel->move(0, top);
    top += panel->height() + kPanelGap;
  };
  place(FDimensions, FOptions.SectionShown(0));
  for (int kind = 0; kind < TProductOptions::kKinds; ++kind)
    place(FSections[kind].Panel, FOptions.SectionShown(kind + 1));
  place(FExtraPanel, FOptions.ExtraCoversShown());
  FColumn->setMinimumHeight(top);
}

// The caption is set even without a chosen variant. The rest is then left as it was, because
// price, sizes and picture are those of a variant.
void TFrmProdOptions::ShowVariant() {
  const TAlbum& album = FOptions.Album();
  if (!album.OthersCaption.empty())
    static_cast<QGroupBox*>(FSections[foundation::okOthers].Panel)
        ->setTitle(Q(album.OthersCaption));
  if (FOptions.ChosenVariant() == nullptr) return;
  FPrice->setText(Q(FOptions.PriceText()));
  FDescription->setPlainText(Q(album.Description));
  FWidth->setText(Q(FOptions.WidthText()));
  FHeight->setText(Q(FOptions.HeightText()));
  ShowAvailability();
  const std::filesystem::path picture = FOptions.PicturePath();
  // An empty path or a file that is no PNG gives a null image, so the previous variant's picture
  // does not stay.
  FPicture->SetPicture(picture.empty() ? QImage() : QImage(Q(picture.string()), "PNG"));
}

// Without a selected cover, as after "Ninguna", the tab stays visible but its description and
// picture are emptied.
void TFrmProdOptions::ShowExtraCover() {
  const TTapaEx* option = FOptions.SelectedExtraCover();
  FPictures->setTabVisible(1, true);
  FPictures->setCurrentIndex(1);
  FCoverDescription->setPlainText(option ? Q(option->Description) : QString());
  FCoverPicture->SetPicture(
      option ? QImage::fromData(QByteArray::fromStdString(option->Picture), "PNG") : QImage());
}

void TFrmProdOptions::ShowAvailability() {
  const bool available = FOptions.TemplateAvailable();
  FAvailability->setText(FTexts->Text(available ? "IDS_13" : "IDS_14"));
  FAvailability->setStyleSheet(available ? QStringLiteral("color: green")
                                         : QStringLiteral("color: red"));
}

}  // namespace shell
