#include "front/qt/WindowSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringDecoder>
#include <array>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/RuntimeError.h"
#include "runtime/WholeFile.h"

namespace pelorin {

namespace fs = std::filesystem;

namespace {

// Far beyond any desktop of screens side by side; a number at it or past it
// is damage.
constexpr int kCoordinateReach = 1 << 20;
// A few lines are all the file ever holds; of a larger one no more than
// this is read, so it cannot hold up the start, and it is damage.
constexpr std::size_t kLargestFile = 64 * 1024;

// What the keys' texts gave.
struct Reading {
  WindowPlacement placement;
  // A place is a pair: each half is held here until both are known.
  std::optional<int> x;
  std::optional<int> y;
};

std::optional<int> wholeNumber(const QString& text) {
  bool ok = false;
  const int number = text.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return number;
}

std::optional<int> coordinate(const QString& text) {
  const auto number = wholeNumber(text);
  if (!number || std::abs(*number) >= kCoordinateReach) return std::nullopt;
  return number;
}

std::optional<bool> onOff(const QString& text) {
  if (text.trimmed() == QLatin1String("true")) return true;
  if (text.trimmed() == QLatin1String("false")) return false;
  return std::nullopt;
}

// The menu's languages, as the file names them.
constexpr std::array<std::pair<Language, const char*>, 3> kLanguageNames{
    {{Language::System, "system"}, {Language::English, "en"}, {Language::Japanese, "ja"}}};

std::optional<Language> languageOf(const QString& text) {
  for (const auto& [language, name] : kLanguageNames) {
    if (text.trimmed() == QLatin1String(name)) return language;
  }
  return std::nullopt;
}

QString nameOf(Language language) {
  for (const auto& [known, name] : kLanguageNames) {
    if (known == language) return QLatin1String(name);
  }
  return QStringLiteral("system");
}

// Every key of the file: its name in Qt's "group/key" form, how its text is
// taken (false when it cannot be used, which leaves the default), and what it
// is saved as (an invalid value leaves the key as the file has it).
struct Key {
  const char* name;
  bool (*take)(const QString& text, Reading& into);
  QVariant (*value)(const WindowPlacement& placement);
};

const std::array kKeys = {
    Key{"window/zoom",
        [](const QString& text, Reading& into) {
          const auto zoom = wholeNumber(text);
          if (!zoom || *zoom < WindowPlacement::kMinZoom || *zoom > WindowPlacement::kMaxZoom)
            return false;
          into.placement.zoom = *zoom;
          return true;
        },
        [](const WindowPlacement& placement) { return QVariant(placement.zoom); }},
    Key{"window/alwaysOnTop",
        [](const QString& text, Reading& into) {
          const auto onTop = onOff(text);
          if (onTop) into.placement.alwaysOnTop = *onTop;
          return onTop.has_value();
        },
        [](const WindowPlacement& placement) { return QVariant(placement.alwaysOnTop); }},
    Key{"window/frameless",
        [](const QString& text, Reading& into) {
          const auto frameless = onOff(text);
          if (frameless) into.placement.frameless = *frameless;
          return frameless.has_value();
        },
        [](const WindowPlacement& placement) { return QVariant(placement.frameless); }},
    Key{"window/language",
        [](const QString& text, Reading& into) {
          const auto language = languageOf(text);
          if (language) into.placement.language = *language;
          return language.has_value();
        },
        [](const WindowPlacement& placement) { return QVariant(nameOf(placement.language)); }},
    Key{"window/x",
        [](const QString& text, Reading& into) {
          into.x = coordinate(text);
          return into.x.has_value();
        },
        [](const WindowPlacement& placement) {
          return placement.position ? QVariant(placement.position->x()) : QVariant();
        }},
    Key{"window/y",
        [](const QString& text, Reading& into) {
          into.y = coordinate(text);
          return into.y.has_value();
        },
        [](const WindowPlacement& placement) {
          return placement.position ? QVariant(placement.position->y()) : QVariant();
        }},
};

// Qt's reading and writing of INI text, on a copy of the bytes in a
// temporary file of the program's own: QSettings reads and writes files by
// name alone, and pelorin.ini itself is never handed to it, since it would
// open whatever the name held by then, a pipe or a device too, and replace
// it (see WholeFile).
class IniCopy {
 public:
  explicit IniCopy(std::string_view bytes) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100 && !ok_; ++attempt) {
      name_ = QDir::tempPath() + QStringLiteral("/pelorin-settings-%1-%2-%3.ini")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(++counter)
                                     .arg(QRandomGenerator::global()->generate());
      QFile file(name_);
      if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) continue;
      const auto size = static_cast<qint64>(bytes.size());
      ok_ = file.write(bytes.data(), size) == size && file.flush();
      file.close();
      if (!ok_) QFile::remove(name_);
    }
    if (ok_) settings_ = std::make_unique<QSettings>(name_, QSettings::IniFormat);
  }
  ~IniCopy() {
    settings_.reset();
    if (ok_) QFile::remove(name_);
  }
  IniCopy(const IniCopy&) = delete;
  IniCopy& operator=(const IniCopy&) = delete;

  bool ok() const { return ok_; }
  QSettings& settings() { return *settings_; }

  // The text as Qt writes it; nothing when it could not.
  std::optional<std::string> written() {
    settings_->sync();
    if (settings_->status() == QSettings::AccessError) return std::nullopt;
    QFile in(name_);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    return in.readAll().toStdString();
  }

 private:
  QString name_;
  bool ok_ = false;
  std::unique_ptr<QSettings> settings_;
};

