#pragma once

namespace engine {

// Whether the codecs behind MNG, JNG and JPEG 2000 are available. They are linked in, so this
// is on unless switched off, which runs the program as it behaves without them.
bool ImagingLibraryLoaded();
void SetImagingLibraryLoaded(bool loaded);

// Raises ERasterError "Library for image format not loaded" when switched off.
void CheckImagingLibrary();

}  // namespace engine
