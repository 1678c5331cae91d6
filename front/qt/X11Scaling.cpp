/*
 * Lets the X server do the enlarging: unscaled pixels are uploaded into a pixmap on the server,
 * and the RENDER extension composites them into the window at a whole-number zoom. X11Scaler::open
 * gives a scaler only when the platform, the extension and the window's pixel format suit, and
 * null otherwise. put() changes the pixmap alone and does not flush; show() draws from what the
 * pixmap then holds and flushes, so new pixels must be put before they are shown. Both use Qt's
 * own connection, which is borrowed and not closed here.
 */
#include "front/qt/X11Scaling.h"

#include <QWindow>

#if defined(PELORIN_HAVE_XCB_RENDER)
#include <xcb/render.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#endif

namespace pelorin {

#if defined(PELORIN_HAVE_XCB_RENDER)

namespace {

template <typename Reply>
struct FreeReply {
  // XCB allocates replies with malloc, so they must be released with free and not delete.
  void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

// The picture format the server gives the visual, or none.
xcb_render_pictformat_t formatOf(const xcb_render_query_pict_formats_reply_t& formats,
                                 xcb_visualid_t visual) {
  for (auto screens = xcb_render_query_pict_formats_screens_iterator(&formats); screens.rem;
       xcb_render_pictscreen_next(&screens)) {
    for (auto depths = xcb_render_pictscreen_depths_iterator(screens.data); depths.rem;
         xcb_render_pictdepth_next(&depths)) {
      for (auto visuals = xcb_render_pictdepth_visuals_iterator(depths.data); visuals.rem;
           xcb_render_pictvisual_next(&visuals)) {
        if (visuals.data->visual == visual) return visuals.data->format;
      }
    }
  }
  return XCB_NONE;
}

// Whether an RGB32 QImage's bytes are the server's own pixels of that depth.
bool writesRgb32(const xcb_setup_t& setup, std::uint8_t depth) {
  // An RGB32 pixel is one 32-bit word, which a little-endian machine stores blue byte first; a
  // server that wants the most significant byte first would show wrong colours.
  if (setup.image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  for (auto formats = xcb_setup_pixmap_formats_iterator(&setup); formats.rem;
       xcb_format_next(&formats)) {
    // Depth 24 may be stored in 32 bits or packed in 24; packed rows would have another length
    // than the image's.
    if (formats.data->depth == depth) return formats.data->bits_per_pixel == 32;
  }
  return false;
}

// Owns the server's objects for one window: the pixmap, the graphics context for uploads, and a
// RENDER picture each over pixmap and window. The creating requests are not checked, so the
// constructor does not learn of a failure.
class RenderScaler final : public X11Scaler {
 public:
  RenderScaler(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth,
               xcb_render_pictformat_t format, int width, int height)
      : connection_(connection), window_(window), depth_(depth) {
    pixmap_ = xcb_generate_id(connection_);
    xcb_create_pixmap(connection_, depth_, pixmap_, window_, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height));
    gc_ = xcb_generate_id(connection_);
    xcb_create_gc(connection_, gc_, pixmap_, 0, nullptr);
    copy_ = xcb_generate_id(connection_);
    xcb_render_create_picture(connection_, copy_, pixmap_, format, 0, nullptr);
    static constexpr char kNearest[] = "nearest";
    // The length leaves out the closing null, so 7 of the array's 8 bytes are sent. Nearest
    // sampling keeps each scene pixel a sharp square.
    xcb_render_set_picture_filter(connection_, copy_, sizeof kNearest - 1, kNearest, 0, nullptr);
    target_ = xcb_generate_id(connection_);
    xcb_render_create_picture(connection_, target_, window_, format, 0, nullptr);
    // Each request may carry this many bytes; a taller area goes up in bands.
    maxRequestBytes_ = std::size_t{xcb_get_maximum_request_length(connection_)} * 4;
  }

  ~RenderScaler() override {
    // The server drops the window's picture with the window, which may
    // already be gone; an error for it would only be noise.
    xcb_discard_reply(connection_, xcb_render_free_picture_checked(connection_, target_).sequence);
    xcb_render_free_picture(connection_, copy_);
    xcb_free_gc(connection_, gc_);
    xcb_free_pixmap(connection_, pixmap_);
    xcb_flush(connection_);
  }

  RenderScaler(const RenderScaler&) = delete;
  RenderScaler& operator=(const RenderScaler&) = delete;

  bool serves(const QWindow& window) const override {
    // A native window made anew has another id, and the target picture still belongs to the old
    // one.
    return static_cast<xcb_window_t>(window.winId()) == window_;
  }

  // `at` is a place in the unscaled pixmap. The server works out the row length from the width, so
  // the image must have 32-bit pixels and no padding between its rows.
  void put(const QImage& pixels, QPoint at) override {
    const auto rowBytes = static_cast<std::size_t>(pixels.bytesPerLine());
    // Room for the request's own fields, well over its 24 bytes.
    const std::size_t room = maxRequestBytes_ > 64 ? maxRequestBytes_ - 64 : 0;
    // With a limit of 262140 bytes and rows of 1280 bytes, room is 262076 and a band 204 rows, so
    // 480 rows go up as 204, 204 and 72. The minimum of one row keeps the loop advancing.
    const int band = std::max(1, static_cast<int>(room / std::max<std::size_t>(rowBytes, 1)));
    for (int top = 0; top < pixels.height(); top += band) {
      const int rows = std::min(band, pixels.height() - top);
      xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap_, gc_,
                    static_cast<std::uint16_t>(pixels.width()), static_cast<std::uint16_t>(rows),
                    static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y() + top), 0,
                    depth_, static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(rows)),
                    pixels.constScanLine(top));
    }
  }

