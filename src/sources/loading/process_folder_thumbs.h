#pragma once

#include "sources/loading/load_folder.h"
#include "sources/loading/viewer_list.h"

namespace sources {

class TThumbnailBox;

// The load that creates one hidden, undecoded viewer per accepted file.
class TProcessFolderThumbs : public TLoadFolder {
 public:
  TProcessFolderThumbs(TLoadRequest request, TCallbacks callbacks, TViewerClass viewerClass,
                       const TThumbnailBox* box, TViewerList& viewers);

 protected:
  void ProcessFile(const std::string& file) override;

 private:
  TViewerClass FViewerClass;
  const TThumbnailBox* FBox;
  TViewerList& FViewers;
};

}  // namespace sources
