#pragma once

namespace album {
class TTextShape;
}

namespace persist {

// A text line's font size is not stored: it follows from the box it was saved with. A bent or
// wavy text's box is not in proportion to its font, so the font is searched for whose laid-out
// box has the stored height, and the box then takes the stored size exactly; reading a saved
// text line thus gives back the box it was saved with, save after save. A text line without
// AutoSize (free corners) has its box from its corners and is left alone.
void RestoreTextLineBox(album::TTextShape& line, float width, float height);

}  // namespace persist
