/*
 * Passes each burn request on unchanged to the window behind the accessor and returns that
 * window's result code as it came.
 */
#include "shell/ui/order/burn_window_adapter.h"

#include "order/ui/frm_burn.h"

namespace shell {

TBurnWindowAdapter::TBurnWindowAdapter(order::TFrmBurn& (*window)()) : FWindow(window) {}

int TBurnWindowAdapter::ShowBurnDialog(const std::filesystem::path& projectFile,
                                       const std::filesystem::path& customerFile, bool batchMode) {
  return FWindow().ShowBurnDialog(projectFile, customerFile, batchMode);
}

}  // namespace shell
