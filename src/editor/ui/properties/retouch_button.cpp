/*
 * Builds a button with a caption and an icon, the picture being looked up relative to the
 * executable's own folder.
 */
#include "editor/ui/properties/retouch_button.h"

#include <QIcon>

#include "foundation/settings/app_folders.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/picture_files.h"

namespace editor {

foundation::TJvXPButton* RetouchButton(QWidget* owner, const char* name, const QString& text,
                                       const char* picture, QRect place) {
  auto* button = foundation::NamedControl(new foundation::TJvXPButton(owner), name, place);
  button->setText(text);
  const QPixmap glyph = foundation::LoadPicture(foundation::TAppFolders::ExecutableDir() / ".." /
                                                "recursos" / "ico" / picture);
  if (!glyph.isNull()) {
    button->setIcon(QIcon(glyph));
    // boundedTo takes the smaller value for each side, so a 48x20 picture is shown within 32x20
    // and a 16x16 one is not enlarged.
    button->setIconSize(glyph.size().boundedTo(QSize(32, 32)));
  }
  return button;
}

}  // namespace editor
