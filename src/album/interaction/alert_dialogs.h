#pragma once

namespace album {

// The editor's three warning dialogs that the album model opens: a photo with too few pixels for
// its frame, a frame across the fold of a spread, a frame over the page margins. Each dialog
// itself stays silent when its own don't-show-again box is ticked or alerts are switched off.
class IAlertDialogs {
 public:
  virtual ~IAlertDialogs() = default;
  virtual void ShowLowResolution() = 0;
  virtual void ShowFold() = 0;
  virtual void ShowMargins() = 0;
};

}  // namespace album
