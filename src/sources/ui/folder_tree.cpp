#include "sources/ui/folder_tree.h"

#include <QFileSystemModel>
#include <QTreeView>

namespace sources {

QFileSystemModel* AttachFolderTree(QTreeView& tree) {
  auto* folders = new QFileSystemModel(&tree);
  folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  // Watching would look up every file that comes and goes in a shown folder on the window's
  // thread; a busy folder (a temporary or download folder) would keep the window from its work.
  folders->setOption(QFileSystemModel::DontWatchForChanges);
  folders->setRootPath(QStringLiteral("/"));
  tree.setModel(folders);
  for (int column = 1; column < folders->columnCount(); ++column) tree.hideColumn(column);
  tree.setHeaderHidden(true);
  tree.setRootIndex(folders->index(QStringLiteral("/")));
  return folders;
}

}  // namespace sources
