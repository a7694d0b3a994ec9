/*
 * Shows the dispatch's confirmation window, handing over both warnings and the preview callback,
 * and reduces its answer to two: kCancel becomes kBackToEditing, any other result kAccept.
 */
#include "shell/ui/order/qt_purchase_confirmation.h"

#include "order/ui/send/frm_confirma_compra.h"

namespace shell {

int TQtPurchaseConfirmation::ShowConfirmation(const std::string& warning1,
                                              const std::string& warning2, bool showPreview,
                                              std::function<void()> preview) {
  return order::GetFrmConfirmaCompra().ShowConfirmation(warning1, warning2, showPreview,
                                                        std::move(preview)) ==
                 order::TFrmConfirmaCompra::kCancel
             ? kBackToEditing
             : kAccept;
}

}  // namespace shell
