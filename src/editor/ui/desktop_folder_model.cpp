/*
 * Serves a tree view the desktop and the drives as top rows, and reads a folder's subfolders from
 * disk once, when the view (through fetchMore) or IndexOf first needs them. A node is owned by its
 * parent's Children, a top one by FRoots, and a model index carries a raw pointer to its node.
 * Nodes are neither removed nor reordered, so those pointers stay valid while the model lives.
 * Folders created or deleted after their parent was read are not noticed.
 */
#include "editor/ui/desktop_folder_model.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>

#include "foundation/util/folder_helpers.h"

namespace editor {

namespace fs = std::filesystem;

// Row is the node's place in its parent's Children, or in FRoots where Parent is null. It must
// stay equal to that place, because IndexOfNode uses it without searching.
struct TDesktopFolderModel::TNode {
  fs::path Path;
  QString Caption;
  const QIcon* Icon = nullptr;
  TNode* Parent = nullptr;
  int Row = 0;
  bool Fetched = false;
  std::vector<std::unique_ptr<TNode>> Children;
};

namespace {

QString Text(const fs::path& path) { return QString::fromStdString(path.string()); }

// Whether folder lies in (or is) root, component by component.
bool Holds(const fs::path& root, const fs::path& folder) {
  // Comparing whole components keeps /a/pic from holding /a/pics, which a plain text prefix test
  // would accept.
  auto inner = folder.begin();
  for (auto part = root.begin(); part != root.end(); ++part, ++inner) {
    if (part->empty()) continue;  // the end of "/a/b/"
    if (inner == folder.end() || *inner != *part) return false;
  }
  return true;
}

}  // namespace

TDesktopFolderModel::TDesktopFolderModel(const fs::path& desktop,
                                         const std::vector<fs::path>& drives, QObject* parent)
    : QAbstractItemModel(parent),
      FFolderIcon(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
      FDriveIcon(QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon)),
      FDesktopIcon(QApplication::style()->standardIcon(QStyle::SP_DesktopIcon)) {
  const auto addRoot = [this](const fs::path& path, const QString& caption, const QIcon& icon) {
    auto node = std::make_unique<TNode>();
    // Normalised like the folder that IndexOf looks for, because the two paths are compared as
    // they are: /media/./usb is kept as /media/usb.
    node->Path = path.lexically_normal();
    node->Caption = caption;
    // The address is kept, so the icon passed in has to be one that lives as long as the model, as
    // its members do.
    node->Icon = &icon;
    node->Row = static_cast<int>(FRoots.size());
    FRoots.push_back(std::move(node));
  };
  if (foundation::IsFolder(desktop)) addRoot(desktop, QString::fromUtf8(kDesktop), FDesktopIcon);
  for (const fs::path& drive : drives) addRoot(drive, Text(drive), FDriveIcon);
}

TDesktopFolderModel::~TDesktopFolderModel() = default;

std::vector<fs::path> TDesktopFolderModel::Subfolders(const fs::path& folder) {
  std::vector<fs::path> folders;
  std::error_code error;
  // Errors end the listing without an exception: a folder that cannot be read gives an empty list,
  // and one that fails halfway gives the entries found so far.
  for (fs::directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error),
       end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    // An error code of its own, so that an entry whose kind cannot be read is skipped without
    // ending the loop. A link to a folder counts as a folder.
    std::error_code kind;
    if (!name.empty() && name[0] != '.' && entry->is_directory(kind))
      folders.push_back(entry->path());
  }
  std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
    return QString::compare(Text(a.filename()), Text(b.filename()), Qt::CaseInsensitive) < 0;
  });
  return folders;
}

TDesktopFolderModel::TNode* TDesktopFolderModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TDesktopFolderModel::IndexOfNode(const TNode& node) const {
  return createIndex(node.Row, 0, const_cast<TNode*>(&node));
}

