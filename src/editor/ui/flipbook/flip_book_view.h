#pragma once

#include <QImage>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "editor/flipbook/flip_book_config.h"

class QVariantAnimation;

namespace editor {

// Our page-flip viewer: shows the book of a folder written by ExportFlipBook as spreads of two
// facing pages, the front cover alone on the right at first and the back cover alone on the
// left at the end, and turns the pages with a short animation on a click (right half forward,
// left half back) or the arrow, page and Home/End keys. Spread j shows book pages 2j and 2j + 1
// (1-based, as in "config.xml"). Each turn asks for the pages it shows through OnCommand
// ("onFlip", "a/b" with the two book pages) before they are read from the folder again, so that
// pages rendered on demand appear.
class TFlipBookView : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kFlipCommand = "onFlip";

  explicit TFlipBookView(QWidget* parent = nullptr);

  // Reads "config.xml" of the folder and opens the book at its first page. Raises
  // EFlipBookError for a folder that holds no book.
  void Load(const std::filesystem::path& folder);

  const TFlipBookConfig& Config() const { return FConfig; }
  int SpreadCount() const;
  int Spread() const { return FSpread; }
  // The book pages shown; 0 where a side is empty.
  int LeftPage() const { return PageOnLeft(FSpread); }
  int RightPage() const { return PageOnRight(FSpread); }
  void TurnTo(int spread);
  void TurnForward() { TurnTo(FSpread + 1); }
  void TurnBack() { TurnTo(FSpread - 1); }
  // 0 turns at once.
  void SetTurnDuration(int milliseconds) { FTurnDuration = milliseconds; }
  // Where the book is drawn in the widget: its size scaled to fit, centred.
  QRect BookRect() const;

  std::function<void(const std::string& command, const std::string& arguments)> OnCommand;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int PageOnLeft(int spread) const;
  int PageOnRight(int spread) const;
  const QImage& PageImage(int bookPage);
  void DrawPage(QPainter& painter, int bookPage, const QRect& target);
  void DrawTurningLeaf(QPainter& painter, const QRect& book);

  std::filesystem::path FFolder;
  TFlipBookConfig FConfig;
  int FSpread = 0;
  int FTurnFrom = 0;
  double FTurnProgress = 1;
  int FTurnDuration = 400;
  QVariantAnimation* FAnimation;
  std::map<int, QImage> FImages;
};

}  // namespace editor
