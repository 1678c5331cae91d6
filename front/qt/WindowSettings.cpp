#include "front/qt/WindowSettings.h"

#include <QSettings>
#include <QStringDecoder>
#include <array>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>
#include <utility>

namespace pelorin {

namespace fs = std::filesystem;

namespace {

constexpr auto kZoom = "window/zoom";
constexpr auto kAlwaysOnTop = "window/alwaysOnTop";
constexpr auto kFrameless = "window/frameless";
constexpr auto kLanguage = "window/language";
constexpr auto kX = "window/x";
constexpr auto kY = "window/y";
// Far beyond any desktop of screens side by side; a number past it is damage.
constexpr int kCoordinateReach = 1 << 20;
// A few lines are all the file ever holds; a larger one is not read at all,
// so it cannot hold up the start.
constexpr std::uintmax_t kLargestFile = 64 * 1024;

// QSettings takes nearly any bytes for an INI file; what it writes is UTF-8
// text, so anything else is damage, even where it finds no fault.
enum class Contents { Text, NotText, Unreadable };

Contents contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Contents::Unreadable;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Contents::Unreadable;
  if (bytes.find('\0') != std::string::npos) return Contents::NotText;
  QStringDecoder decode(QStringDecoder::Utf8);
  const QString text = decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return decode.hasError() ? Contents::NotText : Contents::Text;
}

QString qtPath(const fs::path& file) { return QString::fromStdU16String(file.u16string()); }

std::optional<int> wholeNumber(const QSettings& settings, const char* key) {
  const QVariant value = settings.value(QLatin1String(key));
  if (!value.isValid()) return std::nullopt;
  bool ok = false;
  const int number = value.toString().trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return number;
}

std::optional<bool> onOff(const QSettings& settings, const char* key) {
  const QString text = settings.value(QLatin1String(key)).toString().trimmed();
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  return std::nullopt;
}

// As the file names them: the system's, English, Japanese.
constexpr std::array<std::pair<Language, const char*>, 3> kLanguageNames{
    {{Language::System, "system"}, {Language::English, "en"}, {Language::Japanese, "ja"}}};

std::optional<Language> languageOf(const QSettings& settings, const char* key) {
  const QString text = settings.value(QLatin1String(key)).toString().trimmed();
  for (const auto& [language, name] : kLanguageNames) {
    if (text == QLatin1String(name)) return language;
  }
  return std::nullopt;
}

QString nameOf(Language language) {
  for (const auto& [known, name] : kLanguageNames) {
    if (known == language) return QLatin1String(name);
  }
  return QStringLiteral("system");
}

std::string quoted(const QSettings& settings, const char* key) {
  return "\"" + settings.value(QLatin1String(key)).toString().left(40).toStdString() + "\"";
}

}  // namespace

WindowSettings::WindowSettings(fs::path file, Report report)
    : file_(std::move(file)), report_(std::move(report)) {
  if (!report_) report_ = [](const std::string& line) { std::cerr << line << std::endl; };
}

void WindowSettings::report(const std::string& what, bool& reported) {
  if (reported) return;
  reported = true;
  report_("pelorin: " + file_.string() + ": " + what);
}

WindowPlacement WindowSettings::read() {
  WindowPlacement placement;
  if (!remembers()) return placement;
  std::error_code error;
  const fs::file_status status = fs::status(file_, error);
  if (status.type() == fs::file_type::not_found) return placement;
  if (status.type() != fs::file_type::regular) {
    report("is no file; starting with the default zoom, stacking and place", reportedRead_);
    return placement;
  }
  const std::uintmax_t size = fs::file_size(file_, error);
  const Contents contents = !error && size > kLargestFile ? Contents::NotText : contentsOf(file_);
  if (contents == Contents::Unreadable) {
    report("cannot be read; starting with the default zoom, stacking and place", reportedRead_);
    return placement;
  }
  if (contents == Contents::NotText) {
    damaged_ = true;
    report("is damaged (no settings text); starting with the default zoom, stacking and place",
           reportedRead_);
    return placement;
  }
  const QSettings settings(qtPath(file_), QSettings::IniFormat);
  switch (settings.status()) {
    case QSettings::NoError:
      break;
    case QSettings::AccessError:
      report("cannot be read; starting with the default zoom, stacking and place", reportedRead_);
      return placement;
    case QSettings::FormatError:
      damaged_ = true;
      report("is damaged; starting with the default zoom, stacking and place", reportedRead_);
      return placement;
  }
  std::string wrong;
  const auto complain = [&](const char* key) {
    if (settings.contains(QLatin1String(key))) {
      wrong += (wrong.empty() ? "" : ", ") + std::string(key) + " = " + quoted(settings, key);
    }
  };
  if (const auto zoom = wholeNumber(settings, kZoom);
      zoom && *zoom >= WindowPlacement::kMinZoom && *zoom <= WindowPlacement::kMaxZoom) {
    placement.zoom = *zoom;
  } else {
    complain(kZoom);
  }
  if (const auto onTop = onOff(settings, kAlwaysOnTop)) {
    placement.alwaysOnTop = *onTop;
  } else {
    complain(kAlwaysOnTop);
  }
  if (const auto frameless = onOff(settings, kFrameless)) {
    placement.frameless = *frameless;
  } else {
    complain(kFrameless);
  }
  if (const auto language = languageOf(settings, kLanguage)) {
    placement.language = *language;
  } else {
    complain(kLanguage);
  }
  const auto x = wholeNumber(settings, kX);
  const auto y = wholeNumber(settings, kY);
  if (x && y && std::abs(*x) < kCoordinateReach && std::abs(*y) < kCoordinateReach) {
    placement.position = QPoint(*x, *y);
  } else {
    complain(kX);
    complain(kY);
  }
  if (!wrong.empty()) report("ignores " + wrong + ", which it cannot use", reportedRead_);
  return placement;
}

void WindowSettings::write(const WindowPlacement& placement) {
  if (!remembers()) return;
  std::error_code error;
  if (fs::is_directory(file_, error)) {
    report("is a folder, so zoom, stacking and place are not remembered", reportedWrite_);
    return;
  }
  if (damaged_) {
    // A file that could not be read is set aside rather than written over,
    // so whatever a hand edit put there stays at hand.
    damaged_ = false;
    fs::path aside = file_;
    aside += ".damaged";
    fs::rename(file_, aside, error);
  }
  QSettings settings(qtPath(file_), QSettings::IniFormat);
  settings.setValue(QLatin1String(kZoom), placement.zoom);
  settings.setValue(QLatin1String(kAlwaysOnTop), placement.alwaysOnTop);
  settings.setValue(QLatin1String(kFrameless), placement.frameless);
  settings.setValue(QLatin1String(kLanguage), nameOf(placement.language));
  if (placement.position) {
    settings.setValue(QLatin1String(kX), placement.position->x());
    settings.setValue(QLatin1String(kY), placement.position->y());
  }
  settings.sync();
  if (settings.status() != QSettings::NoError) {
    report("cannot be written, so zoom, stacking and place are not remembered", reportedWrite_);
  }
}

fs::path settingsFile(const ProgramFolder& folder, const fs::path& executableFolder,
                      const fs::path& userSettingsFolder) {
  if (folder.folder == executableFolder) return executableFolder / "pelorin.ini";
  return userSettingsFolder / "pelorin.ini";
}

}  // namespace pelorin
