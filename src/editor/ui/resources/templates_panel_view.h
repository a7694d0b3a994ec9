#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace album {
class TDocument;
}

namespace editor {

class TTemplatesPanel;

// The tab "Plantillas" on screen: the two categories with the panels that host their browsers,
// the type and picture-count lists and "Añadir". The editor window hosts it and gives it the
// document; its decisions are the panel model's.
class TTemplatesPanelView : public QWidget {
  Q_OBJECT

 public:
  TTemplatesPanelView(TTemplatesPanel& model, QWidget* owner = nullptr);

  // The panels the browsers' views go into.
  QWidget& contPlant() const { return *FPredefinedHost; }
  QWidget& contmyplant() const { return *FMineHost; }

  // An album opened: "Añadir" and "Mis plantillas" follow its cover, the lists its template.
  void SetDocument(album::TDocument* document);
  // The current page changed.
  void PagesChanged();
  // "Predefinidas" comes to the front.
  void ShowPredefined();

 private:
  void BuildControls();
  void ShowLists();
  void ShowCategory();
  void FilterChanged();
  void AddPage();

  TTemplatesPanel& FModel;
  album::TDocument* FDocument = nullptr;
  QRadioButton* CBCategPlantPredef;
  QRadioButton* CBCategPlantMyplant;
  QStackedWidget* FCategories;
  QWidget* FPredefinedHost;
  QWidget* FMineHost;
  QComboBox* cmbFilterTipo;
  QComboBox* cmbNumPages;
  QPushButton* BAddPlant;
};

}  // namespace editor
