#pragma once

#include <string>

namespace album {

// What the album's image registry and photo loading need of a photo frame: its working file,
// its picture, its source size and its crop. The photo frame implements it; the registry holds
// frames by this interface and never owns them.
class IPhotoFrame {
 public:
  virtual ~IPhotoFrame() = default;

  // The working file the frame shows (a path into the image folder); empty for none.
  virtual std::string PhotoFileName() const = 0;
  virtual bool PhotoEmpty() const = 0;
  // The file the photo came from, recorded before the working file is loaded.
  virtual void SetSourceFileName(const std::string& source) = 0;
  // Loads the working file into the frame's picture; raises when it cannot be read.
  virtual void LoadPhotoFile(const std::string& workingPath) = 0;
  virtual int PictureWidth() const = 0;
  // Drops the picture, shows the placeholder of empty frames and marks the frame empty.
  virtual void ShowPlaceholder() = 0;
  // 0 none, 1 a quarter turn clockwise, 2 a half turn, 3 a quarter turn counter-clockwise.
  virtual void RotateByType(int quarterTurns) = 0;
  virtual void SetSourceSize(float width, float height) = 0;
  // The frame's box in document units.
  virtual float FrameWidth() const = 0;
  virtual float FrameHeight() const = 0;
  // The crop's origin as fractions of the source's width and height.
  virtual void SetCropOrigin(float initx, float inity) = 0;
};

}  // namespace album
