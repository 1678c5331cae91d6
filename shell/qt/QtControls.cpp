/*
 * Ties the program's controls to Qt: mouse events become callbacks, and the caption, list
 * selection and sound go through to Qt objects. It also holds a filter for Qt's log output, which
 * takes effect once silenceSoundSystemReports has installed it.
 */
#include "shell/qt/QtControls.h"

#include <QMouseEvent>
#include <QSoundEffect>
#include <QtGlobal>
#include <array>
#include <cstdio>

namespace pelorin {

HotSpot::HotSpot(QWidget* parent, std::function<void()> onDoubleClick)
    : QWidget(parent), onDoubleClick_(std::move(onDoubleClick)) {}

// An accepted press stops here; an ignored one would go on to the parent widget.
void HotSpot::mousePressEvent(QMouseEvent* event) { event->accept(); }

void HotSpot::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void HotSpot::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton) onDoubleClick_();
}

CatchListView::CatchListView(QWidget* parent, std::function<void()> onDoubleClick)
    : QListView(parent), onDoubleClick_(std::move(onDoubleClick)) {}

void CatchListView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The list's own handling comes first, so it is finished when the callback runs.
  QListView::mouseDoubleClickEvent(event);
  event->accept();
  if (event->button() == Qt::LeftButton) onDoubleClick_();
}

void QtCaption::setCaption(const Text& caption) {
  window_.setWindowTitle(QString::fromStdString(caption.toUtf8()));
}

int QtListBox::listIndex() const {
  const QModelIndexList selected = view_.selectionModel()->selectedIndexes();
  // Rows count from 0, so -1 is free to mean that nothing is selected.
  return selected.isEmpty() ? -1 : selected.front().row();
}

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::play(const std::filesystem::path& file) {
  std::error_code error;
  // A missing file or a folder plays nothing, and the error_code form keeps a failed check from
  // throwing.
  if (!std::filesystem::is_regular_file(file, error)) return;
  // Made at the first bite, so a game that never hears one never opens the
  // sound system.
  if (!effect_) effect_ = std::make_unique<QSoundEffect>();
  const QUrl source = QUrl::fromLocalFile(QString::fromStdU16String(file.u16string()));
  if (effect_->source() != source) effect_->setSource(source);
  effect_->play();
}

namespace {

// Once installed, this receives the whole process's Qt messages. It drops one of whatever severity
// when its text begins with a listed word; the same word further in does not count, and the
// message goes to stderr.
void dropSoundReports(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  static constexpr std::array kSoundReports = {"QSoundEffect", "PulseAudioService",
                                                "No audio device"};
  for (const char* start : kSoundReports) {
    if (message.startsWith(QLatin1String(start))) return;
  }
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

void silenceSoundSystemReports() { qInstallMessageHandler(dropSoundReports); }

}  // namespace pelorin
