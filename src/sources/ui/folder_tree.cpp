#include "sources/ui/folder_tree.h"

#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QTreeView>

namespace sources {

namespace {

// The tree shows folders alone, but its model reads every file beside them too: the icon and
// type of a file, looked up in the MIME database on the window's thread, are left empty, so that
// opening a folder of many files does not hold up the window.
class TFolderIcons : public QFileIconProvider {
 public:
  QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
  QIcon icon(const QFileInfo& info) const override {
    return info.isDir() ? QFileIconProvider::icon(info) : QIcon();
  }
  QString type(const QFileInfo& info) const override {
    return info.isDir() ? QFileIconProvider::type(info) : QString();
  }
};

}  // namespace

QFileSystemModel* AttachFolderTree(QTreeView& tree) {
  auto* folders = new QFileSystemModel(&tree);
  folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  // Watching would look up every file that comes and goes in a shown folder on the window's
  // thread; a busy folder (a temporary or download folder) would keep the window from its work.
  folders->setOption(QFileSystemModel::DontWatchForChanges);
  // The model's reader thread asks it until the model is gone: one for the process.
  static TFolderIcons* const icons = new TFolderIcons;
  folders->setIconProvider(icons);
  folders->setRootPath(QStringLiteral("/"));
  tree.setModel(folders);
  for (int column = 1; column < folders->columnCount(); ++column) tree.hideColumn(column);
  tree.setHeaderHidden(true);
  tree.setRootIndex(folders->index(QStringLiteral("/")));
  return folders;
}

}  // namespace sources
