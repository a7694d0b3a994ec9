/*
 * Draws the catalogue that TCataloguePages models: category buttons on top, then side tabs for
 * sub-categories and for products, with an options frame in the shown product. A click or tab
 * change goes to the model first, and ShowProductFrames then brings the Qt tabs into line with it.
 * The two sides are matched by position: FButtons[i], FPagerTabs[p] and FProductTabs[p][s] stand
 * for the model's button i, pager p and its sub-category s. Category buttons have to be built
 * before the pages, since BuildCategoryButtons does nothing once pages exist.
 */
#include "shell/ui/selection/browser_view.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/settings/app_folders.h"
#include "foundation/settings/data_module.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/picture_files.h"
#include "foundation/util/util.h"
#include "platform/unhandled.h"
#include "shell/browser/browser.h"
#include "shell/selection/customer_area_link.h"
#include "shell/selection/extra_covers.h"
#include "shell/ui/selection/frm_prod_options.h"

namespace shell {

namespace {

constexpr int kStripHeight = 44;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QIcon Icon(const char* name) {
  return QIcon(foundation::LoadPicture(foundation::TAppFolders::ExecutableDir() / ".." /
                                       "recursos" / "ico" / name));
}

foundation::TJvXPButton* Button(const char* name, const QString& caption) {
  auto* button = foundation::NamedControl(new foundation::TJvXPButton, name);
  button->setText(caption);
  button->setMinimumSize(110, 28);
  return button;
}

QTabWidget* SidePager(const char* name) {
  auto* pager = foundation::NamedControl(new QTabWidget, name);
  pager->setTabPosition(QTabWidget::West);
  pager->setDocumentMode(true);
  return pager;
}

void Report(const std::string& text) {
  foundation::DialogRunner().MessageDlg(Q(text), foundation::TMsgDlgType::mtInformation,
                                        QMessageBox::Ok);
}

}  // namespace

TFBrowserView::TFBrowserView(TFBrowser& browser, QWidget* owner)
    : QWidget(owner),
      LInstrucciones(foundation::NamedControl(new QLabel, "LInstrucciones")),
      JvXPButton1(Button("JvXPButton1", QStringLiteral("Mis pedidos"))),
      btnback(Button("btnback", QStringLiteral("Anterior"))),
      btnnext(Button("btnnext", QStringLiteral("Siguiente"))),
      Texts(new foundation::TLinkedTranslator(
          *this, "TFBrowser",
          {{"IDS_1", "Error al obtener tapas:"}, {"NoActive", "no hay productos activos"}})),
      FBrowser(browser),
      FStrip(foundation::NamedControl(new QScrollArea, "ScrollBox1")),
      FButtonBox(new QWidget),
      FCentre(foundation::NamedControl(new QStackedWidget, "PCentral")) {
  setObjectName(QStringLiteral("FBrowser1"));
  btnnext->setIcon(Icon("arrow_next.png"));
  btnback->setIcon(Icon("arrow_prior.png"));
  FStrip->setFixedHeight(kStripHeight);
  FStrip->setWidget(FButtonBox);
  FStrip->setWidgetResizable(false);
  FStrip->setFrameShape(QFrame::NoFrame);
  // A blank page shows until a category is chosen. It takes stack index 0, so pager p sits at
  // index p + 1; SelectCategoryButton switches by widget and need not know this.
  FCentre->addWidget(new QWidget);
  connect(JvXPButton1, &QPushButton::clicked, this, [this] {
    platform::RunGuarded("TFBrowser.JvXPButton1Click", [&] { CustomerAreaClick(); });
  });
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(LInstrucciones, 1);
  bottom->addWidget(JvXPButton1);
  bottom->addWidget(btnback);
  bottom->addWidget(btnnext);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FStrip);
  layout->addWidget(FCentre, 1);
  layout->addLayout(bottom);

  // Both hooks are set here, before the model is asked to build anything.
  FPages.FetchExtraCovers = TExtraCovers::Fetch;
  FPages.OnExtraCoversFailed = [this](const std::string& error) {
    foundation::DialogRunner().MessageDlg(Texts->Text("IDS_1") + Q(error),
                                          foundation::TMsgDlgType::mtError, QMessageBox::Ok);
  };
}

std::string TFBrowserView::LanguageCode() {
  std::string language;
  foundation::TDataModule1::GetInstance().GetLangCode(language);
  return language;
}

