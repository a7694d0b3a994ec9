/*
 * Measures a shown window and its controls and collects what is cut off, too small or covered.
 * WindowFaults runs one checker over the window: first its place on the screen, then its own size,
 * then its children level by level. At each level the overlaps between siblings come first, then
 * each child's place, size and text, before the walk goes down into it. All checks append to one
 * list, so the faults stand in the order of that walk, and Describe turns them into text.
 */
#include "support/ui/window_check.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QWidget>
#include <sstream>

#include "support/ui/window_controls.h"

namespace testsupport {
namespace {

std::string Size(QSize size) {
  return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

// Searches nested layouts too, since a control in a row inside a column belongs to the inner
// layout only. A spacer item has neither widget nor layout and is passed over.
bool LayoutHolds(const QLayout& layout, const QWidget& widget) {
  for (int i = 0; i < layout.count(); ++i) {
    QLayoutItem* item = layout.itemAt(i);
    if (item->widget() == &widget) return true;
    if (item->layout() != nullptr && LayoutHolds(*item->layout(), widget)) return true;
  }
  return false;
}

// A control placed by hand over a parent that lays out its others lies there on purpose.
bool LaidOver(const QWidget& parent, const QWidget& child) {
  // Under a parent without a layout every child is placed by hand, so none counts as laid over and
  // overlaps there are still told.
  return parent.layout() != nullptr && !LayoutHolds(*parent.layout(), child);
}

QString WithoutMnemonics(QString text) {
  // A doubled "&&" stands for a visible ampersand and must be set aside before the single ones go:
  // "Save && &Quit" becomes "Save & Quit". Removing first would lose both.
  text.replace(QLatin1String("&&"), QString(QChar(0x1)));
  text.remove(QLatin1Char('&'));
  text.replace(QChar(0x1), QLatin1Char('&'));
  return text;
}

// The width a button has for its text, and the width the text takes.
std::pair<int, int> ButtonText(const QAbstractButton& button) {
  const QString text = WithoutMnemonics(button.text());
  int needed = button.fontMetrics().horizontalAdvance(text);
  // An icon shares the room with the text: a text of 50 pixels with an icon of 16 needs 70.
  if (!button.icon().isNull()) needed += button.iconSize().width() + 4;
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  // Buttons that are neither check boxes nor radio buttons are measured as push buttons. The other
  // two have contents of their own, which leave out the indicator.
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(&button) != nullptr) contents = QStyle::SE_CheckBoxContents;
  if (qobject_cast<const QRadioButton*>(&button) != nullptr)
    contents = QStyle::SE_RadioButtonContents;
  const int available = button.style()->subElementRect(contents, &option, &button).width();
  return {available, needed};
}

// Holds the window by reference, so the window must outlive the checker. Check moves the list out,
// so a checker serves for one call.
class TWindowChecker {
 public:
  explicit TWindowChecker(const QWidget& window) : FWindow(window) {}

  std::vector<WindowFault> Check() {
    CheckScreen();
    CheckSize(FWindow);
    CheckChildren(FWindow);
    return std::move(FFaults);
  }

 private:
  void Add(const QWidget& control, std::string what) {
    // A control's own geometry counts from its direct parent, so it is mapped to the window: a
    // label at (5, 5) in a box at (10, 40) is told at (15, 45). The window itself is told with its
    // frame, in screen coordinates.
    const QRect geometry = &control == &FWindow
                               ? FWindow.frameGeometry()
                               : QRect(control.mapTo(&FWindow, QPoint(0, 0)), control.size());
    FFaults.push_back({FWindow.objectName(), Name(control), geometry, std::move(what)});
  }

  QString Name(const QWidget& control) const { return ControlName(FWindow, control); }

  void CheckScreen() {
    const QScreen* screen = FWindow.screen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = FWindow.frameGeometry();
    // A frame larger than the area can't lie inside it either, so the size is asked first and only
    // one fault is told.
    if (frame.width() > area.width() || frame.height() > area.height())
      Add(FWindow, "larger than the screen's " + Size(area.size()));
    else if (!area.contains(frame))
      Add(FWindow, "not inside the screen's " + Size(area.size()));
  }

  void CheckSize(const QWidget& control) {
    // The early return keeps an empty control from also being told as smaller than its hint.
    if (control.width() <= 0 || control.height() <= 0) {
      Add(control, "of no width or height");
      return;
    }
    // A scroll area shows any part of what it holds, a tab bar's tabs are measured by
    // themselves: Qt's minimum hints for them are not the user's.
    if (qobject_cast<const QAbstractScrollArea*>(&control) != nullptr ||
        qobject_cast<const QTabBar*>(&control) != nullptr)
      return;
    const QSize hint = control.minimumSizeHint();
    // Widgets without a minimum hint return an invalid size and pass. One side that is too short
    // is enough for a fault.
    if (hint.isValid() && (control.width() < hint.width() || control.height() < hint.height()))
      Add(control, "smaller than its minimum size hint " + Size(hint));
  }