// With the roots / and /home/u/Desktop, the folder /home/u/Desktop/x is searched from the second,
// which has 4 components against 1, and is reached in one step down. It is not const because the
// walk may read branches and so insert rows.
QModelIndex TDesktopFolderModel::IndexOf(const fs::path& folder) {
  const fs::path wanted = fs::absolute(folder).lexically_normal();
  TNode* root = nullptr;
  for (const auto& candidate : FRoots)
    if (Holds(candidate->Path, wanted) &&
        (!root || std::distance(candidate->Path.begin(), candidate->Path.end()) >
                      std::distance(root->Path.begin(), root->Path.end())))
      root = candidate.get();
  if (!root) return {};
  TNode* node = root;
  // Each step goes one component deeper, so the walk ends at the wanted folder or where no listed
  // child holds it, as with a hidden or missing folder.
  while (node->Path != wanted) {
    if (!node->Fetched) fetchMore(IndexOfNode(*node));
    const auto next =
        std::find_if(node->Children.begin(), node->Children.end(),
                     [&wanted](const auto& child) { return Holds(child->Path, wanted); });
    if (next == node->Children.end()) return {};
    node = next->get();
  }
  return IndexOfNode(*node);
}

fs::path TDesktopFolderModel::PathOf(const QModelIndex& index) const {
  const TNode* node = NodeOf(index);
  return node ? node->Path : fs::path();
}

QModelIndex TDesktopFolderModel::index(int row, int column, const QModelIndex& parent) const {
  const TNode* above = NodeOf(parent);
  const auto& rows = above ? above->Children : FRoots;
  if (column != 0 || row < 0 || row >= static_cast<int>(rows.size())) return {};
  return IndexOfNode(*rows[row]);
}

QModelIndex TDesktopFolderModel::parent(const QModelIndex& child) const {
  const TNode* node = NodeOf(child);
  return node && node->Parent ? IndexOfNode(*node->Parent) : QModelIndex();
}

int TDesktopFolderModel::rowCount(const QModelIndex& parent) const {
  const TNode* node = NodeOf(parent);
  return static_cast<int>((node ? node->Children : FRoots).size());
}

int TDesktopFolderModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TDesktopFolderModel::data(const QModelIndex& index, int role) const {
  const TNode* node = NodeOf(index);
  if (!node) return {};
  if (role == Qt::DisplayRole) return node->Caption;
  if (role == Qt::DecorationRole) return *node->Icon;
  if (role == Qt::ToolTipRole) return Text(node->Path);
  return {};
}

// An unread folder claims to have children, so that the view offers to open it; once it has been
// read, the real list decides.
bool TDesktopFolderModel::hasChildren(const QModelIndex& parent) const {
  const TNode* node = NodeOf(parent);
  return node ? !node->Fetched || !node->Children.empty() : !FRoots.empty();
}

bool TDesktopFolderModel::canFetchMore(const QModelIndex& parent) const {
  const TNode* node = NodeOf(parent);
  return node && !node->Fetched;
}

void TDesktopFolderModel::fetchMore(const QModelIndex& parent) {
  TNode* node = NodeOf(parent);
  if (!node || node->Fetched) return;
  // Set before the listing, so that a folder found empty or unreadable is not read again.
  node->Fetched = true;
  const std::vector<fs::path> folders = Subfolders(node->Path);
  // Without this the inserted range would run from 0 to -1, which beginInsertRows does not allow.
  if (folders.empty()) return;
  beginInsertRows(parent, 0, static_cast<int>(folders.size()) - 1);
  for (const fs::path& folder : folders) {
    auto child = std::make_unique<TNode>();
    child->Path = folder;
    child->Caption = Text(folder.filename());
    child->Icon = &FFolderIcon;
    child->Parent = node;
    // Taken before the push_back, when the list's size is still the place the child is about to
    // get.
    child->Row = static_cast<int>(node->Children.size());
    node->Children.push_back(std::move(child));
  }
  endInsertRows();
}

}  // namespace editor
