#pragma once

class QWidget;

namespace editor {

// The property frame's panels that its commands drive, each control named as the commands find
// it. Their values and handlers are the commands' (TFrameCommands).

// The image adjustments' colour mode, enhancement and red eye; "PEditForma" with the vector
// shape's colours; "PEditCalendar" with week numbers and the days' customisation.
QWidget* PictureControls(QWidget* owner);
QWidget* FormaControls(QWidget* owner);
QWidget* CalendarControls(QWidget* owner);

// The colour LED, its button and the copies to the page and to every page, for "Bordes"
// ("ColorMarc") or "Sombra" ("ColorShadow").
QWidget* BorderCopyControls(QWidget* owner);
QWidget* ShadowCopyControls(QWidget* owner);

// "Fondos": the range and parity of the pages that take the edited background.
QWidget* BackgroundRangeControls(QWidget* owner);

}  // namespace editor
