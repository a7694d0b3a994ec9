#pragma once

namespace album {

// Where the album's bar code goes on its last page, in millimetres.
struct TBarcodeRecord {
  bool Visible = false;
  float Left = 0;
  float Top = 0;
  float Width = 0;
  float Height = 0;
};

}  // namespace album
