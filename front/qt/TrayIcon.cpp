#include "front/qt/TrayIcon.h"

#include <QMenu>
#include <QPixmap>
#include <utility>

#include "front/qt/IconImage.h"

namespace pelorin {

namespace {

QIcon markedIcon(IconMark mark) {
  QIcon icon;
  // Each size is a drawing of its own; the host's own size picks one, and
  // none is scaled from another.
  for (const int size : {16, 22, 24, 32})
    icon.addPixmap(QPixmap::fromImage(trayIconImage(mark, size)));
  return icon;
}

std::size_t slot(IconMark mark) { return static_cast<std::size_t>(mark); }

}  // namespace

TrayIcon::TrayIcon(QMenu& menu, std::function<void()> toggle) : toggle_(std::move(toggle)) {
  for (const IconMark mark : {IconMark::None, IconMark::Bite, IconMark::Away}) {
    icons_.at(slot(mark)) = markedIcon(mark);
  }
  icon_.setIcon(icons_.at(slot(IconMark::None)));
  icon_.setToolTip(QStringLiteral("Pelorin"));
  icon_.setContextMenu(&menu);
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    // A double click comes as a click first; the middle button is no click.
    if (why == QSystemTrayIcon::Trigger) toggle_();
  });
}

TrayIcon::~TrayIcon() { icon_.hide(); }

bool TrayIcon::available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TrayIcon::show() { icon_.show(); }

void TrayIcon::hide() { icon_.hide(); }

void TrayIcon::setMark(IconMark mark, const QString& caption) {
  icon_.setToolTip(caption);
  if (mark == mark_) return;
  mark_ = mark;
  icon_.setIcon(icons_.at(slot(mark)));
}

}  // namespace pelorin
