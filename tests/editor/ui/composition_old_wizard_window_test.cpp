// The older composition wizard as the editor window shows it for an automatic album of an
// edition other than the one of the newer wizard, used with the pointer.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include "composition_window_fixture.h"
#include "editor/pages/list_view_pages.h"
#include "editor/ui/form_auto_fill_old.h"
#include "editor/ui/page_list_view.h"
#include "sources/picker/frm_select_carpeta.h"

namespace {

using compositiontest::CompositionWindowTest;
using pointertest::Click;

// Drives the older wizard with pointer clicks while it is open modally, then checks what it shows
// and what its choices do to the album. Open queues a piece of work as the answer to the next
// dialog and then opens the album, so the work runs inside that call and closes the wizard itself.
// Checks on the finished album come after Open has returned. The wizard and the tests look at the
// same document, the one held by the fixture's Facade.
class CompositionOldWizardWindowTest : public CompositionWindowTest {
 protected:
  CompositionOldWizardWindowTest() {
    sources::TFrmSelectCarpeta::GetInstance().SetFolder(PhotoFolder());
  }

  // The wizard's window opens modally; work runs while it shows.
  void Open(const std::function<void(editor::TFormAutoFillOld& wizard)>& work) {
    // The answer has to be queued before the album is opened, because that call shows the dialog
    // and waits for it. If another kind of dialog came first, the cast to a reference would throw.
    DialogRunner.AnswerDialog([&](QDialog& shown) {
      auto& wizard = dynamic_cast<editor::TFormAutoFillOld&>(shown);
      work(wizard);
      // The work ends with btnok or btncancel, and the result that click left in the dialog is
      // passed on as the answer.
      return wizard.result();
    });
    OpenAutomaticAlbum("OTRO");
    ASSERT_FALSE(DialogRunner.ShownDialogs.empty());
    EXPECT_EQ(DialogRunner.ShownDialogs[0], "FormAutoFillOld");
  }
  static void Press(QWidget& wizard, const char* button) {
    Click(Control<QAbstractButton>(wizard, button));
  }
  static void ShowTab(QTabWidget& tabs, const char* caption) {
    QTabBar& bar = *tabs.tabBar();
    // Tabs are found by their caption and clicked in the middle. An unknown caption records a
    // failure but lets the test go on.
    for (int i = 0; i < bar.count(); ++i)
      if (bar.tabText(i) == QString::fromUtf8(caption)) return Click(bar, bar.tabRect(i).center());
    ADD_FAILURE() << "no page " << caption;
  }
  // The colour dialog, when it opens, takes the colour and is accepted.
  void AnswerColor(QColor color) {
    // The colour is captured by value because the answer runs later, when the colour button is
    // pressed and this function has returned.
    DialogRunner.AnswerDialog([color](QDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), "Seleccionar color");
      static_cast<QColorDialog&>(dialog).setCurrentColor(color);
      return int(QDialog::Accepted);
    });
  }
  // True only when the list has one item for each page of the album and each item has its own
  // picture instead of a placeholder. A missing list or a different count gives false before a
  // picture is looked up.
  static bool PagesShown(editor::TPageListView& pages, const album::TDocument& album) {
    if (!pages.Pages() || pages.Pages()->ItemCount() != album.GetPageCount()) return false;
    for (int i = 0; i < album.GetPageCount(); ++i)
      if (!pages.Pages()->Image(i) || pages.Pages()->Image(i)->Placeholder) return false;
    return true;
  }
};

TEST_F(CompositionOldWizardWindowTest, TheWindowShowsEveryOptionWholeOnTheScreen) {
  Open([&](editor::TFormAutoFillOld& wizard) {
    EXPECT_EQ(wizard.size(), editor::TFormAutoFillOld::kDesignedSize);
    EXPECT_EQ(wizard.geometry().center(), wizard.screen()->availableGeometry().center());
    for (const char* control : {"DTV",          "spSkinDriveComboBox1",
                                "SBImas",       "BSelectAll",
                                "BDeselectAll", "LSelected",
                                "PCImas",       "lvpages",
                                "ETitol",       "CBOrdre",
                                "CBNumpag",     "LRatio",
                                "CBCrop",       "CBColorfons",
                                "BColorFons",   "RBAleatoria",
                                "RBUniforme",   "BNuevaCombinacion",
                                "btnok",        "btncancel"})
      EXPECT_TRUE(Control<QWidget>(wizard, control).isVisible()) << control;
    Press(wizard, "BSelectAll");
    Press(wizard, "BAddBody");
    ExpectAllShown(wizard, "the book's photos and the options");
    ShowTab(Control<QTabWidget>(wizard, "PCImas"), "Imágenes de la tapa");
    ExpectAllShown(wizard, "the cover's photos");
    ShowTab(Control<QTabWidget>(wizard, "PCOpciones"), "Bordes");
    for (const char* control : {"CBMArc", "CBColorMarc", "BColorMarc"})
      EXPECT_TRUE(Control<QWidget>(wizard, control).isVisible()) << control;
    ExpectAllShown(wizard, "the borders");
    EXPECT_EQ(Control<QWidget>(wizard, "BNuevaCombinacion").toolTip(),
              QString::fromUtf8(editor::TFormAutoFillOld::kRandomHint));
    Press(wizard, "btncancel");
  });
}

TEST_F(CompositionOldWizardWindowTest, EveryOptionReachesTheLayoutAndTheFilledAlbum) {
  // The two colours differ in every channel, so a background and a border that were swapped could
  // not pass.
  const QColor background(0x20, 0x60, 0xA0);
  const QColor border(0xC0, 0x30, 0x10);
  Open([&](editor::TFormAutoFillOld& wizard) {
    const album::TDocument& album = *Facade.GetDocument();
    auto& pages = Control<editor::TPageListView>(wizard, "lvpages");
    EXPECT_TRUE(PagesShown(pages, album)) << "the album's pages from the start";
    Press(wizard, "BSelectAll");
    Press(wizard, "BAddBody");
    EXPECT_TRUE(PagesShown(pages, album)) << "laid out with the photos";
    Press(wizard, "CBCrop");
    Press(wizard, "RBAleatoria");
    AnswerColor(background);
    Press(wizard, "BColorFons");
    EXPECT_EQ(Control<QLabel>(wizard, "CBColorfons").palette().color(QPalette::Window), background);
    ShowTab(Control<QTabWidget>(wizard, "PCOpciones"), "Bordes");
    Press(wizard, "CBMArc");
    AnswerColor(border);
    Press(wizard, "BColorMarc");
    EXPECT_EQ(Control<QLabel>(wizard, "CBColorMarc").palette().color(QPalette::Window), border);
    const editor::TOldCompositionChoices& choices = wizard.Wizard().Choices();
    // These flags follow, in order, from the single presses of CBCrop, RBAleatoria and CBMArc
    // above.
    EXPECT_TRUE(choices.KeepFormat);
    EXPECT_TRUE(choices.RandomLayout);
    EXPECT_TRUE(choices.Frames);
    Press(wizard, "btnok");
  });

  // rgb() gives an opaque value, 0xFF2060A0 for the background, which is the form the album's
  // colours are compared in.
  ExpectColours(background.rgb(), border.rgb());
}

}  // namespace
