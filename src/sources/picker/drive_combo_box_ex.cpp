/*
 * Puts drives and named entries under one index, drives first, so an entry's place in its own list
 * is the index less the number of drives: with two drives, index 2 is the first named entry.
 */
#include "sources/picker/drive_combo_box_ex.h"

#include "foundation/util/mount_table.h"

namespace sources {

TspSkinDriveComboBoxEx::TspSkinDriveComboBoxEx(std::vector<std::filesystem::path> drives)
    : FDrives(std::move(drives)) {}

void TspSkinDriveComboBoxEx::SetDrives(std::vector<std::filesystem::path> drives) {
  FDrives = std::move(drives);
  // The number of drives may have changed, so the old index could now mean another item.
  FItemIndex = -1;
}

void TspSkinDriveComboBoxEx::AddCustomEntry(const std::string& caption, const std::string& path) {
  FCustom.push_back({path, caption});
}

std::string TspSkinDriveComboBoxEx::ItemText(int index) const {
  if (index < 0 || index >= Count()) return {};
  if (IsCustom(index)) return FCustom[index - FDrives.size()].Caption;
  return FDrives[index].string();
}

void TspSkinDriveComboBoxEx::SetItemIndex(int index) {
  // Any index out of range means no selection.
  FItemIndex = index >= 0 && index < Count() ? index : -1;
}

std::string TspSkinDriveComboBoxEx::GetSelectedPath() const {
  if (FItemIndex < 0) return {};
  if (IsCustom(FItemIndex)) return FCustom[FItemIndex - FDrives.size()].Path;
  return FDrives[FItemIndex].string();
}

void TspSkinDriveComboBoxEx::SelectDriveOf(const std::filesystem::path& path) {
  const auto drive = foundation::MountIndexOf(path, FDrives);
  // A path on none of the drives leaves the selection as it was.
  if (drive) FItemIndex = static_cast<int>(*drive);
}

}  // namespace sources