  void show(const QRegion& region, int zoom, QPoint origin) override {
    // zoom_ starts at 0, so the first call sets the transform, and later calls send it only on a
    // change. The zoom must be at least 1, since it divides below.
    if (zoom != zoom_) {
      zoom_ = zoom;
      // From the window's pixels back to the scene's, in 16.16 fixed point.
      const auto one = static_cast<xcb_render_fixed_t>(1 << 16);
      // Zoom 2 gives 32768, exactly a half; zoom 3 gives 21845, rounded down from a third.
      const auto shrink = static_cast<xcb_render_fixed_t>((1 << 16) / zoom);
      const xcb_render_transform_t transform{shrink, 0, 0, 0, shrink, 0, 0, 0, one};
      xcb_render_set_picture_transform(connection_, copy_, transform);
    }
    for (const QRect& r : region) {
      // The source point counts in enlarged pixels, as the transform applies afterwards: with
      // origin (0, 24) and zoom 2, a rectangle at (10, 44) starts at (10, 20), which is scene
      // pixel (5, 10).
      xcb_render_composite(connection_, XCB_RENDER_PICT_OP_SRC, copy_, XCB_NONE, target_,
                           static_cast<std::int16_t>(r.x() - origin.x()),
                           static_cast<std::int16_t>(r.y() - origin.y()), 0, 0,
                           static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                           static_cast<std::uint16_t>(r.width()),
                           static_cast<std::uint16_t>(r.height()));
    }
    xcb_flush(connection_);
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t window_;
  std::uint8_t depth_;
  xcb_pixmap_t pixmap_ = XCB_NONE;
  xcb_gcontext_t gc_ = XCB_NONE;
  xcb_render_picture_t copy_ = XCB_NONE;
  xcb_render_picture_t target_ = XCB_NONE;
  // The server states its limit in units of 4 bytes, so 65535 units make 262140.
  std::size_t maxRequestBytes_ = 0;
  int zoom_ = 0;
};

}  // namespace

std::unique_ptr<X11Scaler> X11Scaler::open(QWindow& window, int width, int height) {
  // The offscreen platform answers for X11 too, with no connection.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return nullptr;
  // This reply stays in XCB's own cache and must not be freed, hence the plain pointer.
  const xcb_query_extension_reply_t* render = xcb_get_extension_data(connection, &xcb_render_id);
  if (!render || !render->present) return nullptr;
  // Transforms and filters came with RENDER 0.6.
  const ReplyPtr<xcb_render_query_version_reply_t> version(xcb_render_query_version_reply(
      connection, xcb_render_query_version(connection, 0, 11), nullptr));
  if (!version || (version->major_version == 0 && version->minor_version < 6)) return nullptr;

  const auto id = static_cast<xcb_window_t>(window.winId());
  const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, id), nullptr));
  const ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
  const ReplyPtr<xcb_render_query_pict_formats_reply_t> formats(xcb_render_query_pict_formats_reply(
      connection, xcb_render_query_pict_formats(connection), nullptr));
  // A reply is null when its request failed, for instance because the window is gone.
  if (!attributes || !geometry || !formats) return nullptr;
  if (!writesRgb32(*xcb_get_setup(connection), geometry->depth)) return nullptr;
  const xcb_render_pictformat_t format = formatOf(*formats, attributes->visual);
  if (format == XCB_NONE) return nullptr;
  return std::make_unique<RenderScaler>(connection, id, geometry->depth, format, width, height);
}

#else

std::unique_ptr<X11Scaler> X11Scaler::open(QWindow&, int, int) { return nullptr; }

#endif

}  // namespace pelorin
