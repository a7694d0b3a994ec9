#pragma once

#include <QWidget>
#include <array>

#include "shell/selection/product_options.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace foundation {
class TLinkedTranslator;
}

namespace shell {

class TPictureBox;

// The options frame of a product page: the seven option lists (a list of one value shows as a
// label), the price with VAT, dimensions, description, availability and picture, and for the
// professional distributor the extra covers. Its decisions are TProductOptions'.
class TFrmProdOptions : public QWidget {
  Q_OBJECT

 public:
  TFrmProdOptions(TProductOptions& options, QWidget* owner = nullptr);

  // Shows the model's state: lists, labels, sections, price, picture and availability.
  void Reload();
  TProductOptions& Model() const { return FOptions; }

 private:
  struct TSection {
    QWidget* Panel = nullptr;
    QComboBox* List = nullptr;
    QLabel* Label = nullptr;
  };

  TSection MakeSection(const char* panel, const char* list, const char* label,
                       const QString& caption);
  QWidget* MakeDimensions();
  QWidget* MakeExtraCovers();
  QWidget* MakeDetails();
  void Choose(int kind, int index);
  void ChooseExtraCover(int index);
  void FillLists();
  void FillExtraCovers();
  void LayoutPanels();
  void ShowVariant();
  void ShowExtraCover();
  void ShowAvailability();

  TProductOptions& FOptions;
  foundation::TLinkedTranslator* FTexts;
  std::array<TSection, TProductOptions::kKinds> FSections;
  QWidget* FColumn;
  QWidget* FDimensions;
  QLabel* FWidth;
  QLabel* FHeight;
  QWidget* FExtraPanel;
  QComboBox* FExtraList;
  QLabel* FExtraLabel;
  QLineEdit* FPrice;
  QPlainTextEdit* FDescription;
  QLabel* FAvailability;
  QTabWidget* FPictures;
  TPictureBox* FPicture;
  QWidget* FCoverPage;
  TPictureBox* FCoverPicture;
  QPlainTextEdit* FCoverDescription;
};

}  // namespace shell
