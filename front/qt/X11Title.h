#pragma once

#include <QString>

class QWidget;

namespace pelorin {

// The caption in plain ASCII, for window managers that read only the
// old-style WM_NAME: kana in Hepburn romaji, full-width forms as their ASCII,
// stars and circles as * and o; anything else is left out, and a caption
// with nothing left is "Pelorin". "★★ きたっ！ ★★" becomes "** kita! **".
QString plainTitle(const QString& title);

// Qt writes WM_NAME through Xlib in the program's locale; under C that stores
// the caption's UTF-8 bytes as a Latin-1 STRING, garbage to every window
// manager that reads it. This writes plainTitle(title) there instead, which
// shows the same in every locale; _NET_WM_NAME keeps Qt's UTF-8 caption. Does
// nothing off X11 or before the window exists.
void setPlainX11Title(QWidget& window, const QString& title);

// The caption on the window's title bar, the old-style name included.
void showCaption(QWidget& window, const QString& caption);

}  // namespace pelorin
