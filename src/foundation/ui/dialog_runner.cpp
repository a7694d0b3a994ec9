/*
 * Hands out the installed runner or, without one, a shared Qt runner. SetDialogRunner takes no
 * ownership: an installed runner must outlive its use.
 */
#include "foundation/ui/dialog_runner.h"

#include <utility>

#include "foundation/ui/qt_dialog_runner.h"

namespace foundation {
namespace {

IDialogRunner* gRunner = nullptr;

}  // namespace

IDialogRunner& DialogRunner() {
  static TQtDialogRunner qtRunner;
  return gRunner != nullptr ? *gRunner : qtRunner;
}

IDialogRunner* SetDialogRunner(IDialogRunner* runner) { return std::exchange(gRunner, runner); }

}  // namespace foundation
