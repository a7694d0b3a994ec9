/*
 * Passes each of the album's warnings to a shared window, fetched only when the warning is raised,
 * so this class holds no state.
 */
#include "editor/ui/window/qt_alert_dialogs.h"

#include "editor/ui/window/form_alert_low_res.h"
#include "foundation/ui/form_alert_plec.h"
#include "foundation/ui/frm_alert_marges.h"

namespace editor {

void TQtAlertDialogs::ShowLowResolution() { TFormAlertLowRes::GetInstance().ShowModal(); }

void TQtAlertDialogs::ShowFold() { foundation::TFormAlertPlec::GetInstance().ShowModal(); }

void TQtAlertDialogs::ShowMargins() { foundation::TFrmAlertMarges::GetInstance().ShowAlert(); }

}  // namespace editor