void TFBrowserView::BuildCategoryButtons(const TCategoryList& categories) {
  if (FPages.ButtonsBuilt() || FPages.PagesBuilt()) return;
  const std::string language = LanguageCode();
  // Translate has to be set before this call to have effect, and the language is fixed at this
  // moment; a later change does not alter the captions.
  if (Translate)
    FPages.Translate = [this, language](const std::string& id) { return Translate(language, id); };
  // The model places the buttons for the strip's present width, so the strip should have its size
  // by now; they are not placed again on a resize.
  const int stripWidth = FStrip->width();
  FPages.BuildCategoryButtons(categories, stripWidth, kStripHeight);
  const std::vector<TCataloguePages::TButton>& buttons = FPages.Buttons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    const TCataloguePages::TButton& spec = buttons[i];
    auto* button =
        foundation::NamedControl(new foundation::TJvXPButton(FButtonBox), "TJvxpButtonCat",
                                 QRect(spec.Left, spec.Top, spec.Width, spec.Height));
    button->setText(Q(spec.Caption));
    button->setProperty("Tag", spec.Category.Book ? 1 : 0);
    if (spec.Category.Link) button->setToolTip(Q(spec.Category.Url));
    // The index is captured by value and stays valid because the buttons are built once, in the
    // model's order.
    connect(button, &QPushButton::clicked, this, [this, i] {
      platform::RunGuarded("TFBrowser.SelectCategoryButton",
                           [&] { SelectCategoryButton(static_cast<int>(i)); });
    });
    FButtons.push_back(button);
  }
  const int lastRight = buttons.empty() ? 0 : buttons.back().Left + buttons.back().Width;
  // The scroll area does not resize its widget, so the box is sized by hand. If the last button
  // starts at 300 and is 110 wide, lastRight is 410 and the box 411 wide; a 400 wide strip then
  // scrolls, while a 600 wide one gets a box of 600.
  FButtonBox->resize(std::max(lastRight + 1, stripWidth), kStripHeight - 2);
  if (FPages.StripGrows()) FStrip->setFixedHeight(kStripHeight + TCataloguePages::kStripGrowth);
}

void TFBrowserView::BuildCategoryPages() {
  if (FPages.PagesBuilt()) return;
  TProductOptionsSetup& setup = FPages.Setup;
  // Without probe addresses the base address is left empty.
  setup.BaseUrl = FBrowser.ProbeUrls().empty() ? "" : FBrowser.ProbeUrls().front();
  setup.DistributorId = FBrowser.DistributorId();
  setup.LocalMode = FBrowser.LocalMode();
  setup.CacheFolder = FBrowser.CacheDir();
  setup.FetchPicture = [this](const std::string& name) { FBrowser.FetchProductImage(name); };
  // The server address goes in as a function, so the model can ask for the next one whenever it
  // needs it.
  FPages.BuildCategoryPages(FBrowser.Albums(), FBrowser.SortByName(),
                            [this] { return FBrowser.NextServerUrl(false); });
  // The tabs must exist before ShowProductFrames, which returns early when the chosen button's
  // pager has none yet.
  MakePagers();
  ShowProductFrames();
}

void TFBrowserView::MakePagers() {
  for (const TCataloguePages::TPager& pager : FPages.Pagers()) {
    // One entry is added to FPagerTabs per round, so its size beforehand is this pager's index.
    const int p = static_cast<int>(FPagerTabs.size());
    QTabWidget* tabs = SidePager("TadvOfficePagerM");
    std::vector<QTabWidget*> inner;
    for (const TCataloguePages::TSubCategory& page : pager.Pages) {
      QTabWidget* products = SidePager("TCatpag");
      tabs->addTab(products, Q(page.Caption));
      // A sub-category without a visible tab is hidden, not left out, so tab indexes still equal
      // the indexes in pager.Pages.
      tabs->setTabVisible(tabs->count() - 1, page.TabVisible);
      connect(products, &QTabWidget::currentChanged, this, [this](int index) {
        platform::RunGuarded("TCatpag.ProductPageChanging", [&] { ProductPageChange(index); });
      });
      inner.push_back(products);
    }
    // Connected only after the tabs are in: adding the first tab makes it current, and that signal
    // would otherwise reach the model as if the customer had changed page.
    connect(tabs, &QTabWidget::currentChanged, this, [this, p](int index) {
      platform::RunGuarded("TFBrowser.CategoryPagerChange", [&] { CategoryPagerChange(p, index); });
    });
    FCentre->addWidget(tabs);
    FPagerTabs.push_back(tabs);
    FProductTabs.push_back(std::move(inner));
  }
}

// Picks the first button whose category has this name; an unknown id changes nothing.
void TFBrowserView::SelectCategory(const std::string& id) {
  const std::vector<TCataloguePages::TButton>& buttons = FPages.Buttons();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].Category.Name == id) return SelectCategoryButton(static_cast<int>(i));
}

// The index must be a valid position in the model's buttons; it is not checked here.
void TFBrowserView::SelectCategoryButton(int index) {
  const TCataloguePages::TChoice choice = FPages.SelectCategoryButton(index);
  for (size_t i = 0; i < FButtons.size(); ++i) FButtons[i]->setEnabled(FPages.Buttons()[i].Enabled);
  const TCataloguePages::TButton& button = FPages.Buttons()[index];
  if (choice == TCataloguePages::TChoice::Link) {
    // The language is added with an ampersand, so the category's address has to contain a query
    // already. For the code "es" the ending is "&idm=es". The page on show stays as it was.
    foundation::TUtil::OpenInInternetExplorer(button.Category.Url + "&idm=" + LanguageCode());
    return;
  }
  // Buttons can be pressed before BuildCategoryPages has made the pagers; the centre then keeps
  // its page.
  if (button.Pager < static_cast<int>(FPagerTabs.size()))
    FCentre->setCurrentWidget(FPagerTabs[button.Pager]);
  if (choice == TCataloguePages::TChoice::NoActiveProducts)
    Report(Texts->Text("NoActive").toStdString());
  ShowProductFrames();
}

