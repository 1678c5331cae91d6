/*
 * Finds where the window's client area lies by asking the X server to translate the window's own
 * (0, 0) into root window coordinates; a build without XCB always answers none.
 */
#include "front/qt/X11Position.h"

#include <QWindow>

#if defined(PELORIN_HAVE_XCB)
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#endif

namespace pelorin {

#if defined(PELORIN_HAVE_XCB)

std::optional<QPoint> x11ClientOrigin(const QWindow& window) {
  // winId() below would create the native window if there were none yet, so a window without a
  // handle is turned away first.
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.handle()) {
    return std::nullopt;
  }
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
      connection,
      xcb_translate_coordinates(connection, static_cast<xcb_window_t>(window.winId()), root, 0, 0),
      nullptr);
  if (!reply) return std::nullopt;
  // In the server's pixels, which are Qt's own on a screen it does not scale.
  const QPoint at(reply->dst_x, reply->dst_y);
  std::free(reply);
  const qreal ratio = window.devicePixelRatio();
  // At a ratio of 2 a reply of (301, 200) becomes (150.5, 100), rounded to (151, 100).
  return ratio == 1.0 ? at : (QPointF(at) / ratio).toPoint();
}

#else

std::optional<QPoint> x11ClientOrigin(const QWindow&) { return std::nullopt; }

#endif

}  // namespace pelorin
