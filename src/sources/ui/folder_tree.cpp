#include "sources/ui/folder_tree.h"

#include <QFileSystemModel>
#include <QTreeView>

namespace sources {

QFileSystemModel* AttachFolderTree(QTreeView& tree) {
  auto* folders = new QFileSystemModel(&tree);
  folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  folders->setRootPath(QStringLiteral("/"));
  tree.setModel(folders);
  for (int column = 1; column < folders->columnCount(); ++column) tree.hideColumn(column);
  tree.setHeaderHidden(true);
  tree.setRootIndex(folders->index(QStringLiteral("/")));
  return folders;
}

}  // namespace sources
