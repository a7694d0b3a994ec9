#include "foundation/lang/translated_windows.h"

namespace foundation {

const std::vector<std::string_view>& TranslatedWindows() {
  static const std::vector<std::string_view> windows = {
      // Foundation: the data module's texts for code, the shared notices and pickers.
      "TDataModule1", "TFrmAlertMarges", "TFrmExceptionDlg", "TFrameExceptionDlg",
      "TFrmSelectCarpeta",
      // Photo sources.
      "TFrameExplorerImas2", "TFrmPicasa", "TWNDGoogleMaps",
      // The editor's windows with translators.
      "TFormAlertLowRes", "TFormAlertPreview", "TFormPreview", "TFramePreview",
      "TFormWordSuggestions", "TWNDPages", "TFormAlertAutoFill", "TFormAlertAutoFill2",
      "TFrmAlertaGrava",
      // The shell.
      "TSplash", "TWNDLogProf", "TFrmNewOpen", "TWNDMail", "TFormSelProds", "TFBrowser",
      "TFrmProdOptions", "TFrmAutoManual", "TFormMsg", "TFrmErrorDistrib", "TFormAlertIntegrity",
      "TFormAlertNoNVC", "TFormAlertNoNVC2", "TFormMsgNewPDFVersion", "TWNDViewManual",
      // The order.
      "TFrmConfirmaCompra", "TFrm_Burn_Ftp", "TFrmAmigo", "TfrmSendAlbum", "TFrmErrorVirtual",
      "Tfrmregconfitions", "TFrmBurn"};
  return windows;
}

}  // namespace foundation
