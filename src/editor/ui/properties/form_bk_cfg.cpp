/*
 * Asks where on a page a new background should go. AskForPicture or AskForColour has the page
 * build its previews, then Build lays out one button for each entry of the layout and fixes the
 * dialog's size. A click leaves that button alone checked and accepts the dialog, and
 * GetChosenZone reads the answer back from the buttons. Build adds to FButtons, so a dialog serves
 * one question, asked before it is shown.
 */
#include "editor/ui/properties/form_bk_cfg.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "album/document/page.h"
#include "editor/properties/bk_cfg_layout.h"
#include "editor/ui/properties/but.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/skin_data_loader.h"
#include "packages/package.h"

namespace editor {

namespace {

constexpr int kCaptionTop = 8;
constexpr int kPanelTop = 48;
constexpr int kCloseHeight = 30;

// The photo's own thumbnail; none when it cannot be read.
std::unique_ptr<platform::TBitmap32> PhotoThumbnail(const std::string& fileName) {
  // A photo that fails to load must not stop the question; the shape button then gets its picture
  // made from null.
  try {
    int width = 0, height = 0;
    return packages::TPackage::LoadThumbnail(fileName, {}, width, height);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

// The controls get no layout and no place here; Build positions them once the number of buttons is
// known.
TFormBkCfg::TFormBkCfg(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormBkCfg"));
  setModal(true);
  FTabPage = foundation::NamedControl(new QWidget(this), "TabSheet1");
  LCaption = foundation::NamedControl(new QLabel(FTabPage), "LCaption");
  LCaption->setWordWrap(true);
  LCaption->setAlignment(Qt::AlignCenter);
  cntBtn = foundation::NamedControl(new QFrame(FTabPage), "cntBtn");
  cntBtn->setFrameShape(QFrame::NoFrame);
  btnclose =
      foundation::NamedControl(new QPushButton(QStringLiteral("Cancelar"), FTabPage), "btnclose");
  connect(btnclose, &QPushButton::clicked, this, &QDialog::reject);
  foundation::TSkinDataLoader::ApplySkin(*this);
}

void TFormBkCfg::AskForPicture(album::TPage& page, const std::string& fileName,
                               bool isBackgroundResource, bool albumHasCover) {
  LCaption->setText(QString::fromUtf8(kPictureQuestion));
  // Has to come before Build, which reads the previews from the page.
  page.BuildBackgroundPreviews(fileName, nullptr, 1);
  // The shape is offered only for a photo of the user's own in an album with a cover, not for a
  // background resource.
  Build(page, albumHasCover && !isBackgroundResource, fileName);
}

void TFormBkCfg::AskForColour(album::TPage& page, const platform::TBitmap32& colour) {
  LCaption->setText(QString::fromUtf8(kColourQuestion));
  page.BuildBackgroundPreviews({}, &colour, 0);
  // A colour cannot be placed as a shape, so that button is left out whatever the album has.
  Build(page, false, {});
}

void TFormBkCfg::Build(album::TPage& page, bool withShapeButton, const std::string& fileName) {
  const auto& previews = page.Previews();
  const TBkCfgLayout layout = TBkCfgLayout::ForPage(page, previews, withShapeButton);
  // Centres the panel: a panel 300 wide in a dialog of 400 would start at 50.
  const int panelLeft = (TBkCfgLayout::kDialogWidth - layout.PanelWidth()) / 2;
  cntBtn->setGeometry(panelLeft, kPanelTop, layout.PanelWidth(), layout.PanelHeight());
  const auto chosen = [this](TBut& button) { Chosen(button); };
  for (const TBkCfgButton& spec : layout.Buttons()) {
    // Freed at the end of each pass, so a button must not hold on to this picture by reference.
    std::unique_ptr<platform::TBitmap32> shape;
    if (spec.Zone == TBkCfgLayout::kShapeZone)
      shape = TBkCfgLayout::ShapePicture(layout.ShapePictureSize(page.DocWidth(), page.DocHeight()),
                                         PhotoThumbnail(fileName).get());
    // The shape's zone is no index into the previews, so its own picture has to be chosen first.
    const platform::TBitmap32& picture = shape ? *shape : *previews[spec.Zone];
    FButtons.push_back(new TBut(cntBtn, spec, picture, chosen));
  }
  const int width = TBkCfgLayout::kDialogWidth;
  const int height = layout.ClientHeight();
  // The caption gets the space above the panel: 48 - 8 - 4 = 36 pixels.
  LCaption->setGeometry(8, kCaptionTop, width - 16, kPanelTop - kCaptionTop - 4);
  // Measured from the bottom: at a height of 500 the button starts at 462 and leaves 8 pixels
  // below it.
  btnclose->setGeometry(8, height - kCloseHeight - 8, width - 16, kCloseHeight);
  FTabPage->setGeometry(0, 0, width, height);
  setFixedSize(width, height);
}

void TFormBkCfg::Chosen(TBut& button) {
  button.SetChecked(true);
  // Clearing the others keeps one answer, since GetChosenZone takes the first checked button it
  // meets.
  for (TBut* other : FButtons)
    if (other != &button) other->SetChecked(false);
  accept();
}

// The shape's zone is negative too, so callers must compare with -1 and not test for a value below
// zero.
int TFormBkCfg::GetChosenZone() const {
  for (const TBut* button : FButtons)
    if (button->Checked()) return button->Zone();
  return -1;
}

}  // namespace editor
