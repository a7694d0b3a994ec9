/*
 * Draws a colour button in two parts and works its drop-down palette. A press on the arrow opens
 * the palette through SetDroppedDown; the rest acts as a plain button that fires OnClick on
 * release. The palette reports its end to Closed, which updates the dropped state first and then
 * takes over the colour. The text and spacing setters store their value and pass the whole set on
 * through Relayout.
 */
#include "editor/ui/color_picker_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "editor/ui/color_popup.h"
#include "platform/color.h"
#include "platform/unhandled.h"

namespace editor {
namespace {

void Fire(const std::function<void()>& event, const char* where) {
  if (event) platform::RunGuarded(where, event);
}

}  // namespace

TColorPickerButton::TColorPickerButton(QWidget* owner)
    : QWidget(owner), FPopup(new TColorPopup(this)) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  resize(kDesignedSize);
  FPopup->OnClosed = [this](const TPaletteResult& result) {
    // Default counts as accepted too; Closed tells it apart by the last argument.
    Closed(result.Kind != TPaletteResult::TKind::Cancelled, result.Color,
           result.Kind == TPaletteResult::TKind::Default);
  };
  Relayout();
}

// The popup is a child, deleted by the QWidget base destructor when this class's members are
// already gone. Clearing the callback keeps it from calling into them.
TColorPickerButton::~TColorPickerButton() { FPopup->OnClosed = nullptr; }

void TColorPickerButton::SetSelectionColor(platform::TColor value) {
  // An equal value ends here, so OnChange fires for real changes only.
  if (value == FSelectionColor) return;
  FSelectionColor = value;
  update();
  // A closed popup needs no update, since Open passes it the current colour.
  if (FDroppedDown) FPopup->Resync(value);
  Fire(OnChange, "TColorPickerButton.OnChange");
}

void TColorPickerButton::Relayout() {
  FPopup->Configure(FDefaultText, FCustomText, FShowSystemColors, FPopupSpacing);
}

void TColorPickerButton::SetCustomText(const QString& text) {
  FCustomText = text;
  Relayout();
}

void TColorPickerButton::SetDefaultText(const QString& text) {
  FDefaultText = text;
  Relayout();
}

void TColorPickerButton::SetShowSystemColors(bool value) {
  FShowSystemColors = value;
  Relayout();
}

void TColorPickerButton::SetPopupSpacing(int value) {
  FPopupSpacing = std::max(value, 0);
  Relayout();
}

void TColorPickerButton::SetDropDownWidth(int value) {
  FDropDownWidth = value;
  update();
}

QRect TColorPickerButton::ArrowRect() const {
  // At the designed 45 by 22 with an arrow width of 15, this covers x 30 to 44.
  return QRect(width() - FDropDownWidth, 0, FDropDownWidth, height());
}

// Below the button, one pixel to the left; above it when it would pass the screen's bottom.
QPoint TColorPickerButton::PopupPlace() const {
  const QSize size(FPopup->Palette().Width(), FPopup->Palette().Height());
  const QPoint top = mapToGlobal(QPoint(-1, 0));
  QPoint place = mapToGlobal(QPoint(-1, height()));
  const QScreen* screen = this->screen();
  if (!screen) return place;
  const QRect area = screen->geometry();
  // QRect::bottom() is the last row inside, hence the + 1. Take a screen 1080 high and a button
  // from 1000 to 1022. A popup 70 high would end at 1092, so it moves up to 1010 and stays there,
  // as that is not above the button's top. One 200 high would move to 880, above the top, so it
  // goes fully over the button, to 800.
  if (place.y() + size.height() > area.bottom() + 1) {
    place.setY(area.bottom() + 1 - size.height());
    if (place.y() < top.y()) place.setY(top.y() - size.height());
  }
  place.setX(std::max(0, std::min(place.x(), area.right() + 1 - size.width())));
  return place;
}

void TColorPickerButton::SetDroppedDown(bool value) {
  if (value == FDroppedDown) return;
  bool allowed = true;
  // The handler can veto by clearing its argument, and nothing has changed by then. It is asked
  // for both opening and closing through this method, but not when the popup closes by itself.
  if (OnDropChanging) OnDropChanging(allowed);
  if (!allowed) return;
  // Set before the popup is hidden: hiding it leads back into Closed, which then finds the flag
  // already cleared and does not fire OnDropChanged a second time.
  FDroppedDown = value;
  if (value)
    FPopup->Open(PopupPlace(), FSelectionColor);
  else
    FPopup->hide();
  Fire(OnDropChanged, "TColorPickerButton.OnDropChanged");
  update();
}

void TColorPickerButton::Closed(bool accepted, platform::TColor color, bool isDefault) {
  if (FDroppedDown) {
    FDroppedDown = false;
    Fire(OnDropChanged, "TColorPickerButton.OnDropChanged");
    update();
  }
  if (!accepted) return;
  // Choosing the default leaves SelectionColor as it is; the owner decides in OnDefaultSelect what
  // to do.
  if (isDefault)
    Fire(OnDefaultSelect, "TColorPickerButton.OnDefaultSelect");
  else
    SetSelectionColor(color);
}

void TColorPickerButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (ArrowRect().contains(event->position().toPoint())) {
    // A press on the arrow only opens the palette, and it never sets FPressed, so its release is
    // not taken for a click.
    if (!FDroppedDown) SetDroppedDown(true);
    return;
  }
  FPressed = true;
  update();
}

void TColorPickerButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !FPressed) return;
  FPressed = false;
  update();
  const QPoint p = event->position().toPoint();
  // Dragging off the button or onto the arrow before letting go cancels the click.
  if (rect().contains(p) && !ArrowRect().contains(p)) Fire(OnClick, "TColorPickerButton.OnClick");
}

void TColorPickerButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  painter.setPen(FPressed ? palette().dark().color() : palette().light().color());
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const platform::TColor rgb = platform::ColorToRGB(FSelectionColor);
  // At the designed size the swatch is 45 - 15 - 2 - 4 = 24 wide, which leaves four pixels before
  // the arrow.
  const QRect indicator(2, 2, width() - FDropDownWidth - 2 - 4, height() - 4);
  painter.setPen(palette().dark().color());
  // Red is in the lowest byte: 0x336699 gives red 0x99, green 0x66 and blue 0x33.
  painter.setBrush(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
  painter.drawRect(indicator.adjusted(0, 0, -1, -1));
  const QRect arrow = ArrowRect();
  const int shift = FDroppedDown ? 1 : 0;
  const QPoint c = arrow.center() + QPoint(shift, shift);
  const QPolygon triangle({c + QPoint(-2, -1), c + QPoint(2, -1), c + QPoint(0, 1)});
  const QColor arrowColor = isEnabled() ? Qt::black : palette().dark().color();
  painter.setPen(isEnabled() ? QPen(arrowColor) : Qt::NoPen);
  painter.setBrush(arrowColor);
  painter.drawPolygon(triangle);
}

}  // namespace editor
