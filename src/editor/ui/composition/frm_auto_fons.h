#pragma once

#include <QFrame>
#include <functional>
#include <string>

class QLabel;

namespace editor {

// A gallery item of the wizard (a cover design or a background): the picture centred in a
// silver frame, red while selected.
class TFrmAutoFons : public QFrame {
 public:
  static constexpr int kWidth = 229;
  static constexpr int kHeight = 145;
  enum class TJpegScale { Full = 1, Half = 2 };

  explicit TFrmAutoFons(QWidget* parent);

  // Marks it, loads the JPEG at the scale and keeps the file name.
  void Show(const std::string& file, bool selected, TJpegScale scale);
  void SetSelected(bool value);
  bool Selected() const { return FSelected; }
  const std::string& FileName() const { return FFileName; }

  std::function<void(TFrmAutoFons&)> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QLabel* FImage;
  std::string FFileName;
  bool FSelected = false;
};

}  // namespace editor
