#pragma once

#include <string>

namespace sources {

// What the collections frame asks and tells the user; the window's message boxes and progress
// window in the program.
class ICollectionPrompts {
 public:
  virtual ~ICollectionPrompts() = default;
  // Yes or No.
  virtual bool Ask(const std::string& question) = 0;
  virtual void ShowError(const std::string& text) = 0;
  virtual void StartProgress(const std::string& title, int maximum) = 0;
  virtual void SetProgress(int position) = 0;
  virtual void EndProgress() = 0;
};

}  // namespace sources
