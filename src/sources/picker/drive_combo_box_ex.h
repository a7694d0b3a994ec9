#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sources {

// The drive combo's items: the drives (mount points) first, then the named entries appended
// after them, each a caption and a folder. The model of TspSkinDriveComboBoxEx.
class TspSkinDriveComboBoxEx {
 public:
  struct TCustom {
    std::string Path;
    std::string Caption;
  };

  explicit TspSkinDriveComboBoxEx(std::vector<std::filesystem::path> drives = {});

  void SetDrives(std::vector<std::filesystem::path> drives);
  const std::vector<std::filesystem::path>& Drives() const { return FDrives; }
  void AddCustomEntry(const std::string& caption, const std::string& path);
  int GetCustomEntryCount() const { return static_cast<int>(FCustom.size()); }

  int Count() const { return static_cast<int>(FDrives.size() + FCustom.size()); }
  std::string ItemText(int index) const;
  bool IsCustom(int index) const { return index >= static_cast<int>(FDrives.size()); }

  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index);
  // The selected named entry's path, or the selected drive's mount point; empty without one.
  std::string GetSelectedPath() const;
  // Selects the drive holding the path (its longest mount point), named entries aside.
  void SelectDriveOf(const std::filesystem::path& path);

 private:
  std::vector<std::filesystem::path> FDrives;
  std::vector<TCustom> FCustom;
  int FItemIndex = -1;
};

}  // namespace sources
