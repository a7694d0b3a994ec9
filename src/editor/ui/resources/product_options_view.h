#pragma once

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;

namespace album {
class TDocument;
}

namespace editor {

class TProductOptionsPanel;

// The tab "Opciones del producto" on screen: the section panels of the seven option kinds on
// the page "Características" (each its title, its list, or a label when the list holds one
// value), and the price with VAT on the page "Precio € (imp. incl.)". The editor window hosts
// it; its decisions are the panel model's.
class TProductOptionsView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kKinds = 7;

  TProductOptionsView(TProductOptionsPanel& model, QWidget* owner = nullptr);

  // The document binding: lists, panels, caption and price for the chosen variant.
  void Bind(album::TDocument* document, bool savedProject);

 private:
  struct TSection {
    QWidget* Panel = nullptr;
    QLabel* Title = nullptr;
    QComboBox* List = nullptr;
    QLabel* Single = nullptr;
  };

  // The page "Características" lays its panels out again at each change of its width.
  bool eventFilter(QObject* watched, QEvent* event) override;

  void BuildControls();
  void LayoutOptionPanels();
  void Changed(int kind, int index);
  void ShowLists();

  TProductOptionsPanel& FModel;
  std::array<TSection, kKinds> FSections;
  QWidget* FFeatures;
  QWidget* FTapasEx;
  QComboBox* CBTapasex;
  QLabel* EPreu;
};

}  // namespace editor
