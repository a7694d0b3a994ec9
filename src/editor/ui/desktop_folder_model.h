#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <filesystem>
#include <memory>
#include <vector>

namespace editor {

// The folders of the composition wizards' photo trees as the user's machine shows them: the
// desktop first, then each drive (mount point), every folder below them listed by name when it
// is first opened. Hidden folders are left out.
//
//   TDesktopFolderModel folders(desktop, drives);
//   tree.setModel(&folders);
//   tree.setCurrentIndex(folders.IndexOf(photos));
class TDesktopFolderModel : public QAbstractItemModel {
 public:
  static constexpr const char* kDesktop = "Escritorio";

  // A desktop folder that does not exist is left out.
  TDesktopFolderModel(const std::filesystem::path& desktop,
                      const std::vector<std::filesystem::path>& drives, QObject* parent = nullptr);
  ~TDesktopFolderModel() override;

  // The row of the folder under the root that holds it most closely (the desktop before the
  // drive it is on), its branch opened; invalid for a folder of no root.
  QModelIndex IndexOf(const std::filesystem::path& folder);
  std::filesystem::path PathOf(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  struct TNode;
  TNode* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOfNode(const TNode& node) const;
  static std::vector<std::filesystem::path> Subfolders(const std::filesystem::path& folder);

  std::vector<std::unique_ptr<TNode>> FRoots;
  QIcon FFolderIcon, FDriveIcon, FDesktopIcon;
};

}  // namespace editor
