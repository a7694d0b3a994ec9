/*
 * Loads a picture file from a folder beside the program's own and sets it as a button's icon.
 */
#include "editor/ui/retouch_pictures.h"

#include <QAbstractButton>
#include <QIcon>

#include "foundation/settings/app_folders.h"
#include "foundation/ui/picture_files.h"

namespace editor {

void SetRetouchPicture(QAbstractButton& button, const char* picture) {
  const QPixmap glyph = foundation::LoadPicture(foundation::TAppFolders::ExecutableDir() / ".." /
                                                "recursos" / "ico" / picture);
  if (glyph.isNull()) return;
  button.setIcon(QIcon(glyph));
  // Each side is limited to 32 on its own and never enlarged: a 48 x 20 picture gives an icon size
  // of 32 x 20.
  button.setIconSize(glyph.size().boundedTo(QSize(32, 32)));
}

}  // namespace editor