// QSettings takes nearly any bytes for an INI file; what it writes is UTF-8
// text, so anything else is damage, even where it finds no fault.
bool isSettingsText(std::string_view bytes) {
  if (bytes.find('\0') != std::string_view::npos) return false;
  QStringDecoder decode(QStringDecoder::Utf8);
  const QString text = decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return !decode.hasError();
}

// A line that Qt's reader passes over without a word, and its number.
struct SkippedLine {
  int line = 0;
  std::string text;
};

// Qt's reader takes a line that is neither a section ("[...]"), nor a
// comment (";..."), nor a key with "=", for nothing at all, so that a hand
// edit such as "zoom: 3" is lost without a word. Its rules: a line joins the
// next after a backslash or inside quotes; a ";" outside quotes ends it.
std::vector<SkippedLine> linesQtSkips(std::string_view bytes) {
  std::vector<SkippedLine> skipped;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  int line = 1;
  std::size_t at = 0;
  // Past a line end at `at`, CR LF as one.
  const auto passLineEnd = [&] {
    if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
    ++at;
    ++line;
  };
  const auto isLineEnd = [](char c) { return c == '\n' || c == '\r'; };
  while (at < bytes.size()) {
    const char c = bytes[at];
    if (isLineEnd(c)) {
      passLineEnd();
    } else if (c == ' ' || c == '\t') {
      ++at;
    } else if (c == ';') {
      while (at < bytes.size() && !isLineEnd(bytes[at])) ++at;
    } else {
      const int first = line;
      const std::size_t start = at;
      bool quoted = false;
      bool setting = false;
      while (at < bytes.size()) {
        const char d = bytes[at];
        if (d == '"') {
          quoted = !quoted;
        } else if (d == '\\' && at + 1 < bytes.size()) {
          ++at;
          if (isLineEnd(bytes[at])) {
            passLineEnd();
            continue;
          }
        } else if (isLineEnd(d)) {
          if (!quoted) break;
          passLineEnd();
          continue;
        } else if (d == ';' && !quoted) {
          break;
        } else if (d == '=' && !quoted) {
          setting = true;
        }
        ++at;
      }
      if (c != '[' && !setting) {
        std::string text(bytes.substr(start, at - start));
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        skipped.push_back({first, std::move(text)});
      }
    }
  }
  return skipped;
}

