/*
 * Fills the shared tip window with two texts and a row of two stars between them. The star labels
 * stay empty until SetStars hands over their pictures.
 */
#include "editor/ui/composition/form_alert_auto_fill.h"

#include <QHBoxLayout>
#include <QLabel>

#include "foundation/ui/named_control.h"

namespace editor {

namespace {

// The texts hold accents and typographic quotes, hence fromUtf8, and each is one long paragraph,
// hence the word wrap.
QLabel* TextLabel(QWidget& page, const char* text, const char* name) {
  auto* label = foundation::NamedControl(new QLabel(QString::fromUtf8(text), &page), name);
  label->setWordWrap(true);
  return label;
}

}  // namespace

TFormAlertAutoFill::TFormAlertAutoFill()
    : TCompositionTip("FormAlertAutoFill", "TFormAlertAutoFill") {
  Label1 = TextLabel(*AdvOfficePage1, kStarText, "Label1");
  Label2 = TextLabel(*AdvOfficePage1, kLargestText, "Label2");
  ImaDestaca = foundation::NamedControl(new QLabel(AdvOfficePage1), "ImaDestaca");
  ImaNoDestaca = foundation::NamedControl(new QLabel(AdvOfficePage1), "ImaNoDestaca");
  auto* stars = new QHBoxLayout;
  stars->addWidget(ImaNoDestaca);
  stars->addWidget(ImaDestaca);
  stars->addStretch(1);
  Texts().addWidget(Label1);
  Texts().addLayout(stars);
  Texts().addWidget(Label2);
}

// The dialog is never deleted: a static object would be destroyed after the application, which a
// widget must not outlive.
TFormAlertAutoFill& TFormAlertAutoFill::GetInstance() {
  static TFormAlertAutoFill* alert = new TFormAlertAutoFill;
  return *alert;
}

void TFormAlertAutoFill::SetStars(const QPixmap& featured, const QPixmap& notFeatured) {
  ImaDestaca->setPixmap(featured);
  ImaNoDestaca->setPixmap(notFeatured);
}

}  // namespace editor
