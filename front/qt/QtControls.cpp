#include "front/qt/QtControls.h"

#include <QLibrary>
#include <QMouseEvent>

#include "front/common/ExecutableFolder.h"
#include "front/qt/SoundModule.h"
#include "front/qt/X11Title.h"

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

std::vector<std::filesystem::path> soundModuleFolders() {
  const std::filesystem::path beside = executableFolder();
  return {beside, beside.parent_path() / "lib" / "games" / "pelorin"};
}

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::QtSoundPlayer(std::vector<std::filesystem::path> moduleFolders)
    : moduleFolders_(std::move(moduleFolders)) {}

// The player goes before its module. The module stays loaded: the sound
// server's client library it brings in cannot be unloaded anyway.
QtSoundPlayer::~QtSoundPlayer() { player_.reset(); }

SoundPlayer* QtSoundPlayer::player() {
  if (looked_) return player_.get();
  looked_ = true;
  if (!moduleFolders_) moduleFolders_ = soundModuleFolders();
  for (const std::filesystem::path& folder : *moduleFolders_) {
    auto module = std::make_unique<QLibrary>(
        QString::fromStdU16String((folder / kSoundModuleName).u16string()));
    const auto make = reinterpret_cast<SoundModuleFactory>(module->resolve(kSoundModuleFactory));
    if (!make) continue;
    player_.reset(make());
    module_ = std::move(module);
    break;
  }
  return player_.get();
}

void QtSoundPlayer::play(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return;
  // Only at the first bite, so a game that never hears one never maps the
  // sound system in.
  if (SoundPlayer* sound = player()) sound->play(file);
}

}  // namespace pelorin
