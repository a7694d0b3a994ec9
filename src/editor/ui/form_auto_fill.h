#pragma once

#include <QWidget>
#include <vector>

#include "editor/composition/auto_fill_wizard.h"
#include "editor/ui/qt_wizard_dialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace editor {

class TColorPickerButton;
class TFramePreview;

// The automatic composition window: the wizard's five steps on a pager without tabs, each
// with its buttons, the page-count drop-down and the page-flip preview of the result.
class TFormAutoFill : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "Composición automática";

  TFormAutoFill(IAutoFillEditor& editor, IProgressView& progress, QWidget* parent = nullptr);

  // Starts the wizard on the album and shows the window (not modal).
  void Execute(album::TDocument& document, std::vector<TProductVariant> variants,
               TProductVariant chosen);
  TAutoFillWizard& Wizard() { return FWizard; }

 private:
  QWidget* AddStep(const char* name, const std::vector<QPushButton*>& buttons);
  QPushButton* NewButton(const char* name, const char* caption, void (TFormAutoFill::*click)());
  void AddBackgroundControls(QWidget& step);
  void NextClick();
  void BackClick();
  void BNext2Click();
  void LVNumPagesChange(int item);
  void btnokClick();
  void BFiClick() { LeaveBy(TWizardExit::Order); }
  void BManualClick() { LeaveBy(TWizardExit::Edit); }
  void BSaveClick() { LeaveBy(TWizardExit::Save); }
  void btncancelClick() { LeaveBy(TWizardExit::Cancel); }
  void LeaveBy(TWizardExit exit);
  void ShowPreview();
  void ShowStep();
  void FillPageCounts();

  TQtWizardDialogs FDialogs;
  TAutoFillWizard FWizard;
  album::TDocument* FDocument = nullptr;
  QStackedWidget* FPager;
  QLineEdit* FTitle;
  QRadioButton* FPlainColor;
  TColorPickerButton* FBackgroundColor;
  TColorPickerButton* FFrameColor;
  QComboBox* FNumPages;
  QLabel* FPerPage;
  TFramePreview* FPreview;
};

}  // namespace editor