  void CheckText(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) return CheckLabel(*label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
      // A button with only an icon has no text that could be cut.
      if (button->text().isEmpty()) return;
      const auto [available, needed] = ButtonText(*button);
      if (needed > available)
        Add(control, "its text needs " + std::to_string(needed) + " px, it has " +
                         std::to_string(available));
      return;
    }
    if (const auto* bar = qobject_cast<const QTabBar*>(&control)) {
      const int needed = bar->sizeHint().width();
      // Only bars of the RoundedNorth shape are measured; bars of other shapes pass.
      if (bar->shape() == QTabBar::RoundedNorth && needed > bar->width())
        Add(control, "its tabs need " + std::to_string(needed) + " px, it has " +
                         std::to_string(bar->width()) + ": tab texts cut or tabs out of sight");
      return;
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(&control)) {
      // The title is held against the box's whole width, frame included, so only a title wider
      // than the box itself is told.
      const int needed = box->fontMetrics().horizontalAdvance(WithoutMnemonics(box->title()));
      if (needed > box->width()) Add(control, "its title needs " + std::to_string(needed) + " px");
    }
  }

  void CheckLabel(const QLabel& label) {
    // A label that shows a pixmap, or nothing, has no text to measure.
    if (label.text().isEmpty() || !label.pixmap().isNull()) return;
    if (label.wordWrap()) {
      // Wrapped text adapts to the width, so what can run short is the height at the present
      // width.
      const int needed = label.heightForWidth(label.width());
      if (needed > label.height())
        Add(label, "its wrapped text needs " + std::to_string(needed) + " px of height, it has " +
                       std::to_string(label.height()));
      return;
    }
    const int needed = label.sizeHint().width();
    if (needed > label.width())
      Add(label, "its text needs " + std::to_string(needed) + " px, it has " +
                     std::to_string(label.width()));
  }

  // Takes each pair of siblings once. Their geometries share the parent's coordinates and can be
  // intersected directly. An overlap of one pixel is let pass: with a 100 wide at x 0, b at x 99
  // passes and at x 98 is told, if they also share more than one pixel of height.
  void CheckOverlaps(const QWidget& parent, const std::vector<QWidget*>& children) {
    for (size_t i = 0; i < children.size(); ++i)
      for (size_t j = i + 1; j < children.size(); ++j) {
        const QWidget& a = *children[i];
        const QWidget& b = *children[j];
        if (QtPart(a) || QtPart(b) || LaidOver(parent, a) || LaidOver(parent, b)) continue;
        const QRect common = a.geometry() & b.geometry();
        if (common.width() > 1 && common.height() > 1)
          Add(b, "lies over " + Name(a).toStdString() + " by " + Size(common.size()));
      }
  }

  // What reaches past its parent is cut off there; a scroll area's contents may, it scrolls.
  void CheckInside(const QWidget& parent, const QWidget& child) {
    if (parent.objectName() == QLatin1String("qt_scrollarea_viewport")) return;
    // One hidden pixel is tolerated: a child 100 wide in a parent 150 wide passes at x 51, where
    // 99 show, and is told at x 52. A child wholly outside is told with 0 x 0 showing.
    const QRect inside = child.geometry() & parent.rect();
    if (child.width() - inside.width() > 1 || child.height() - inside.height() > 1)
      Add(child, "reaches outside its parent's " + Size(parent.size()) + ": " +
                     Size(inside.size()) + " of it shows");
  }

  void CheckChildren(const QWidget& parent) {
    const std::vector<QWidget*> children = ShownChildren(parent);
    CheckOverlaps(parent, children);
    for (const QWidget* child : children) {
      if (!QtPart(*child)) {
        CheckInside(parent, *child);
        CheckSize(*child);
        CheckText(*child);
      }
      // Asked apart from QtPart: a scroll area's viewport isn't checked itself but its contents
      // are, while a combo box is checked but not entered.
      if (HoldsControls(*child)) CheckChildren(*child);
    }
  }

  const QWidget& FWindow;
  std::vector<WindowFault> FFaults;
};

}  // namespace

std::vector<WindowFault> WindowFaults(const QWidget& window) {
  return TWindowChecker(window).Check();
}

// Each fault ends with a line break, and an empty list gives an empty string.
std::string Describe(const std::vector<WindowFault>& faults) {
  std::ostringstream text;
  for (const WindowFault& fault : faults) {
    const QRect& g = fault.Geometry;
    text << fault.Window.toStdString() << ": " << fault.Control.toStdString() << " at (" << g.x()
         << ", " << g.y() << ") " << g.width() << " x " << g.height() << ": " << fault.What << "\n";
  }
  return text.str();
}

}  // namespace testsupport
