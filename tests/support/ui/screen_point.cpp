/*
 * Asks the X server where the top-level window's corner lies on the root window and adds the
 * widget's offset inside that window. Without the X11 platform, or without a reply from the
 * server, Qt's own mapping is the answer.
 */
#include "support/ui/screen_point.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace testsupport {

QPoint ShownAt(const QWidget& widget, QPoint local) {
  const QWidget& window = *widget.window();
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return widget.mapToGlobal(local);
  xcb_connection_t* connection = x11->connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  // xcb hands out replies in malloc'd memory that the caller must free.
  const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
      xcb_translate_coordinates_reply(
          connection,
          xcb_translate_coordinates(connection, static_cast<xcb_window_t>(window.winId()), root, 0,
                                    0),
          nullptr),
      &std::free);
  if (origin == nullptr) return widget.mapToGlobal(local);
  return QPoint(origin->dst_x, origin->dst_y) + widget.mapTo(&window, local);
}

}  // namespace testsupport