std::string quoted(const QString& text) { return "\"" + text.left(40).toStdString() + "\""; }

// What a plain pelorin.ini holds, as far as it can be used.
struct Judgement {
  // Why the file cannot be used at all, if it cannot.
  std::optional<std::string> damage;
  std::vector<SkippedLine> skipped;
  Reading reading;
  // The keys with a value that cannot be used.
  std::string ignored;
  bool noTemporaryFile = false;

  // A file that cannot be saved over as it is: kept beside it first.
  bool keptBeforeSaving() const { return damage || !skipped.empty(); }
};

Judgement judge(const WholeFile& file) {
  Judgement judged;
  if (!file.whole()) {
    judged.damage = "larger than any settings file";
    return judged;
  }
  if (!isSettingsText(file.bytes())) {
    judged.damage = "no settings text";
    return judged;
  }
  IniCopy ini(file.bytes());
  if (!ini.ok()) {
    judged.noTemporaryFile = true;
    return judged;
  }
  const QSettings& settings = ini.settings();
  if (settings.status() == QSettings::FormatError) {
    judged.damage = "not in the INI format";
    return judged;
  }
  judged.skipped = linesQtSkips(file.bytes());
  std::array<bool, kKeys.size()> unusable{};
  std::array<bool, kKeys.size()> present{};
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    const QString name = QLatin1String(kKeys[k].name);
    present[k] = settings.contains(name);
    if (present[k]) unusable[k] = !kKeys[k].take(settings.value(name).toString(), judged.reading);
  }
  Reading& reading = judged.reading;
  if (reading.x && reading.y) {
    reading.placement.position = QPoint(*reading.x, *reading.y);
  } else {
    // Half a place is no place.
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
      const std::string_view name = kKeys[k].name;
      if (name == "window/x" || name == "window/y") unusable[k] = present[k];
    }
  }
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    if (!unusable[k]) continue;
    const QString name = QLatin1String(kKeys[k].name);
    judged.ignored += (judged.ignored.empty() ? "" : ", ") + std::string(kKeys[k].name) + " = " +
                      quoted(settings.value(name).toString());
  }
  return judged;
}

// What the settings hold, as the reports name it.
#define PELORIN_SETTINGS_NAMED "zoom, stacking, frame, language and place"
constexpr const char* kDefaults = "the default " PELORIN_SETTINGS_NAMED;
constexpr const char* kNotRemembered = "so " PELORIN_SETTINGS_NAMED " are not remembered";
// A file that is there but not saved over.
constexpr const char* kNotSavedOver =
    "so it is not saved over: " PELORIN_SETTINGS_NAMED " are not remembered";
#undef PELORIN_SETTINGS_NAMED

}  // namespace

WindowSettings::WindowSettings(fs::path file, Report report)
    : file_(std::move(file)), report_(std::move(report)) {
  // The default constructor leaves report_ empty, which holds because read() and write() return
  // before any report when there is no file.
  if (!report_) report_ = [](const std::string& line) { std::cerr << line << std::endl; };
}

void WindowSettings::report(Fault fault, const std::string& what, int line) {
  const unsigned bit = 1u << static_cast<unsigned>(fault);
  if ((reported_ & bit) != 0) return;
  reported_ |= bit;
  report_(std::string("pelorin: ") + RuntimeError(file_, line, what).what());
}

