/*
 * Shows the terms of use in a read-only text box on a tab page. The constructor fills the box with
 * built-in text; each ShowConditions refreshes the translated texts, tries to load the terms file
 * over it and then runs the window modally. Conditions returns whatever the box holds, so before
 * the first showing it is the built-in text.
 */
#include "order/ui/send/frm_reg_confitions.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <fstream>
#include <sstream>

#include "foundation/settings/app_folders.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/skin_data_loader.h"
#include "platform/cp1252.h"
#include "platform/unhandled.h"

namespace order {
namespace {

// Shown when the installation has no terms file.
constexpr const char* kBuiltInConditions =
    "Condiciones de uso\n\nLos datos de registro se usan para tramitar y entregar sus pedidos. "
    "Puede consultar las condiciones completas en la tienda de su distribuidor.";

}  // namespace

Tfrmregconfitions::Tfrmregconfitions()
    : FMemo(foundation::NamedControl(new QPlainTextEdit, "Memo1")),
      FTexts(new foundation::TLinkedTranslator(*this, "Tfrmregconfitions")) {
  setObjectName(QStringLiteral("frmregconfitions"));
  FMemo->setReadOnly(true);
  FMemo->setPlainText(QString::fromUtf8(kBuiltInConditions));
  auto* page = foundation::NamedControl(new QWidget, "TabSheet1");
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->addWidget(FMemo);
  auto* ok = foundation::NamedControl(new QPushButton(QStringLiteral("Aceptar")), "BAceptar");
  pageLayout->addWidget(ok, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* pager = new QTabWidget(this);
  pager->addTab(page, QStringLiteral("Atención"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pager);
  resize(520, 420);
  foundation::TSkinDataLoader::ApplySkin(*this);
}

std::filesystem::path Tfrmregconfitions::ConditionsFile() {
  return foundation::TAppFolders::ExecutableDir() / ".." / "recursos" / "conditions.txt";
}

// A file that cannot be opened leaves the box as it is, with the built-in text or the one loaded
// earlier. Binary mode hands the stored bytes to DecodeStoredText without line-end conversion.
void Tfrmregconfitions::LoadConditions() {
  std::ifstream in(ConditionsFile(), std::ios::binary);
  if (!in) return;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  FMemo->setPlainText(QString::fromStdString(platform::DecodeStoredText(bytes.str())));
}

void Tfrmregconfitions::ShowConditions() {
  platform::RunGuarded("Tfrmregconfitions.FormShow", [&] {
    FTexts->FollowUserLanguage();
    LoadConditions();
  });
  // Started before ExecModal, which blocks until the window closes; the timer fires inside the
  // modal loop. FMemo as context drops the call if the box is gone.
  QTimer::singleShot(kFocusDelayMs, FMemo, [this] { FMemo->setFocus(); });
  foundation::DialogRunner().ExecModal(*this);
}

QString Tfrmregconfitions::Conditions() const { return FMemo->toPlainText(); }

Tfrmregconfitions& GetFrmRegConfitions() {
  static Tfrmregconfitions* window = new Tfrmregconfitions;
  return *window;
}

}  // namespace order
