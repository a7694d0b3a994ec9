#pragma once

#include <string>

#include "album/shapes/photo_frame.h"
#include "foundation/images/image_files.h"

namespace albumtest {

// A photo frame that records what the document does to it; its picture is the loaded file's
// size, so a file that cannot be read fails as the real frame's load does.
class TFakePhotoFrame : public album::IPhotoFrame {
 public:
  TFakePhotoFrame(float width = 100, float height = 100) : Width(width), Height(height) {}

  std::string PhotoFileName() const override { return File; }
  bool PhotoEmpty() const override { return Empty; }
  void SetSourceFileName(const std::string& source) override { Source = source; }
  void LoadPhotoFile(const std::string& workingPath) override {
    File = workingPath;
    int height = 0;
    foundation::GetImageFileSize(workingPath, Picture, height);
    Empty = false;
  }
  int PictureWidth() const override { return Picture; }
  void ShowPlaceholder() override {
    File = "VOIDIMA.PNG";
    Picture = 100;
    Empty = true;
    ++Placeholders;
  }
  void RotateByType(int quarterTurns) override { Rotation = quarterTurns; }
  void SetSourceSize(float width, float height) override {
    SourceWidth = width;
    SourceHeight = height;
  }
  float FrameWidth() const override { return Width; }
  float FrameHeight() const override { return Height; }
  void SetCropOrigin(float initx, float inity) override {
    InitX = initx;
    InitY = inity;
    ++Crops;
  }

  std::string File;
  std::string Source;
  bool Empty = true;
  int Picture = 0;
  int Placeholders = 0;
  int Rotation = -1;
  float SourceWidth = -1, SourceHeight = -1;
  float Width, Height;
  float InitX = -1, InitY = -1;
  int Crops = 0;
};

}  // namespace albumtest
