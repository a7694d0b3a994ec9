/*
 * Lets the customer reach a folder through the drive list, the tree or SelectFile, lists its
 * project files and shows the page pictures of the one picked. The routes meet in FillFileList,
 * which keeps the listed folder in FFolder; picking a row runs shListSelectItem, where FSelection
 * reads the package and returns the page files for ShowPages. Widgets report back through Qt
 * signals, so code that refills or moves them blocks signals where the echo is unwanted.
 * SetDriveList supplies the drives and home that ShowFolder works with.
 */
#include "shell/ui/projects/frame_open_doc_xml.h"

#include <QApplication>
#include <QComboBox>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <system_error>

#include "foundation/ui/dialog_runner.h"
#include "persist/persist_manager.h"
#include "platform/ui/bitmap32_image.h"
#include "platform/unhandled.h"
#include "shell/projects/project_preview_error.h"
#include "shell/ui/widgets/thumb_item_delegate.h"

namespace shell {

namespace fs = std::filesystem;

namespace {

// Items of the file list keep the full path of the file under this role, not its folder;
// ListPicture reads it back.
constexpr int kFolderRole = Qt::UserRole;
const QSize kListIcon(TMainThumbCache::kShownWidth, TMainThumbCache::kShownHeight);
const QSize kPageIcon(110, 80);

QString Text(const fs::path& path) { return QString::fromStdString(path.string()); }

// The hourglass while a package is read.
class TWaitCursor {
 public:
  // Qt keeps override cursors on a stack, so each set needs exactly one restore; a copy would
  // restore twice, hence no copying.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

QListWidget* ThumbList(const char* name, QSize icon) {
  auto* list = new QListWidget;
  list->setObjectName(QString::fromLatin1(name));
  list->setViewMode(QListView::IconMode);
  list->setResizeMode(QListView::Adjust);
  list->setMovement(QListView::Static);
  list->setUniformItemSizes(true);
  list->setIconSize(icon);
  return list;
}

}  // namespace

TFrameOpenDocXML::TFrameOpenDocXML(persist::TPersistManager& manager, TProjectFileFilter filter,
                                   std::vector<std::string> pictureExtensions, QWidget* parent)
    : QWidget(parent),
      spSkinDriveComboBox1(new QComboBox),
      shellTree(new QTreeView),
      JamShelllist1(ThumbList("JamShelllist1", kListIcon)),
      ThumbsViewer(ThumbList("ThumbsViewer", kPageIcon)),
      FFolders(new QFileSystemModel(this)),
      FFilter(filter),
      FSelection(manager, std::move(pictureExtensions)),
      FMainThumbs([&manager](const fs::path& file) {
        // The lambda keeps a reference to the manager, which must therefore outlive this frame.
        return manager.GetProjectMainThumb(file, kListIcon.width(), kListIcon.height());
      }),
      FDefault(style()->standardIcon(QStyle::SP_FileIcon).pixmap(64, 64).toImage()) {
  setObjectName(QStringLiteral("FrameOpenDocXML1"));
  spSkinDriveComboBox1->setObjectName(QStringLiteral("spSkinDriveComboBox1"));
  shellTree->setObjectName(QStringLiteral("shellTree"));
  FFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  shellTree->setModel(FFolders);
  for (int column = 1; column < FFolders->columnCount(); ++column) shellTree->hideColumn(column);
  shellTree->setHeaderHidden(true);
  // setItemDelegate does not take ownership; the list as parent is what deletes the delegate.
  JamShelllist1->setItemDelegate(new TThumbItemDelegate(
      kListIcon, [this](const QModelIndex& index) { return ListPicture(index); }, JamShelllist1));
  ThumbsViewer->setItemDelegate(new TThumbItemDelegate(
      kPageIcon,
      [](const QModelIndex& index) { return index.data(Qt::DecorationRole).value<QImage>(); },
      ThumbsViewer));
  JamShelllist1->installEventFilter(this);

  auto* folders = new QVBoxLayout;
  folders->addWidget(spSkinDriveComboBox1);
  folders->addWidget(shellTree);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(folders, 1);
  layout->addWidget(JamShelllist1, 2);
  layout->addWidget(ThumbsViewer, 2);

  // setModel gave the tree its selection model, so this connection has to come after it. Changing
  // the root later keeps the same model, and with it the connection.
  connect(shellTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    platform::RunGuarded("TFrameOpenDocXML.shellTreeChange", [&] { shellTreeChange(); });
  });
  // activated comes from the customer's pick, even of the entry already shown, and not from
  // setCurrentIndex.
  connect(spSkinDriveComboBox1, &QComboBox::activated, this, [this](int index) {
    platform::RunGuarded("TFrameOpenDocXML.spSkinDriveComboBox1Change",
                         [&] { spSkinDriveComboBox1Change(index); });
  });
  connect(JamShelllist1, &QListWidget::currentItemChanged, this, [this] {
    platform::RunGuarded("TFrameOpenDocXML.shListSelectItem", [&] { shListSelectItem(); });
  });
}

// The file list's delegate draws from the cache: the list goes before the members it reads.
TFrameOpenDocXML::~TFrameOpenDocXML() { delete JamShelllist1; }

// Drives go in first, so a drive's index in FDrives is also its row: with two drives, rows 0 and 1
// are drives and the first shortcut is row 2. ChooseDriveOf depends on this order.
void TFrameOpenDocXML::SetDriveList(const std::vector<fs::path>& drives,
                                    const std::vector<TShortcut>& shortcuts, const fs::path& home) {
  const QSignalBlocker quiet(spSkinDriveComboBox1);
  spSkinDriveComboBox1->clear();
  FDrives = drives;
  FHome = home;
  for (const fs::path& drive : drives) spSkinDriveComboBox1->addItem(Text(drive), Text(drive));
  const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
  const QFontMetrics metrics(spSkinDriveComboBox1->font());
  for (const TShortcut& shortcut : shortcuts) {
    const QString caption = QString::fromStdString(shortcut.Caption);
    // Only the caption is shortened, to the box's present width less 5 pixels; the item data keeps
    // the whole folder path for the change handler.
    const QString shown = shortcut.Recent ? metrics.elidedText(caption, Qt::ElideMiddle,
                                                               spSkinDriveComboBox1->width() - 5)
                                          : caption;
    spSkinDriveComboBox1->addItem(folder, shown, Text(shortcut.Folder));
  }
}

void TFrameOpenDocXML::ShowFolder(const fs::path& folder) {
  const QString root = Text(TProjectShortcuts::TreeRoot(folder, FHome, FDrives));
  if (FFolders->rootPath() != root) shellTree->setRootIndex(FFolders->setRootPath(root));
  const QModelIndex index = FFolders->index(Text(folder));
  if (index.isValid()) {
    shellTree->setCurrentIndex(index);
    shellTree->scrollTo(index);
  }
  // Moving the tree's current index has normally run shellTreeChange by now, which filled the list
  // and set FFolder. This covers the cases where no signal came: the folder was already current in
  // the tree, or the model has no index for it.
  if (FFolder != folder) {
    ClearSelection();
    ChooseDriveOf(folder);
    FillFileList(folder);
  }
}

void TFrameOpenDocXML::shellTreeChange() {
  ClearSelection();
  const fs::path folder = FFolders->filePath(shellTree->currentIndex()).toStdString();
  ChooseDriveOf(folder);
  FillFileList(folder);
}

void TFrameOpenDocXML::ChooseDriveOf(const fs::path& folder) {
  const auto drive = TProjectShortcuts::DriveOf(folder, FDrives);
  // A folder on none of the drives leaves the box as it is.
  if (!drive) return;
  const QSignalBlocker quiet(spSkinDriveComboBox1);
  spSkinDriveComboBox1->setCurrentIndex(int(*drive));
}

void TFrameOpenDocXML::spSkinDriveComboBox1Change(int index) {
  const fs::path folder = spSkinDriveComboBox1->itemData(index).toString().toStdString();
  if (folder.empty()) return;
  shellTree->collapseAll();
  std::error_code ignored;
  // The error_code overload returns false instead of throwing when the folder cannot be read, for
  // instance on a drive taken out since the list was made; the file list then stays.
  if (fs::is_directory(folder, ignored)) ShowFolder(folder);
}

void TFrameOpenDocXML::FillFileList(const fs::path& folder) {
  FFolder = folder;
  // Clearing the list would otherwise emit currentItemChanged and run shListSelectItem in the
  // middle of the refill.
  const QSignalBlocker quiet(JamShelllist1);
  JamShelllist1->clear();
  for (const fs::path& file : FFilter.ListFolder(folder)) {
    // The text must stay the plain file name: shListSelectItem joins it to FFolder to get the
    // path, and SelectFile compares against it.
    auto* item = new QListWidgetItem(QString::fromStdString(file.filename().string()));
    item->setData(kFolderRole, Text(file));
    JamShelllist1->addItem(item);
  }
}

void TFrameOpenDocXML::RefreshFileList() {
  {
    const QSignalBlocker quiet(JamShelllist1);
    // The argument is FFolder itself; assigning a path to itself has no effect, so the folder is
    // kept.
    FillFileList(FFolder);
  }
  // The selection is emptied before OnSelect, so that a listener asking for Selected() finds the
  // cleared state.
  ClearSelection();
  if (OnSelect) OnSelect();
}

QImage TFrameOpenDocXML::ListPicture(const QModelIndex& index) {
  const fs::path file = index.data(kFolderRole).toString().toStdString();
  switch (TProjectFileFilter::KindOf(file)) {
    case TProjectKind::Store:
      // copy() gives the returned image its own pixels, so it does not depend on the bitmap the
      // cache holds. Without a thumbnail the image is null.
      if (const platform::TBitmap32* picture = FMainThumbs.Get(file))
        return platform::Bitmap32AsQImage(*picture).copy();
      return {};
    // No thumbnail is read for these kinds: they get the style's file icon, or a null image once
    // the file is gone.
    case TProjectKind::Legacy:
    case TProjectKind::Archive:
    case TProjectKind::Compiled: {
      std::error_code ignored;
      return fs::exists(file, ignored) ? FDefault : QImage();
    }
    case TProjectKind::None:
      break;
  }
  return {};
}

void TFrameOpenDocXML::shListSelectItem() {
  QListWidgetItem* item = JamShelllist1->currentItem();
  ThumbsViewer->clear();
  // No current row means no project: the selection is dropped and the owner still told.
  if (item == nullptr) {
    FSelection.Clear();
    if (OnSelect) OnSelect();
    return;
  }
  const fs::path file = FFolder / item->text().toStdString();
  // Declared outside the block so that, after a successful read, the hourglass ends before
  // OnSelect runs and the pages are loaded.
  std::vector<fs::path> pages;
  {
    const TWaitCursor wait;
    try {
      pages = FSelection.Select(file);
    } catch (const EProjectPreviewError& error) {
      // The owner is told before the error is shown, and the page list stays empty, having been
      // cleared above.
      if (OnSelect) OnSelect();
      Tell(error.what());
      return;
    }
  }
  if (OnSelect) OnSelect();
  ShowPages(pages);
}

void TFrameOpenDocXML::ShowPages(const std::vector<fs::path>& pages) {
  for (const fs::path& page : pages) {
    QImage picture(Text(page));
    // Fits the picture into 200 by 200 with its proportions: 800 by 600 becomes 200 by 150, and
    // 100 by 50 grows to 200 by 100. A page that cannot be loaded still gets an item, so the order
    // and captions hold.
    if (!picture.isNull()) picture = picture.scaled(200, 200, Qt::KeepAspectRatio);
    auto* item = new QListWidgetItem(QString::fromStdString(page.stem().string()));
    item->setData(Qt::DecorationRole, picture);
    ThumbsViewer->addItem(item);
  }
}

// A missing file changes nothing. The folder is shown first because the row is looked up in its
// list; a file the filter left out is not selected. Setting the row runs shListSelectItem, unless
// that row is already current.
void TFrameOpenDocXML::SelectFile(const fs::path& file) {
  std::error_code ignored;
  if (!fs::is_regular_file(file, ignored)) return;
  ShowFolder(file.parent_path());
  const QString name = QString::fromStdString(file.filename().string());
  for (int row = 0; row < JamShelllist1->count(); ++row)
    if (JamShelllist1->item(row)->text() == name) JamShelllist1->setCurrentRow(row);
}

void TFrameOpenDocXML::ClearSelection() {
  ThumbsViewer->clear();
  FSelection.Clear();
}

// Removes only the highlight. With signals blocked shListSelectItem does not run, so the selected
// project and its page thumbnails stay; ClearSelection does the opposite.
void TFrameOpenDocXML::ClearListSelection() {
  const QSignalBlocker quiet(JamShelllist1);
  JamShelllist1->setCurrentItem(nullptr);
  JamShelllist1->clearSelection();
}

bool TFrameOpenDocXML::eventFilter(QObject* watched, QEvent* event) {
  if (watched == JamShelllist1 && event->type() == QEvent::KeyPress && OnListKeyDown)
    platform::RunGuarded("TFrameOpenDocXML.JamShelllist1KeyDown",
                         [&] { OnListKeyDown(static_cast<QKeyEvent&>(*event)); });
  // The base class returns false, so the list still handles the key after OnListKeyDown has seen
  // it.
  return QWidget::eventFilter(watched, event);
}

void TFrameOpenDocXML::Tell(const std::string& text) {
  foundation::DialogRunner().MessageDlg(QString::fromStdString(text),
                                        foundation::TMsgDlgType::mtError, QMessageBox::Ok);
}

}  // namespace shell
