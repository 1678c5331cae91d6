/*
 * Reads the local date and time from Qt in one call, so that midnight cannot fall between them.
 */
#include <QDateTime>

#include "runtime/Clock.h"

namespace pelorin {

DateTime SystemClock::now() const {
  const QDateTime local = QDateTime::currentDateTime();
  const QDate date = local.date();
  const QTime time = local.time();
  return DateTime{Date{date.year(), date.month(), date.day()},
                  TimeOfDay{time.hour(), time.minute(), time.second()}};
}

}  // namespace pelorin
