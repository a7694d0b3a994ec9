#pragma once

class QFileSystemModel;
class QTreeView;

namespace sources {

// Makes the tree show the file system's folders from "/" by name alone and returns the model
// it shows (owned by the tree), which maps its rows to paths.
QFileSystemModel* AttachFolderTree(QTreeView& tree);

}  // namespace sources
