#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sources/loading/thumbnail_loader.h"

namespace sources {

// The browser frame's handle on the loading machinery: one family per scroll box, every
// operation on the active one.
class TWinControlEntrada {
 public:
  void SetFamilies(const std::vector<const TThumbnailBox*>& boxes);
  void SetActiveFamily(int index);

  void LoadFolder(const std::string& folder, const TViewerOptions& options,
                  const std::vector<std::string>& extensions, const std::string& signature);
  void LoadFileList(const std::vector<std::string>& files, const TViewerOptions& options,
                    const std::vector<std::string>& extensions, const std::string& signature);
  void CancelLoad();

  void SetViewerClass(TViewerClass viewerClass);
  // Raises std::logic_error before a class is set.
  const TViewerClass& GetViewerClass();
  TViewerList& GetViewers();

  // An empty viewer of the family's class at the next base cell, announced; the caller gives it
  // a file and adds it.
  std::unique_ptr<TThumbnailViewer> NewViewer();
  void AddViewer(std::unique_ptr<TThumbnailViewer> viewer);
  void RemoveViewer(const TThumbnailViewer& viewer);
  void Clear();

  int ColumnCount() const { return FColumnCount; }
  void SetColumnCount(int count);
  // The active family's shown viewers placed again, in list order, at their current size.
  void Relayout();
  void SetSelectable(bool selectable);
  void SetOnViewerAdded(std::function<void(TThumbnailViewer&)> handler);
  platform::TPoint NextCellPosition(const TThumbnailViewer& viewer);
  void ResetLayout();
  // Whether the active family's factory has no load running.
  bool Idle();

  TOperation Operation = TOperation::opNew;
  std::function<void()> OnEndLoad;

 private:
  TThumbnailLoader& Active();
  TThumbnailLoader& PrepareLoad();

  std::vector<std::unique_ptr<TThumbnailLoader>> FFamilies;
  size_t FActive = 0;
  int FColumnCount = 1;
};

}  // namespace sources
