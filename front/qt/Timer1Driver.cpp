/*
 * Turns elapsed time into tick numbers for the scheduler and keeps one single-shot timer set for
 * the tick it names next. Events of the whole application reach catchUp() through a filter; the
 * timer's own timeout runs catchUp() and then settle(). While the driver is stopped, these and
 * arm() do nothing.
 */
#include "front/qt/Timer1Driver.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <utility>

#include "toolkit/Layout.h"

namespace pelorin {

Timer1Driver::Timer1Driver(const Form1& form, std::function<void()> runTick)
    : scheduler_(form, std::move(runTick)) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] {
    catchUp();
    settle();
  });
}

Timer1Driver::~Timer1Driver() { stop(); }

void Timer1Driver::start() {
  if (started_) return;
  started_ = true;
  scheduler_.restart();
  clock_.start();
  QCoreApplication::instance()->installEventFilter(this);
  arm();
}

void Timer1Driver::stop() {
  if (!started_) return;
  started_ = false;
  timer_.stop();
  // The application object may be destroyed before this driver, and instance() is null then.
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->removeEventFilter(this);
  }
}

std::int64_t Timer1Driver::now() const { return clock_.elapsed() / layout::kTimer1PeriodMs; }

void Timer1Driver::catchUp() {
  if (started_ && scheduler_.catchUp(now())) arm();
}

void Timer1Driver::settle() {
  if (!started_) return;
  scheduler_.settle(now());
  arm();
}

void Timer1Driver::arm() {
  // A tick may have ended the program.
  if (!started_) return;
  const std::int64_t wake = scheduler_.wakeTick();
  // A running timer already set for this tick is left alone; one that has fired is inactive and
  // starts again even for the same tick.
  if (wake == armedFor_ && timer_.isActive()) return;
  armedFor_ = wake;
  // Counted from start(), so a late tick does not push back the next; a tick already past becomes
  // a wait of 0.
  const std::int64_t wait = wake * layout::kTimer1PeriodMs - clock_.elapsed();
  timer_.start(static_cast<int>(std::max<std::int64_t>(wait, 0)));
}

bool Timer1Driver::eventFilter(QObject* watched, QEvent* event) {
  // The driver's own timer catches up and settles in its own handler.
  if (watched == &timer_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Paint:
    case QEvent::Close:
    case QEvent::Timer:
      catchUp();
      break;
    default:
      break;
  }
  return false;
}

}  // namespace pelorin
