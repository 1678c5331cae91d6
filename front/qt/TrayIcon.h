#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <array>
#include <functional>

#include "front/pictures/PictureAssets.h"

class QMenu;

namespace pelorin {

// The hat in the desktop's tray, where it has one: a click shows or hides
// the window, its menu is the window's, and its icon shows a bite and her
// absence, so that a hidden Pelorin still tells. Its tooltip is the caption.
class TrayIcon final : public QObject {
 public:
  // `toggle` shows a hidden window and hides a shown one.
  TrayIcon(QMenu& menu, std::function<void()> toggle);
  ~TrayIcon() override;

  // Whether the desktop has a tray now.
  static bool available();

  void show();
  void hide();
  void setMark(IconMark mark, const QString& caption);
  IconMark mark() const { return mark_; }
  QSystemTrayIcon& icon() { return icon_; }

 private:
  QSystemTrayIcon icon_;
  std::function<void()> toggle_;
  std::array<QIcon, 3> icons_;
  IconMark mark_ = IconMark::None;
};

}  // namespace pelorin
