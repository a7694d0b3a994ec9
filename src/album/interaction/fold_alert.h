#pragma once

namespace album {

// The book-fold warning that the editor shows while a text is moved across a spread's fold: a
// modal dialog, so the move goes on when it is closed.
class IFoldAlert {
 public:
  virtual ~IFoldAlert() = default;
  virtual void ShowModal() = 0;
};

}  // namespace album
