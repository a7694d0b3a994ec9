/*
 * Puts a search box and its button above a thumbnail browser and connects them to a search model.
 * The button and the Enter key both pass the typed words to the model, which reports back through
 * the callbacks set here for messages and the busy cursor. The thumbnails come from the model's
 * own browser object, so the model has to outlive this widget.
 */
#include "sources/ui/frm_picasa_view.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "platform/unhandled.h"
#include "sources/ui/busy_cursor.h"
#include "sources/ui/thumbnail_view.h"
#include "sources/websearch/frm_picasa.h"

namespace sources {

using foundation::NamedControl;

namespace {

void ShowMessage(QWidget* parent, const std::string& text, foundation::TMsgDlgType type) {
  foundation::DialogRunner().MessageDlg(QString::fromStdString(text), type, QMessageBox::Ok,
                                        parent);
}

}  // namespace

TFrmPicasaView::TFrmPicasaView(TFrmPicasa& search, QWidget* parent)
    : QWidget(parent), FSearch(search) {
  setObjectName(QStringLiteral("TFrmPicasa"));
  // The search sits above its thumbnails: the frame lives in the narrow resource pager, where
  // the thumbnails beside it would need more than the pager's width and cover its button.
  Panel1 = NamedControl(new QWidget(this), "Panel1");
  // Panel1 has no layout, so its children sit at fixed places: the edit ends at 8 + 140 = 148 and
  // the button at 152 + 32 = 184, inside the 193 pixels. Widening either one means moving these
  // numbers together.
  Panel1->setFixedSize(193, 60);
  EPicasaSearch = NamedControl(new QLineEdit(Panel1), "EPicasaSearch", {8, 30, 140, 22});
  BPicasaSearch = NamedControl(new QPushButton(Panel1), "BPicasaSearch", {152, 28, 32, 26});
  BPicasaSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  BPicasaSearch->setToolTip(tr("Buscar"));
  FrameEntradaSingle1 = new TThumbnailView(search.FrameEntradaSingle1(), this);
  FrameEntradaSingle1->setObjectName(QStringLiteral("FrameEntradaSingle1"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Panel1);
  layout->addWidget(FrameEntradaSingle1, 1);

  siLangLinked1 =
      new foundation::TLinkedTranslator(*this, "TFrmPicasa", {{"IDS_0", TFrmPicasa::kEmptySearch}});
  // Comes before the text is read, so that the model gets it in the user's language.
  siLangLinked1->FollowUserLanguage();
  FSearch.EmptySearchText = siLangLinked1->Text("IDS_0").toStdString();
  FSearch.OnMessage = [this](const std::string& text) {
    ShowMessage(this, text, foundation::TMsgDlgType::mtInformation);
  };
  FSearch.OnBusy = ShowBusyCursor;
  connect(BPicasaSearch, &QPushButton::clicked, this, [this] { BPicasaSearchClick(); });
  connect(EPicasaSearch, &QLineEdit::returnPressed, this, [this] { BPicasaSearchClick(); });
}

// The callbacks capture this widget or serve it, and the model lives on after it, so they are
// taken away here.
TFrmPicasaView::~TFrmPicasaView() {
  FSearch.OnMessage = nullptr;
  FSearch.OnBusy = nullptr;
}

// Failures of the search are caught here and shown in a message box, because an exception must not
// escape into Qt's event loop.
void TFrmPicasaView::BPicasaSearchClick() {
  try {
    FSearch.BPicasaSearchClick(EPicasaSearch->text().toStdString());
  } catch (const std::exception& error) {
    ShowMessage(this, error.what(), foundation::TMsgDlgType::mtError);
  }
}

}  // namespace sources
