/*
 * Turns starting at login on and off for the running program, and tells whether it is on. Nothing
 * is cached: each question reads the Run value or the desktop entry again, takes the program out
 * of its command and compares that with program_. Turning it on overwrites what is there, while
 * turning it off first asks enabled(), so that another copy's entry survives. On the desktop side
 * desktopExec() and execProgram() are a pair: what one writes the other must read back as the same
 * path, or enabled() would deny an entry just written.
 */
#include "front/qt/LoginStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace pelorin {

namespace {

#ifdef _WIN32
const QString kRunKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kRunValue = QStringLiteral("Pelorin");

QString runCommand(const QString& program) {
  // The quotes keep a path with spaces in one piece.
  return QLatin1Char('"') + QDir::toNativeSeparators(program) + QLatin1Char('"');
}

// A Run value is a command line: the program, quoted or not, and its arguments.
QString programOfCommand(QString command) {
  command = command.trimmed();
  if (command.startsWith(QLatin1Char('"'))) {
    // "C:\My Apps\p.exe" /x in these quotes gives C:\My Apps\p.exe; the arguments are dropped.
    return command.mid(1).section(QLatin1Char('"'), 0, 0);
  }
  return command.section(QLatin1Char(' '), 0, 0);
}
#endif

// The same file, whichever way its path is written.
bool sameProgram(const QString& a, const QString& b) {
  // Resolves symbolic links and relative parts, but is empty for a file that does not exist. The
  // cleaned paths are then compared as text instead.
  const QString first = QFileInfo(a).canonicalFilePath();
  const QString second = QFileInfo(b).canonicalFilePath();
  if (!first.isEmpty() && !second.isEmpty()) return first == second;
#ifdef _WIN32
  return QDir::cleanPath(QDir::fromNativeSeparators(a))
             .compare(QDir::cleanPath(QDir::fromNativeSeparators(b)), Qt::CaseInsensitive) == 0;
#else
  return QDir::cleanPath(a) == QDir::cleanPath(b);
#endif
}

#ifndef _WIN32
QString qtPath(const std::filesystem::path& file) {
  return QString::fromStdU16String(file.u16string());
}

// The keys of the [Desktop Entry] group, as desktops read them: the first
// of each key counts, comments and other groups do not.
QString entryValue(const QString& text, const QString& key) {
  bool inEntry = false;
  for (const QString& raw : text.split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('['))) {
      // Any other group's header switches this off again, so its keys are skipped.
      inEntry = line == QLatin1String("[Desktop Entry]");
      continue;
    }
    if (!inEntry) continue;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // The whole key must match: Name[ja] does not answer for Name.
    if (equals < 0 || line.left(equals).trimmed() != key) continue;
    return line.mid(equals + 1).trimmed();
  }
  return {};
}
#endif

}  // namespace

// Two layers of escapes, the quoting first. A path /opt/a$b becomes /opt/a\$b within the quotes
// and /opt/a\\$b in the file; a single backslash in the path ends up as four.
QString desktopExec(const QString& program) {
  QString quoted = QStringLiteral("\"");
  for (const QChar c : program) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
        c == QLatin1Char('\\')) {
      quoted += QLatin1Char('\\');
    } else if (c == QLatin1Char('%')) {
      quoted += QLatin1Char('%');
    }
    quoted += c;
  }
  quoted += QLatin1Char('"');
  // The value's own escapes, which a reader undoes before it unquotes.
  QString value;
  for (const QChar c : quoted) {
    if (c == QLatin1Char('\\')) {
      value += QStringLiteral("\\\\");
    } else if (c == QLatin1Char('\n')) {
      value += QStringLiteral("\\n");
    } else if (c == QLatin1Char('\t')) {
      value += QStringLiteral("\\t");
    } else if (c == QLatin1Char('\r')) {
      value += QStringLiteral("\\r");
    } else {
      value += c;
    }
  }
  return value;
}

// Undoes the layers of desktopExec() in reverse order: the string value's escapes, then the
// quotes, then the doubled percent signs.
std::optional<QString> execProgram(const QString& exec) {
  QString line;
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (c != QLatin1Char('\\') || i + 1 == exec.size()) {
      line += c;
      continue;
    }
    const QChar next = exec[++i];
    if (next == QLatin1Char('s')) {
      line += QLatin1Char(' ');
    } else if (next == QLatin1Char('n')) {
      line += QLatin1Char('\n');
    } else if (next == QLatin1Char('t')) {
      line += QLatin1Char('\t');
    } else if (next == QLatin1Char('r')) {
      line += QLatin1Char('\r');
    } else if (next == QLatin1Char('\\')) {
      line += QLatin1Char('\\');
    } else {
      // An escape unknown to this layer keeps its backslash, so \$ written with one backslash
      // still reaches the unquoting below, which makes it $.
      line += c;
      line += next;
    }
  }
  line = line.trimmed();
  QString program;
  qsizetype at = 0;
  if (line.startsWith(QLatin1Char('"'))) {
    bool closed = false;
    for (at = 1; at < line.size(); ++at) {
      const QChar c = line[at];
      // The character after a backslash is taken as it is, so an escaped quote does not end the
      // program.
      if (c == QLatin1Char('\\') && at + 1 < line.size()) {
        program += line[++at];
      } else if (c == QLatin1Char('"')) {
        closed = true;
        break;
      } else {
        program += c;
      }
    }
    if (!closed) return std::nullopt;
  } else {
    program = line.section(QLatin1Char(' '), 0, 0);
  }
  // Comes after the arguments are cut off, so field codes among them, such as %U, play no part.
  program.replace(QStringLiteral("%%"), QStringLiteral("%"));
  if (program.isEmpty()) return std::nullopt;
  return program;
}

