/*
 * Builds the controls of an explorer pane and ties them to an explorer model that it only
 * references. User actions travel from the controls' signals to the model; the model answers
 * through callbacks that lay out the panel, show the path, switch the busy cursor or report an
 * error. The constructor depends on its order: controls, translator, texts for the model, control
 * contents, then signals and callbacks. The model must outlive the view, whose destructor still
 * writes to it.
 */
#include "sources/ui/frame_explorer_imas2_view.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/minimize_path_text.h"
#include "foundation/ui/named_control.h"
#include "platform/unhandled.h"
#include "sources/explorer/frame_explorer_imas2.h"
#include "sources/ui/busy_cursor.h"
#include "sources/ui/thumbnail_view.h"

namespace sources {

using foundation::NamedControl;

namespace {

// The notifier reports between user actions; a short poll keeps it off the critical path and
// follows its descriptors as it restarts on each new folder.
constexpr int kNotifyPollMs = 300;

QRect At(platform::TPoint point, QSize size) { return QRect(QPoint(point.X, point.Y), size); }

}  // namespace

// The slots connected in the constructor run their work through here under a handler name, so
// failures in them are treated alike. The template is defined in this .cpp, so only code here can
// instantiate it.
template <typename F>
void TFrameExplorerImas2View::Guarded(const char* where, F&& f) {
  platform::RunGuarded(where, std::forward<F>(f));
}

TFrameExplorerImas2View::TFrameExplorerImas2View(TFrameExplorerImas2& explorer, QWidget* parent)
    : QWidget(parent), FExplorer(explorer) {
  setObjectName(QStringLiteral("TFrameExplorerImas2"));
  P = NamedControl(new QWidget(this), "P");
  LOrdenar = NamedControl(new QLabel(tr("Ordenar:"), P), "LOrdenar", {14, 88, 60, 16});
  cmbSortKind = NamedControl(new QComboBox(P), "cmbSortKind", {76, 82, 72, 22});
  CBShowNames =
      NamedControl(new QCheckBox(tr("Mostrar nombres"), P), "CBShowNames", {14, 61, 130, 18});
  BZoomMes = NamedControl(new QPushButton(tr("zoom+"), P), "BZoomMes", {224, 82, 56, 24});
  BZoomMenys = NamedControl(new QPushButton(tr("zoom-"), P), "BZoomMenys", {152, 82, 56, 24});
  BSeldir2 = NamedControl(new QPushButton(QString::fromUtf8("Buscar mis imágenes"), P), "BSeldir2",
                          {14, 8, 180, 24});
  LPath = NamedControl(new QLineEdit(P), "LPath", {14, 36, 267, 20});
  LPath->setReadOnly(true);
  FrameEntradaSingle1 = new TThumbnailView(explorer.FrameEntradaSingle1(), this);
  FrameEntradaSingle1->setObjectName(QStringLiteral("FrameEntradaSingle1"));
  FLayout = new QBoxLayout(QBoxLayout::LeftToRight, this);
  FLayout->setContentsMargins(0, 0, 0, 0);
  FLayout->addWidget(P);
  // The stretch of 1 gives the thumbnails all the room that the fixed-size panel leaves.
  FLayout->addWidget(FrameEntradaSingle1, 1);

  const TExplorerSortTexts sorts;
  const TPhotoHintTexts hints;
  // Must exist before the first Text() call, which reads through this pointer. The default texts
  // are registered here under the keys used below.
  siLangLinked1 = new foundation::TLinkedTranslator(*this, "TFrameExplorerImas2",
                                                    {{"IDS_20", sorts.Date},
                                                     {"IDS_21", sorts.Name},
                                                     {"IDS_22", sorts.Size},
                                                     {"IDS_23", hints.Dimensions},
                                                     {"IDS_25", hints.Pixels},
                                                     {"IDS_26", hints.Date},
                                                     {"IDS_27", hints.Size},
                                                     {"IDS_37", hints.Camera}});
  siLangLinked1->FollowUserLanguage();
  // The order is name, size, date, which is not the numeric order of the keys: IDS_20 is the date
  // and comes last.
  explorer.InitFrame({Text("IDS_21"), Text("IDS_22"), Text("IDS_20")});
  explorer.HintTexts = {Text("IDS_23"), Text("IDS_25"), Text("IDS_26"), Text("IDS_27"),
                        Text("IDS_37")};
  for (const std::string& item : explorer.SortItems())
    cmbSortKind->addItem(QString::fromStdString(item));
  {
    const QSignalBlocker blocker(cmbSortKind);
    cmbSortKind->setCurrentIndex(explorer.SortIndex());
  }
  {
    const QSignalBlocker blocker(CBShowNames);
    CBShowNames->setChecked(explorer.ShowNames());
  }

  // Connected only after the combo box is filled. Adding the first item to an empty one moves its
  // current index from -1 to 0, which would otherwise reach the explorer as a user's choice.
  connect(cmbSortKind, &QComboBox::currentIndexChanged, this, [this](int index) {
    Guarded("TFrameExplorerImas2.cmbSortKindChange",
            [this, index] { FExplorer.cmbSortKindChange(index); });
  });
  connect(CBShowNames, &QCheckBox::toggled, this, [this](bool checked) {
    Guarded("TFrameExplorerImas2.CBShowNamesClick",
            [this, checked] { FExplorer.CBShowNamesClick(checked); });
  });
  connect(BZoomMes, &QPushButton::clicked, this, [this] {
    Guarded("TFrameExplorerImas2.BZoomMesClick", [this] { FExplorer.BZoomMesClick(); });
  });
  connect(BZoomMenys, &QPushButton::clicked, this, [this] {
    Guarded("TFrameExplorerImas2.BZoomMenysClick", [this] { FExplorer.BZoomMenysClick(); });
  });
  connect(BSeldir2, &QPushButton::clicked, this, [this] {
    Guarded("TFrameExplorerImas2.BSeldirClick", [this] { FExplorer.BSeldirClick(true); });
  });

  // These lambdas capture this, so the destructor has to clear them.
  FExplorer.OnLayoutChanged = [this] { ApplyLayout(); };
  FExplorer.OnPathChanged = [this] { ShowPath(); };
  // Override cursors stack, so each true the explorer reports needs a matching false, or the wait
  // cursor stays.
  FExplorer.OnBusy = ShowBusyCursor;
  FExplorer.OnMessage = [this](const std::string& message) {
    foundation::DialogRunner().MessageDlg(QString::fromStdString(message),
                                          foundation::TMsgDlgType::mtError, QMessageBox::Ok, this);
  };
  // As a child of the view, the timer goes away with it. It ticks only while the event loop runs,
  // so no poll can interrupt the constructor.
  FNotifyTimer = new QTimer(this);
  connect(FNotifyTimer, &QTimer::timeout, this, [this] {
    Guarded("TFrameExplorerImas2.ShellNotify1Notify",
            [this] { FExplorer.ShellNotify1().ProcessPending(); });
  });
  FNotifyTimer->start(kNotifyPollMs);
  // The callbacks were not set while the explorer was being initialised, so its current layout and
  // path are fetched once here.
  ApplyLayout();
}

// The explorer lives on after the view; a callback left in place would call into a destroyed
// widget.
TFrameExplorerImas2View::~TFrameExplorerImas2View() {
  FExplorer.OnLayoutChanged = nullptr;
  FExplorer.OnPathChanged = nullptr;
  FExplorer.OnBusy = nullptr;
  FExplorer.OnMessage = nullptr;
}

std::string TFrameExplorerImas2View::Text(const char* key) const {
  return siLangLinked1->Text(key).toStdString();
}

void TFrameExplorerImas2View::ApplyLayout() {
  const TExplorerLayout& g = FExplorer.LayoutGeometry();
  // The size of BZoomMes serves for both zoom buttons; the geometry supplies only their positions.
  const QSize button = BZoomMes->size();
  P->setFixedSize(g.PanelSize.X, g.PanelSize.Y);
  LPath->resize(g.PathWidth, LPath->height());
  CBShowNames->move(g.ShowNames.X, g.ShowNames.Y);
  BZoomMes->setGeometry(At(g.ZoomIn, button));
  BZoomMenys->setGeometry(At(g.ZoomOut, button));
  // With the panel beside the thumbnails, only the tops come from the geometry and x stays as it
  // is. With the panel above, this step leaves both controls where they are.
  if (!g.Above) {
    LOrdenar->move(LOrdenar->x(), g.SortLabelTop);
    cmbSortKind->move(cmbSortKind->x(), g.SortComboTop);
  }
  // The panel was added to the layout first, so it sits on top in one direction and at the left in
  // the other.
  FLayout->setDirection(g.Above ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  FLayout->setSpacing(g.Above ? 5 : 0);
  // The path is shortened to fit the field, so a new field width means shortening it again from
  // the full text.
  ShowPath();
}

void TFrameExplorerImas2View::ShowPath() {
  // A field 267 pixels wide has its text fitted to 259. The field holds only this shortened form;
  // the full path stays with the explorer.
  LPath->setText(foundation::MinimizePathText(QString::fromStdString(FExplorer.PathText()),
                                              LPath->fontMetrics(), LPath->width() - 8));
}

}  // namespace sources
