#include "front/qt/QtControls.h"

#include <QMouseEvent>

#include "front/qt/X11Title.h"
#include "runtime/ExecutableFolder.h"

namespace pelorin {

HotSpot::HotSpot(QWidget* parent, std::function<void()> onDoubleClick)
    : QWidget(parent), onDoubleClick_(std::move(onDoubleClick)) {}

void HotSpot::mousePressEvent(QMouseEvent* event) { event->accept(); }

void HotSpot::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void HotSpot::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton) onDoubleClick_();
}

CatchListView::CatchListView(QWidget* parent, std::function<void()> onDoubleClick)
    : QListView(parent), onDoubleClick_(std::move(onDoubleClick)) {}

void CatchListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QListView::mouseDoubleClickEvent(event);
  event->accept();
  if (event->button() == Qt::LeftButton) onDoubleClick_();
}

void QtCaption::setCaption(const Text& caption) {
  const QString title = QString::fromStdString(caption.toUtf8());
  window_.setWindowTitle(title);
  setPlainX11Title(window_, title);
}

int QtListBox::listIndex() const {
  const CatchLogWidgets* widgets = widgets_.existing();
  if (!widgets) return -1;
  const QModelIndexList selected = widgets->list1.selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.front().row();
}

std::vector<std::filesystem::path> soundPlayerFolders() {
  const std::filesystem::path beside = executableFolder();
  return {beside, beside.parent_path() / "lib" / "games" / "pelorin"};
}

}  // namespace pelorin
