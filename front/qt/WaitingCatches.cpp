/*
 * Tells the player of records held back by the log's lock in three ways: a label over the window,
 * lines on standard error and a question at closing. changed() takes each new count, reports it
 * and makes, updates or hides the label, while setZoom() keeps the zoom and origin from which
 * layOut() sizes and places it. mayClose() works without the label: it takes the records
 * themselves, asks through question_ or the dialog, and prints the records once the answer is to
 * close. The label is made at the first count above zero and then reused, so area() and notice()
 * treat a hidden one as none.
 */
#include "front/qt/WaitingCatches.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <iostream>
#include <string>
#include <utility>

#include "front/qt/Fonts.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace pelorin {

namespace {

// A record as a person reads it: UTF-8, without its line end.
std::string shownRecord(const std::string& line) {
  // Works on a copy, one character a pass, so "\r\n" takes two; a line of nothing but line ends
  // comes out empty.
  std::string bytes = line;
  while (!bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n')) bytes.pop_back();
  return Text::fromBytes(bytes).toUtf8();
}

// For standard error, which stays English.
QString catches(std::size_t count) {
  return count == 1 ? QStringLiteral("1 catch") : QStringLiteral("%1 catches").arg(count);
}

QString noticeText(std::size_t count) {
  return count == 1 ? QCoreApplication::translate("WaitingCatches", "1 catch not logged yet")
                    : QCoreApplication::translate("WaitingCatches", "%1 catches not logged yet")
                          .arg(count);
}

// All values go into the text in one arg() call, so a "%2" inside a record or a path stays as it
// is and is not filled in.
bool askInADialog(QWidget& window, std::size_t count, const QString& records,
                  const std::string& log) {
  // Whole sentences for one catch and for several, each translated as it is.
  const QString text =
      count == 1
          ? QCoreApplication::translate(
                "WaitingCatches",
                "1 catch is not in the catch log yet: another program holds the log.\n\n%1\n\n"
                "%2\n\nKeep playing, and it is written as soon as that program lets go. Closed "
                "now, it is lost, and Pelorin puts it on standard error, to be added by hand.")
                .arg(records, QString::fromStdString(log))
          : QCoreApplication::translate(
                "WaitingCatches",
                "%1 catches are not in the catch log yet: another program holds the log.\n\n%2\n\n"
                "%3\n\nKeep playing, and they are written as soon as that program lets go. "
                "Closed now, they are lost, and Pelorin puts them on standard error, to be added "
                "by hand.")
                .arg(QString::number(count), records, QString::fromStdString(log));
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Pelorin"), text, QMessageBox::NoButton,
                  &window);
  QPushButton* close = box.addButton(QCoreApplication::translate("WaitingCatches", "Close anyway"),
                                     QMessageBox::DestructiveRole);
  box.addButton(QCoreApplication::translate("WaitingCatches", "Keep playing"),
                QMessageBox::RejectRole);
  box.exec();
  // Escape or the box's own close button counts as the single button with the reject role, so only
  // a press on "Close anyway" gives true.
  return box.clickedButton() == close;
}

}  // namespace

WaitingCatches::WaitingCatches(QWidget& window, std::filesystem::path log)
    : window_(window), log_(std::move(log)) {}

// `waiting` is the whole number still waiting, not the change since the last call; zero means that
// all are written.
void WaitingCatches::changed(std::size_t waiting) {
  const std::string log = reportedName(log_);
  if (waiting == 0) {
    std::cerr << "pelorin: " << log << ": the catches that waited for its lock are written"
              << std::endl;
    if (notice_) notice_->hide();
    return;
  }
  std::cerr << "pelorin: warning: " << log << ": another program holds its lock, so "
            << catches(waiting).toStdString() << " wait" << (waiting == 1 ? "s" : "")
            << " to be written, as soon as it lets go" << std::endl;
  if (!notice_) {
    notice_ = new QLabel(&window_);
    // A press on it is one on the scene below.
    notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice_->setAutoFillBackground(true);
    QPalette colours = notice_->palette();
    // The scene shows through a little.
    colours.setColor(QPalette::Window, QColor(16, 24, 48, 200));
    colours.setColor(QPalette::WindowText, QColor(255, 240, 160));
    notice_->setPalette(colours);
  }
  notice_->setText(noticeText(waiting));
  // After setText(), since the size is measured from the text, and before show(), so that the
  // label appears in its right place.
  layOut();
  notice_->show();
  notice_->raise();
}

// Kept even while no label shows: changed() lays it out from these values before showing it.
void WaitingCatches::setZoom(int zoom, QPoint origin) {
  zoom_ = zoom;
  origin_ = origin;
  if (notice_ && notice_->isVisible()) layOut();
}

// Needs notice_ to be set. Font and margins come before adjustSize(), which measures with both. At
// zoom 2 and origin (0, 20) the font size is 16, the side margins are 4 pixels and the label
// stands at (4, 24).
void WaitingCatches::layOut() {
  notice_->setFont(japaneseFont(8 * zoom_));
  notice_->setContentsMargins(2 * zoom_, 0, 2 * zoom_, 0);
  notice_->adjustSize();
  notice_->move(origin_ + QPoint(2 * zoom_, 2 * zoom_));
}

QRegion WaitingCatches::area() const {
  return notice_ && notice_->isVisible() ? QRegion(notice_->geometry()) : QRegion();
}

const QLabel* WaitingCatches::notice() const {
  return notice_ && notice_->isVisible() ? notice_.data() : nullptr;
}

bool WaitingCatches::mayClose(const std::vector<Form1::WaitingCatch>& waiting) {
  if (waiting.empty()) return true;
  const std::string log = reportedName(log_);
  QString records;
  for (const Form1::WaitingCatch& one : waiting) {
    if (!records.isEmpty()) records += QLatin1Char('\n');
    records += QString::fromStdString(shownRecord(one.line));
  }
  const bool close = question_ ? question_(waiting.size(), records)
                               : askInADialog(window_, waiting.size(), records, log);
  // Nothing is printed when the player stays, as the records are still waiting then.
  if (!close) return false;
  for (const Form1::WaitingCatch& one : waiting) {
    std::cerr << "pelorin: " << log
              << ": not written, as another program holds its lock (add it by hand): \""
              << shownRecord(one.line) << "\"" << std::endl;
  }
  return true;
}

}  // namespace pelorin
