#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sources/browser/folder_config.h"

namespace album {
class TDocument;
}  // namespace album

namespace sources {
class TFrameEntradaSingle;
class TThumbnailViewer;
}  // namespace sources

namespace editor {

class IFacadeDialogs;

// What the editor window gives the viewers of its browsers when they are made: the question
// which zone a dropped picture goes to, the captions of the backgrounds and the use badges of
// the photos.
class TResourceViewers {
 public:
  // The zone of the current page a picture goes to as a background, -1 when cancelled.
  using TZoneQuestion = std::function<int(album::TDocument* document, const std::string& file,
                                          bool isBackgroundResource)>;

  // Backgrounds show no use badge; their caption is the item list's output name, or the
  // viewer's running number for a file the list lacks.
  static void SetupBackgroundViewer(sources::TThumbnailViewer& viewer,
                                    const std::vector<sources::TBGDataItem>& items,
                                    const TZoneQuestion& ask);
  // Page templates and covers show no use badge; a drop tells its notices and asks before
  // photos would be lost through the facade's dialogs.
  static void SetupTemplateViewer(sources::TThumbnailViewer& viewer, IFacadeDialogs& dialogs);
  static void SetupPhotoViewer(sources::TThumbnailViewer& viewer, const album::TDocument* document,
                               const TZoneQuestion& ask);
  // The used flag and the count of the album's frames that show each existing photo.
  static void RefreshPhotoUsage(sources::TFrameEntradaSingle& browser,
                                const album::TDocument& document);

 private:
  static void ShowUsage(sources::TThumbnailViewer& viewer, const album::TDocument* document);
};

}  // namespace editor