WindowPlacement WindowSettings::read() {
  if (!remembers()) return {};
  const WholeFile found = WholeFile::examine(file_, kLargestFile);
  switch (found.kind()) {
    case WholeFile::Kind::Missing:
      return {};
    case WholeFile::Kind::NotAFile:
      report(Fault::NoFile,
             "is no file (" + found.cause() + "); " + kDefaults + " are used, and none is saved");
      return {};
    case WholeFile::Kind::Unreadable:
      report(Fault::Unreadable, "cannot be read (" + found.cause() + "); " + kDefaults +
                                    " are used, and none is saved over it");
      return {};
    case WholeFile::Kind::Plain:
      break;
  }
  const Judgement judged = judge(found);
  if (judged.noTemporaryFile) {
    report(Fault::Unreadable,
           std::string("cannot be read (no temporary file for it); ") + kDefaults + " are used");
    return {};
  }
  if (judged.damage) {
    report(Fault::Damaged, "is damaged (" + *judged.damage + "); starting with " + kDefaults);
    return {};
  }
  if (!judged.skipped.empty()) {
    const SkippedLine& first = judged.skipped.front();
    std::string what = "\"" + QString::fromStdString(first.text).left(40).toStdString() +
                       "\" is no setting (a setting is name=value) and is skipped";
    if (const std::size_t more = judged.skipped.size() - 1; more > 0)
      what += ", as " + std::to_string(more) + (more == 1 ? " more line is" : " more lines are");
    report(Fault::LineSkipped, what, first.line);
  }
  if (!judged.ignored.empty())
    report(Fault::ValueIgnored, "ignores " + judged.ignored + ", which it cannot use");
  return judged.reading.placement;
}

void WindowSettings::write(const WindowPlacement& placement) {
  if (!remembers()) return;
  // Once more should another copy of the program save at the same moment.
  for (int attempt = 0; attempt < 2; ++attempt) {
    WholeFile found = WholeFile::examine(file_, kLargestFile);
    if (found.kind() == WholeFile::Kind::NotAFile) {
      report(Fault::NoFile, "is no file (" + found.cause() + "), " + kNotRemembered);
      return;
    }
    if (found.kind() == WholeFile::Kind::Unreadable) {
      report(Fault::Unreadable, "cannot be read (" + found.cause() + "), " + kNotSavedOver);
      return;
    }
    std::string base;
    std::optional<fs::path> kept;
    if (found.kind() == WholeFile::Kind::Plain) {
      const Judgement judged = judge(found);
      if (judged.noTemporaryFile) {
        report(Fault::Unwritable,
               std::string("cannot be written (no temporary file for it), ") + kNotRemembered);
        return;
      }
      // What a hand edit put there stays at hand, whatever the file holds.
      if (judged.keptBeforeSaving()) {
        fs::path aside = file_;
        aside += ".damaged";
        std::string whyNot;
        kept = found.keep(aside, whyNot);
        if (!kept) {
          report(Fault::Unwritable, "cannot be kept as " + reportedName(aside) + " (" + whyNot +
                                        "), " + kNotSavedOver);
          return;
        }
      }
      // Keys of a later version's, or the user's own, stay.
      if (!judged.damage) base = found.bytes();
    }
    IniCopy ini(base);
    std::optional<std::string> bytes;
    if (ini.ok()) {
      for (const Key& key : kKeys) {
        const QVariant value = key.value(placement);
        if (value.isValid()) ini.settings().setValue(QLatin1String(key.name), value);
      }
      bytes = ini.written();
    }
    const std::string cause = bytes ? found.replace(*bytes) : "no temporary file for it";
    if (kept) {
      // Told each time, as each is another file kept.
      report_(std::string("pelorin: ") +
              RuntimeError(file_, "the file as it was is kept as " + reportedName(*kept) +
                                      (cause.empty() ? ", and the settings are saved anew" : ""))
                  .what());
    }
    if (cause.empty()) return;
    if (cause == WholeFile::kChanged && attempt == 0) continue;
    report(Fault::Unwritable, "cannot be written (" + cause + "), " + kNotRemembered);
    return;
  }
}

fs::path settingsFile(const ProgramFolder& folder, const fs::path& executableFolder,
                      const fs::path& userSettingsFolder) {
  // The paths are compared as written, not resolved on disk, so both must be spelled alike to
  // match.
  if (folder.folder == executableFolder) return executableFolder / "pelorin.ini";
  return userSettingsFolder / "pelorin.ini";
}

}  // namespace pelorin
