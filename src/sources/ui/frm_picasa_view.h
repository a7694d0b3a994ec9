#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace foundation {
class TLinkedTranslator;
}

namespace sources {

class TFrmPicasa;
class TThumbnailView;

// The web photo search's window part: the words and "Buscar" beside the results' browser.
class TFrmPicasaView : public QWidget {
  Q_OBJECT

 public:
  TFrmPicasaView(TFrmPicasa& search, QWidget* parent = nullptr);
  ~TFrmPicasaView() override;

  QWidget* Panel1;
  QLineEdit* EPicasaSearch;
  QPushButton* BPicasaSearch;
  TThumbnailView* FrameEntradaSingle1;
  foundation::TLinkedTranslator* siLangLinked1;

 private:
  void BPicasaSearchClick();

  TFrmPicasa& FSearch;
};

}  // namespace sources