LoginStart::LoginStart(QString program, const std::filesystem::path& autostartFolder)
    : program_(std::move(program)), entry_(autostartFolder / PELORIN_APP_ID ".desktop") {}

LoginStart LoginStart::forThisProgram() {
  // The generic location is the folder shared by all programs, with no subfolder for this one; the
  // session looks for autostart there.
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return LoginStart(QCoreApplication::applicationFilePath(),
                    std::filesystem::path(config.toStdU16String()) / "autostart");
}

QString LoginStart::where() const {
#ifdef _WIN32
  return kRunKey + QLatin1Char('\\') + kRunValue;
#else
  return qtPath(entry_);
#endif
}

#ifdef _WIN32

bool LoginStart::enabled() const {
  const QSettings run(kRunKey, QSettings::NativeFormat);
  const QVariant command = run.value(kRunValue);
  return command.isValid() && sameProgram(programOfCommand(command.toString()), program_);
}

std::optional<QString> LoginStart::setEnabled(bool enabled) {
  QSettings run(kRunKey, QSettings::NativeFormat);
  if (enabled) {
    run.setValue(kRunValue, runCommand(program_));
  } else if (this->enabled()) {
    // Reached when the value starts this program; one that starts another copy stays, and that
    // counts as success.
    run.remove(kRunValue);
  }
  // Writes the change out now, so that status() below can tell of a failure.
  run.sync();
  if (run.status() != QSettings::NoError) {
    return QCoreApplication::translate("LoginStart", "%1 cannot be written.").arg(where());
  }
  return std::nullopt;
}

#else

bool LoginStart::enabled() const {
  QFile file(qtPath(entry_));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QString text = QString::fromUtf8(file.read(64 * 1024));
  // A missing key reads as an empty text, which matches neither this test nor the next, so a plain
  // entry counts as enabled.
  if (entryValue(text, QStringLiteral("Hidden")) == QLatin1String("true")) return false;
  if (entryValue(text, QStringLiteral("X-GNOME-Autostart-enabled")) == QLatin1String("false")) {
    return false;
  }
  // Without an Exec key the text is empty, execProgram() gives none and the entry counts as not
  // enabled.
  const std::optional<QString> program = execProgram(entryValue(text, QStringLiteral("Exec")));
  return program && sameProgram(*program, program_);
}

std::optional<QString> LoginStart::setEnabled(bool enabled) {
  const QString file = qtPath(entry_);
  if (!enabled) {
    // Only an entry of this program's: another copy's is that copy's.
    if (!this->enabled()) return std::nullopt;
    QFile entry(file);
    if (!entry.remove()) {
      return QCoreApplication::translate("LoginStart", "%1 cannot be removed: %2")
          .arg(file, entry.errorString());
    }
    return std::nullopt;
  }
  const QString folder = qtPath(entry_.parent_path());
  // Also succeeds when the folder is there already.
  if (!QDir().mkpath(folder)) {
    return QCoreApplication::translate("LoginStart", "%1 cannot be made.").arg(folder);
  }
  const QString text =
      QStringLiteral(
          "[Desktop Entry]\n"
          "Type=Application\n"
          "Name=Pelorin\n"
          "Name[ja]=ペロリン\n"
          "Comment=A girl fishes from a rock by the sea; started when you log in\n"
          "Comment[ja]=海辺の岩で女の子が釣りをします。ログインしたときに起動します\n"
          "Exec=%1\n"
          "Icon=" PELORIN_APP_ID
          "\n"
          "Terminal=false\n"
          "X-GNOME-Autostart-enabled=true\n")
          .arg(desktopExec(program_));
  // The text goes to a temporary file that replaces the entry at commit(), so a failed write
  // leaves the former entry whole. An entry that was hidden or belonged to another copy is
  // replaced too.
  QSaveFile entry(file);
  if (!entry.open(QIODevice::WriteOnly) || entry.write(text.toUtf8()) < 0 || !entry.commit()) {
    return QCoreApplication::translate("LoginStart", "%1 cannot be written: %2")
        .arg(file, entry.errorString());
  }
  return std::nullopt;
}

#endif

}  // namespace pelorin
