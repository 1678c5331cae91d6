/*
 * Runs a text script against the real form with headless controls, a clock and a random source
 * that the script steers. run() takes the lines one by one, runLine() splits each into words and
 * turns exceptions into a status, and execute() carries out the command. The first line that fails
 * ends the run. Form_Load waits for the first command that needs a running form, so seed has to
 * come earlier. Results and the program's own error reports go to one stream, faults in the script
 * to the other.
 */
#include "front/sim/ScenarioRunner.h"

#include <stb_image_write.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "runtime/Clock.h"
#include "runtime/RuntimeError.h"
#include "runtime/TextFiles.h"
#include "toolkit/Frame.h"

namespace pelorin {

namespace {

// Splits at any whitespace and knows no quotes, so a file name in a script cannot contain a blank.
std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Takes the word only if all of it is the number: "12x", "+5" and a value too large for the type
// give nothing. For an unsigned type "-1" gives nothing either.
template <typename Number>
std::optional<Number> parseWhole(const std::string& word) {
  Number value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// A decimal number as from_chars reads one: digits, a point, an exponent, no
// sign of plus, no hexadecimal, no words such as "inf". Read by strtod, which
// the browser build's libc++ has where it lacks from_chars for doubles; the
// runner sets no locale, so the point is a point.
std::optional<double> parseDraw(const std::string& word) {
  if (word.empty() || word.front() == '+' ||
      word.find_first_not_of("0123456789.eE+-") != std::string::npos)
    return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  // strtod stops at the first character it cannot use. For "0.5.1" that is the second point, so
  // the word is refused.
  if (end != word.c_str() + word.size()) return std::nullopt;
  // The upper end is open: 0 is a draw, 1 is not.
  if (!(value >= 0.0 && value < 1.0)) return std::nullopt;
  return value;
}

std::optional<DateTime> parseClock(const std::string& day, const std::string& time) {
  DateTime reading;
  char dash1 = 0, dash2 = 0, colon1 = 0, colon2 = 0;
  std::istringstream dayIn(day), timeIn(time);
  // Reading the last number runs into the end of the word and sets eof. In "2024-01-05x" the x
  // stops it short, and the day is refused.
  if (!(dayIn >> reading.date.year >> dash1 >> reading.date.month >> dash2 >> reading.date.day) ||
      dash1 != '-' || dash2 != '-' || !dayIn.eof())
    return std::nullopt;
  if (!(timeIn >> reading.time.hour >> colon1 >> reading.time.minute >> colon2 >>
        reading.time.second) ||
      colon1 != ':' || colon2 != ':' || !timeIn.eof())
    return std::nullopt;
  if (!isValidDate(reading.date) || reading.time.hour < 0 || reading.time.hour > 23 ||
      reading.time.minute < 0 || reading.time.minute > 59 || reading.time.second < 0 ||
      reading.time.second > 59)
    return std::nullopt;
  return reading;
}

// Default stream format: six significant digits and no trailing zeros, so 12.0 prints as 12 and
// 3.5 as 3.5.
std::string coordinate(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Forward slashes and UTF-8 on every system, so the output of a script does not depend on where it
// runs. The bytes are copied because u8string holds char8_t.
std::string pathText(const std::filesystem::path& path) {
  const std::u8string name = path.generic_u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace

// The clock starts at the present time, so a script that must give the same output each day sets
// it first. The form is built over controls_, clock_ and random_, which therefore have to be
// declared before it.
ScenarioRunner::ScenarioRunner(const std::filesystem::path& folder, const PictureSet& pictures,
                               std::ostream& out, std::ostream& errors)
    : clock_(SystemClock().now()),
      form_(controls_.toolkit(), Runtime{clock_, random_, ProgramFolder{folder}}, pictures),
      out_(out),
      errors_(errors) {
  // The line is written at the moment of the play, so it stands in order among the other output.
  // The callback keeps this, so the runner must stay where it is.
  controls_.sound.onPlay([this](const std::filesystem::path& file) {
    out_ << "sound " << pathText(file) << std::endl;
  });
}

// Blank lines and comments count too, so the number in a report is the line's place in the script.
// The waiting catches are dealt with even after a script error.
int ScenarioRunner::run(std::istream& script) {
  std::string line;
  for (int lineNumber = 1; std::getline(script, line); ++lineNumber) {
    if (!runLine(line, lineNumber)) break;
  }
  tellUnwrittenCatches();
  return status_;
}

// A catch that still waits for the log's lock at the end, after a last try,
// is told on standard error with its record, as the window tells it.
void ScenarioRunner::tellUnwrittenCatches() {
  // After an error report from the program the form is not used again.
  if (status_ == kErrorReport || form_.waitingCatches().empty()) return;
  try {
    form_.writeWaitingCatches(kLockWait);
  } catch (const std::exception& error) {
    out_ << "error " << error.what() << std::endl;
    status_ = kErrorReport;
    return;
  }
  for (const Form1::WaitingCatch& waiting : form_.waitingCatches()) {
    // The record carries its line ending; without the trim the closing quote would land on a line
    // of its own.
    std::string record = waiting.line;
    while (!record.empty() && (record.back() == '\r' || record.back() == '\n')) record.pop_back();
    errors_ << "pelorin-sim: " << reportedName(form_.folder().catchLog())
            << ": not written, as another program holds its lock: \""
            << Text::fromBytes(record).toUtf8() << "\"" << std::endl;
  }
}

bool ScenarioRunner::runLine(const std::string& line, int lineNumber) {
  std::string text = line;
  if (!text.empty() && text.back() == '\r') text.pop_back();
  // A "#" makes a comment only at the start of the first word; further on it is an ordinary
  // argument.
  const auto words = splitWords(text);
  if (words.empty() || words.front().front() == '#') return true;
  try {
    execute(words);
    return true;
  } catch (const ScriptError& error) {
    errors_ << "script:" << lineNumber << ": " << error.what << std::endl;
    status_ = kScriptError;
  } catch (const std::exception& error) {
    // The program's own reports, and anything unforeseen, end the run the
    // same way: with the report, never with a crash.
    out_ << "error " << error.what() << std::endl;
    status_ = kErrorReport;
  }
  return false;
}

// Each command checks its words before it calls ensureStarted(), so a malformed line does not load
// the form. The commands print, shot and frame never start it and show it as it is.
void ScenarioRunner::execute(const std::vector<std::string>& words) {
  const std::string& command = words.front();
  // The limits count the words after the command, so tick with 0 to 1 may stand alone or take a
  // number.
  const auto argumentCount = [&](size_t least, size_t most) {
    if (words.size() - 1 < least || words.size() - 1 > most)
      throw ScriptError{"wrong number of words for '" + command + "'"};
  };
  const auto whole = [&](size_t index) {
    const auto value = parseWhole<std::int64_t>(words[index]);
    if (!value) throw ScriptError{"'" + words[index] + "' is not a whole number"};
    return *value;
  };
  // A missing count means 1. A count of 0 is allowed and does no more than start the form.
  const auto count = [&](size_t index) {
    const std::int64_t value = words.size() > index ? whole(index) : 1;
    if (value < 0) throw ScriptError{"a count cannot be negative"};
    return value;
  };

  if (command == "clock") {
    argumentCount(2, 2);
    const auto reading = parseClock(words[1], words[2]);
    if (!reading) throw ScriptError{"expected clock YYYY-MM-DD HH:MM:SS"};
    clock_.set(*reading);
  } else if (command == "seed") {
    argumentCount(1, 1);
    if (started_) throw ScriptError{"seed must come before the start"};
    const auto seed = parseWhole<std::uint64_t>(words[1]);
    if (!seed) throw ScriptError{"'" + words[1] + "' is not a whole number"};
    random_.fixSeed(*seed);
  } else if (command == "draws") {
    argumentCount(1, 100000);
    std::vector<double> draws;
    for (size_t i = 1; i < words.size(); ++i) {
      const auto draw = parseDraw(words[i]);
      if (!draw) throw ScriptError{"'" + words[i] + "' is not a draw from 0 up to 1"};
      draws.push_back(*draw);
    }
    // Queued only once every word has been read, so a bad one leaves no half of the list behind.
    for (const double draw : draws) random_.queueDraw(draw);
  } else if (command == "start") {
    argumentCount(0, 0);
    ensureStarted();
  } else if (command == "run") {
    argumentCount(1, 1);
    const std::int64_t ms = whole(1);
    if (ms < 0) throw ScriptError{"time cannot run backwards"};
    ensureStarted();
    runFor(ms);
  } else if (command == "tick") {
    argumentCount(0, 1);
    const std::int64_t n = count(1);
    ensureStarted();
    // Calls the handler directly. The loop moves neither the clock nor the due times that runFor()
    // keeps, so a later run still fires its own ticks on schedule.
    for (std::int64_t i = 0; i < n; ++i) form_.Timer1_Timer();
  } else if (command == "scroll") {
    argumentCount(0, 1);
    const std::int64_t n = count(1);
    ensureStarted();
    for (std::int64_t i = 0; i < n; ++i) form_.Timer2_Timer();
  } else if (command == "click" || command == "dblclick") {
    argumentCount(2, 2);
    const auto x = static_cast<int>(whole(1));
    const auto y = static_cast<int>(whole(2));
    ensureStarted();
    click(x, y, false);
    // A double click is a whole click followed by a second press and release, with only the second
    // press marked as such.
    if (command == "dblclick") click(x, y, true);
  } else if (command == "select") {
    argumentCount(1, 1);
    const auto index = whole(1);
    ensureStarted();
    // An index outside the list, such as -1, clears the selection.
    controls_.list1.select(static_cast<int>(index));
  } else if (command == "print") {
    argumentCount(1, 1);
    print(words[1]);
  } else if (command == "shot") {
    argumentCount(1, 1);
    shot(words[1]);
  } else if (command == "frame") {
    argumentCount(1, 1);
    Frame frame;
    // Takes the ends of Line1 along with the form's image, where shot writes the image alone.
    frame.compose(form_.image(), controls_.line1.ends(), Frame::kDefaultInk);
    writePng(words[1], frame.data(), Frame::kWidth, Frame::kHeight);
  } else {
    throw ScriptError{"unknown command '" + command + "'"};
  }
}

void ScenarioRunner::ensureStarted() {
  if (started_) return;
  // Raised before the load, so Form_Load is entered once at most, even if it throws.
  started_ = true;
  form_.Form_Load();
}

// Jumps the clock from one due time to the next instead of waiting. With timers due at 500 and 600
// and an end of 550, the first fires at 500, the clock stops at 550 and the second stays due for
// the next run. Due times outlast the call, so run 300 and run 200 fire the same ticks as run 500.
void ScenarioRunner::runFor(std::int64_t milliseconds) {
  const std::int64_t end = clock_.virtualMs() + milliseconds;
  while (true) {
    const std::int64_t due = std::min(nextTimer1Ms_, nextTimer2Ms_);
    // A timer due exactly at the end still fires.
    if (due > end) break;
    clock_.advanceTo(due);
    // When both are due at the same moment Timer1 goes first, which keeps the output of a script
    // repeatable.
    if (nextTimer1Ms_ == due) {
      // Counted from the due time, and before the handler is called, so the period never drifts.
      nextTimer1Ms_ += layout::kTimer1PeriodMs;
      form_.Timer1_Timer();
    }
    if (nextTimer2Ms_ == due) {
      nextTimer2Ms_ += layout::kTimer2PeriodMs;
      form_.Timer2_Timer();
    }
  }
  clock_.advanceTo(end);
}

void ScenarioRunner::click(int x, int y, bool secondOfDoubleClick) {
  const ScenePoint at{static_cast<double>(x), static_cast<double>(y)};
  // A press on List1 picks no item here, where the items have no rows to
  // hit: `select` picks one.
  act(pointer_.press(at, PointerButton::Left, secondOfDoubleClick).act);
  // The release may bring an act of its own, so both halves of the click go through act().
  act(pointer_.release(at, PointerButton::Left));
}

// The check box is toggled on the control itself, with no handler of the form called. Other acts
// map to a member function of Form1, and one without a handler gives null and does nothing.
void ScenarioRunner::act(PointerAct act) {
  if (act == PointerAct::ToggleCheck1) {
    controls_.check1.toggle();
  } else if (const Form1Handler handler = handlerOf(act)) {
    (form_.*handler)();
  }
}

void ScenarioRunner::print(const std::string& what) {
  if (what == "state") {
    printState();
  } else if (what == "caption") {
    out_ << "caption " << form_.caption().toUtf8() << std::endl;
  } else if (what == "ticker") {
    const TickerState& ticker = form_.ticker();
    out_ << "ticker step=" << ticker.tickerStep << " text=\"" << ticker.tickerText.toUtf8() << "\""
         << std::endl;
  } else if (what == "view") {
    printView();
  } else if (what == "table") {
    printTable();
  } else {
    throw ScriptError{"cannot print '" + what + "'"};
  }
}

void ScenarioRunner::printState() {
  const AnglerState& s = form_.anglerState();
  const HeadlessLine& line = controls_.line1;
  out_ << "state shown=" << phaseName(s.shownState) << " next=" << phaseName(s.nextState)
       << " delay=" << s.delayTicks << " anim=" << s.animTick << " fight=" << s.fightLevel
       << " tension=" << s.tension << " bored=" << s.boredRounds << " fish=" << s.fishIndex
       << " top=" << s.lineTopX << "," << s.lineTopY << " bottom=" << s.lineBottomX
       << " swing=" << s.lineSwing << " line=";
  // A hidden line keeps its coordinates, but they are left out since nobody would see them.
  if (line.visible()) {
    out_ << coordinate(line.x1()) << "," << coordinate(line.y1()) << "," << coordinate(line.x2())
         << "," << coordinate(line.y2());
  } else {
    out_ << "hidden";
  }
  out_ << std::endl;
}

void ScenarioRunner::printView() {
  const HeadlessListBox& list = controls_.list1;
  out_ << "view " << (list.visible() ? "open" : "closed") << " sound=" << controls_.check1.value()
       << " selected=" << list.listIndex() << "\n";
  // The number after "item" is the index that select takes.
  for (int i = 0; i < list.count(); ++i) {
    out_ << "item " << i << " fish=" << list.item(i).data << " " << list.item(i).text.toUtf8()
         << "\n";
  }
  out_.flush();
}

void ScenarioRunner::printTable() {
  const MessageTable& table = form_.messageTable();
  out_ << "table cursor=" << form_.messageCursor() << "\n";
  for (int i = 0; i < MessageTable::kSlots; ++i) {
    const auto slot = static_cast<size_t>(i);
    out_ << "slot " << i << " kind=" << table.kind[slot]
         << " from=" << table.fromDate[slot].toUtf8() << " to=" << table.toDate[slot].toUtf8()
         << " start=" << table.fromTime[slot].toUtf8() << " end=" << table.toTime[slot].toUtf8()
         << " shown=" << table.lastShown[slot].toUtf8() << " text=\"" << table.text[slot].toUtf8()
         << "\"\n";
    // Tested after printing, so the slot with the end marker is the last one shown.
    if (table.kind[slot] == MessageTable::kEndMarker) break;
  }
  out_.flush();
}

void ScenarioRunner::shot(const std::string& file) {
  const PersistentImage& image = form_.image();
  writePng(file, image.data(), PersistentImage::kWidth, PersistentImage::kHeight);
}

// Expects width times height pixels in a row without padding, each with red in bits 16 to 23,
// green below it and blue lowest. The top byte is dropped: 0x00FF8040 becomes 255, 128, 64.
void ScenarioRunner::writePng(const std::string& file, const std::uint32_t* pixels, int width,
                              int height) {
  std::vector<unsigned char> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (const std::uint32_t* pixel = pixels; pixel != pixels + std::ptrdiff_t{width} * height;
       ++pixel) {
    rgb.push_back(static_cast<unsigned char>(*pixel >> 16));
    rgb.push_back(static_cast<unsigned char>(*pixel >> 8));
    rgb.push_back(static_cast<unsigned char>(*pixel));
  }
  // The script's words are UTF-8; the name is opened as that on every
  // system, and relative to the working folder.
  const std::filesystem::path path(std::u8string(file.begin(), file.end()));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // stb takes a plain function pointer, so the lambda captures nothing and gets the stream through
  // the context argument. It may be called several times for one picture.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::ofstream*>(context)->write(static_cast<const char*>(data), size);
  };
  // The flush belongs to the test: the bytes may still sit in the stream's buffer, and a full disk
  // may show only when they are written out.
  if (!out || !stbi_write_png_to_func(append, &out, width, height, 3, rgb.data(), width * 3) ||
      !out.flush()) {
    throw ScriptError{"cannot write the picture '" + file + "'"};
  }
}

}  // namespace pelorin
