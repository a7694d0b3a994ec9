#pragma once

#include <QWidget>
#include <string>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace foundation {
class TLinkedTranslator;
}

namespace sources {

class TFrameExplorerImas2;
class TThumbnailView;

// The image explorer's window part: the panel of controls beside or above the thumbnail
// browser. The explorer model decides; this widget shows it, forwards the clicks and gives the
// model its texts in the user's language (it runs the model's InitFrame).
class TFrameExplorerImas2View : public QWidget {
  Q_OBJECT

 public:
  TFrameExplorerImas2View(TFrameExplorerImas2& explorer, QWidget* parent = nullptr);
  ~TFrameExplorerImas2View() override;

  // The explorer's stored settings, shown in the controls; a failure is told in a message box.
  void LoadSettings();

  QWidget* P;
  QLabel* LOrdenar;
  QComboBox* cmbSortKind;
  QCheckBox* CBShowNames;
  QPushButton* BZoomMes;
  QPushButton* BZoomMenys;
  QPushButton* BSeldir2;
  QLineEdit* LPath;
  TThumbnailView* FrameEntradaSingle1;
  foundation::TLinkedTranslator* siLangLinked1;

 private:
  void ApplyLayout();
  void ShowPath();
  std::string Text(const char* key) const;
  template <typename F>
  void Guarded(const char* where, F&& f);

  TFrameExplorerImas2& FExplorer;
  QBoxLayout* FLayout;
  QTimer* FNotifyTimer;
};

}  // namespace sources
