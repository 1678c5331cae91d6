#include "ticker/MessageComposer.h"

#include <array>
#include <optional>

#include "runtime/DateTime.h"
#include "runtime/Format.h"

namespace pelorin {

namespace {

constexpr CharCode kMacroSign = '@';
constexpr CharCode kAlternativeSign = '/';

// Which part of the text the "/" alternative keeps; set by @9.
enum class SlashMode { Whole, BeforeSlash, AfterSlash };

struct MacroInputs {
  const Text& toDate;
  const Text& toTime;
  const MessageMoment& moment;
  RandomSource& random;
};

Text daysToNewCentury(const MessageMoment& moment) {
  const auto today = readDate(moment.todayText, moment.currentYear);
  if (!today) return Text();
  return formatNumber(daysBetween(*today, Date{2001, 1, 1}), "###\\#");
}

// A window field that is no time or no date gives no count; the texts are the
// message author's, and a wrong one should not end the program.
Text minutesToWindowEnd(const MacroInputs& in) {
  const auto now = readTime(in.moment.nowText);
  const auto end = readTime(in.toTime);
  if (!now || !end) return Text();
  int minutes = minutesBetween(*now, *end);
  if (minutes < 0) minutes += 1440;
  const DateTime span{Date{}, timeFromMinutes(minutes)};
  return formatDateTime(span, minutes < 60 ? "n\\," : "h\\+\\-n\\,");
}

// The day a month and day falls on in `year`: 2/29 in a year without it on
// 2/28, the last day of a window that ends on 2/29 then.
Date dayIn(int year, int month, int day) {
  const Date date{year, month, day};
  return isValidDate(date) || month != 2 || day != 29 ? date : Date{year, 2, 28};
}

Text daysToWindowEnd(const MacroInputs& in, SlashMode& slashMode) {
  const int year = in.moment.currentYear;
  const auto today = readDate(in.moment.todayText, year);
  std::optional<Date> last = readDate(in.toDate, year);
  // 2/29 without a year reads as a date in a leap year only; in another year
  // it is that year's, and falls on 2/28.
  if (!last) {
    if (const auto leap = readDate(in.toDate, 2000)) last = Date{year, leap->month, leap->day};
  }
  if (!today || !last) return Text();
  std::int64_t days = daysBetween(*today, dayIn(last->year, last->month, last->day));
  // A day already past this year counts to its return next year, so a leap
  // year's December counts the days to New Year right.
  if (days < 0) {
    const Date next = dayIn(last->year + 1, last->month, last->day);
    days = isValidDate(next) ? daysBetween(*today, next) : days + 365;
  }
  slashMode = days == 0 ? SlashMode::AfterSlash : SlashMode::BeforeSlash;
  return formatNumber(days, "##0\\#");
}

Text insertionFor(int macro, const MacroInputs& in, SlashMode& slashMode) {
  const MessageMoment& moment = in.moment;
  switch (macro) {
    case 0:
      return formatText(moment.todayText, "yyyy\\*", moment.currentYear);
    case 1:
      return formatText(moment.todayText, "m\\$d\\#", moment.currentYear);
    case 2: {
      // "#" for Sunday up to ")" for Saturday: the strip draws the weekday's kanji there.
      const Text weekday = formatText(moment.todayText, "W", moment.currentYear);
      return Text::character(
          static_cast<CharCode>(34 + readInteger16(weekday.toBytes()).value_or(0)));
    }
    case 3:
      return formatText(moment.nowText, "AM/PM h\\+m\\,", moment.currentYear);
    case 5:
      return Text::repeat(1 + in.random.roll(5), ';');
    case 6:
      return formatNumber(in.random.roll(10), "0");
    case 7:
      return daysToNewCentury(moment);
    case 8:
      return minutesToWindowEnd(in);
    case 9:
      return daysToWindowEnd(in, slashMode);
    default:
      return Text();
  }
}

// One pass from left to right, copying the text between the macros once and
// working out each insertion that does not draw only once a message, so that
// a text of many macros costs what its length does. Insertions hold no "@",
// so carrying on after each one gives what searching again from the start
// would.
Text expandMacros(const Text& t, const MacroInputs& in, const std::function<bool()>& requestSnack,
                  SlashMode& slashMode) {
  std::array<std::optional<Text>, 10> fixed;
  SlashMode daysMode = SlashMode::Whole;
  Text expanded;
  int copied = 0;  // characters of t already dealt with
  for (int i = 0; i + 1 < t.length(); ++i) {
    const CharCode next = t.code(i + 1);
    // An "@" at the end or before anything but a digit is shown as it is.
    if (t.code(i) != kMacroSign || next < '0' || next > '9') continue;
    expanded += t.mid(copied + 1, i - copied);
    copied = i + 2;
    const int macro = next - '0';
    ++i;
    if (macro == 4) {
      // Refused, the snack message is dropped whole: what follows the @4 is
      // not expanded either.
      if (!requestSnack()) return Text();
      continue;
    }
    if (macro == 5 || macro == 6) {
      expanded += insertionFor(macro, in, slashMode);
      continue;
    }
    auto& insertion = fixed[static_cast<std::size_t>(macro)];
    if (!insertion) insertion = insertionFor(macro, in, daysMode);
    // Every @9 of a text counts the same, and sets the same mode.
    if (macro == 9) slashMode = daysMode;
    expanded += *insertion;
  }
  expanded += t.mid(copied + 1);
  return expanded;
}

Text applyAlternative(const Text& t, SlashMode slashMode) {
  const int slash = t.find(kAlternativeSign);
  // Without a "/" there is nothing to choose from, and the whole text shows.
  if (slash == 0) return t;
  switch (slashMode) {
    case SlashMode::BeforeSlash:
      return t.left(slash - 1);
    case SlashMode::AfterSlash:
      return t.mid(slash + 1);
    case SlashMode::Whole:
      break;
  }
  return t;
}

}  // namespace

Text separatorLine() { return Text::blanks(kLineBlanks) + "^__"_t + Text::blanks(kLineBlanks); }

Text composeMessageBody(const MessageTable& table, int index, const MessageMoment& moment,
                        RandomSource& random, const std::function<bool()>& requestSnack) {
  const auto slot = static_cast<std::size_t>(index);
  const MacroInputs in{table.toDate[slot], table.toTime[slot], moment, random};
  SlashMode slashMode = SlashMode::Whole;
  const Text expanded = expandMacros(table.text[slot], in, requestSnack, slashMode);
  return applyAlternative(expanded, slashMode);
}

Text MSset(MessageComposerContext& context) {
  const MessageMoment moment = messageMomentAt(context.clock.now());
  const std::optional<int> chosen =
      selectNextEntry(context.table, context.messageCursor, moment, context.random);
  if (!chosen) return separatorLine();
  const Text body =
      composeMessageBody(context.table, *chosen, moment, context.random, context.requestSnack);
  context.table.lastShown[static_cast<std::size_t>(*chosen)] = moment.currentDateText;
  return Text::blanks(kLineBlanks) + body + Text::blanks(kLineBlanks);
}

}  // namespace pelorin
