#pragma once

namespace editor {

// What the composition wizard asks of the editor window it runs over: the page list to bind
// again and the four ways out of the wizard.
class IAutoFillEditor {
 public:
  virtual ~IAutoFillEditor() = default;
  // The editor's page list shows the album the wizard built.
  virtual void RebindPageList() = 0;
  virtual void EditComposition() = 0;
  virtual void SaveComposition() = 0;
  virtual void OrderComposition() = 0;
  // After a cancelled composition: the album is closed and the product selection shown.
  virtual void CloseAlbumAndSelectProduct() = 0;
};

}  // namespace editor