void TFBrowserView::CategoryPagerChange(int pager, int page) {
  // Qt reports -1 when no tab is left.
  if (page < 0) return;
  // The product tabs of the whole pager go before the model moves, so no frame made for the
  // earlier page remains. ShowProductFrames makes the tabs of the new page, and returning to a
  // sub-category builds its frame again.
  DropProductTabs(pager);
  FPages.ShowSubCategory(page);
  ShowProductFrames();
}

void TFBrowserView::ProductPageChange(int index) {
  if (index < 0) return;
  FPages.ShowProduct(index);
  ShowProductFrames();
}

void TFBrowserView::DropProductTabs(int pager) {
  for (QTabWidget* products : FProductTabs[pager]) {
    // Each deletion can change the current tab; unblocked, that would reach ProductPageChange and
    // move the model. Deleting the page also takes its tab out, which is what ends the loop.
    const QSignalBlocker blocker(products);
    while (products->count() > 0) delete products->widget(0);
  }
}

// The Qt pages follow the model: the shown sub-category's product tabs, the shown product's
// frame made once.
void TFBrowserView::ShowProductFrames() {
  const TCataloguePages::TPager* pager = FPages.ChosenPager();
  const TCataloguePages::TSubCategory* page = FPages.ShownSubCategory();
  if (pager == nullptr || page == nullptr) return;
  const int p = FPages.Buttons()[FPages.ChosenButton()].Pager;
  if (p >= static_cast<int>(FPagerTabs.size())) return;
  {
    // Without the blocker, following the model here would run CategoryPagerChange, which drops the
    // tabs and calls this method again.
    const QSignalBlocker blocker(FPagerTabs[p]);
    FPagerTabs[p]->setCurrentIndex(pager->Shown);
  }
  QTabWidget* products = FProductTabs[p][pager->Shown];
  const QSignalBlocker blocker(products);
  // The tab count tells whether the tabs are already made: after DropProductTabs it is 0, so a
  // page of five products gets five tabs, and a later call finds five and keeps them with their
  // frames.
  if (products->count() != static_cast<int>(page->Products.size())) {
    while (products->count() > 0) delete products->widget(0);
    for (const TCataloguePages::TProductPage& product : page->Products) {
      auto* tab = foundation::NamedControl(new QWidget, "TProdpag");
      // The tab owns this layout, which stays empty until the product is first shown and its frame
      // is added.
      new QVBoxLayout(tab);
      products->addTab(tab, Q(product.Album->Name));
    }
  }
  if (page->ShownProduct == TCataloguePages::kNone) return;
  products->setCurrentIndex(page->ShownProduct);
  const TCataloguePages::TProductPage& product = page->Products[page->ShownProduct];
  QWidget* tab = products->widget(page->ShownProduct);
  // The frame is looked up among the tab's children, so no separate record is kept: absent means
  // first showing, present means it only needs to reload.
  auto* frame = tab->findChild<TFrmProdOptions*>();
  if (frame == nullptr) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tab->layout()->addWidget(new TFrmProdOptions(*product.Options, tab));
    QApplication::restoreOverrideCursor();
  } else {
    frame->Reload();
  }
}

// Follows the model's choice down to the tab. Null when no sub-category or product is shown, or
// when the product's tab holds no frame yet.
TFrmProdOptions* TFBrowserView::ShownFrame() const {
  const TCataloguePages::TSubCategory* page = FPages.ShownSubCategory();
  if (page == nullptr || page->ShownProduct == TCataloguePages::kNone) return nullptr;
  const int p = FPages.Buttons()[FPages.ChosenButton()].Pager;
  QWidget* tab = FProductTabs[p][FPages.ChosenPager()->Shown]->widget(page->ShownProduct);
  return tab ? tab->findChild<TFrmProdOptions*>() : nullptr;
}

bool TFBrowserView::SelectedBook() const {
  const TCataloguePages::TSubCategory* page = FPages.ShownSubCategory();
  return page != nullptr && page->Book;
}

void TFBrowserView::ShowAvailability() {
  // With no frame on show there is nothing to refresh; a frame made later starts from its options.
  if (TFrmProdOptions* frame = ShownFrame()) frame->Reload();
}

// Asks for the login state at the click, so a CustomerLoggedIn set after construction is honoured.
void TFBrowserView::CustomerAreaClick() {
  foundation::TUtil::OpenInInternetExplorer(
      TCustomerAreaLink::Address(TCustomerAreaLink::ForInstallation(CustomerLoggedIn())));
}

}  // namespace shell
