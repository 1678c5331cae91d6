// pelorin.ini on its own, through WindowSettings: what is read, what is
// saved, what is said, and what is left alone when the file is not what it
// should be.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <QProcess>
#include <QtTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "front/qt/WindowSettings.h"
#include "runtime/RuntimeError.h"
#include "tests/support/ScratchFolder.h"

namespace pelorin {

namespace {

namespace fs = std::filesystem;
using test::contents;
using test::writeFile;

fs::path freshFolder(const char* name) {
  QString tag = QString::fromLatin1(QTest::currentTestFunction());
  if (const char* row = QTest::currentDataTag()) tag += QLatin1Char('-') + QString::fromLatin1(row);
  tag.replace(QLatin1Char(' '), QLatin1Char('_'));
  return test::scratchFolder("settings/" + tag.toStdString() + name);
}

// A settings file with its reports collected.
struct Settings {
  explicit Settings(const fs::path& file)
      : settings(file, [this](const std::string& line) { reports.push_back(line); }) {}

  std::vector<std::string> reports;
  WindowSettings settings;
};

WindowPlacement placement(int zoom, bool onTop, std::optional<QPoint> at = std::nullopt) {
  WindowPlacement p;
  p.zoom = zoom;
  p.alwaysOnTop = onTop;
  p.position = at;
  return p;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

bool mentions(const std::vector<std::string>& lines, const std::string& what) {
  return joined(lines).find(what) != std::string::npos;
}

fs::path withSuffix(fs::path file, const char* suffix) {
  file += suffix;
  return file;
}

// The damaged copies beside the file, by name, oldest first.
std::vector<std::string> damagedCopies(const fs::path& ini) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(ini.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(ini.filename().string() + ".damaged")) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return names;
}

#ifndef _WIN32
// Whether `work` is done within a few seconds. If not, it is stuck in an
// opening of the named pipe `fifo`, which waits for the other end: the pipe is
// opened at both ends again and again, and emptied, until it lets go, so that
// the test can end.
bool doneInTime(std::future<void>& work, const fs::path& fifo) {
  if (work.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
  while (work.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    const int both = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    char sink[256];
    while (read(both, sink, sizeof sink) > 0) {
    }
    close(both);
  }
  return false;
}
#endif

// Another running copy of the program, this test program started with
// --copy: it reads the settings at once, and saves zoom `zoom` when told to.
class RunningCopy {
 public:
  RunningCopy(const fs::path& ini, int zoom) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--copy"), QString::fromStdU16String(ini.u16string()),
                    QString::number(zoom)});
  }
  ~RunningCopy() {
    process_.kill();
    process_.waitForFinished();
  }
  RunningCopy(const RunningCopy&) = delete;
  RunningCopy& operator=(const RunningCopy&) = delete;

  bool hasRead() {
    while (!process_.canReadLine()) {
      if (!process_.waitForReadyRead(10000)) return false;
    }
    return process_.readLine().trimmed() == "read";
  }
  // What it said while saving.
  QString save() {
    process_.write("\n");
    process_.closeWriteChannel();
    process_.waitForFinished(10000);
    return QString::fromUtf8(process_.readAll());
  }

 private:
  QProcess process_;
};

int runAsACopy(const char* file, int zoom) {
  Settings copy{fs::path(file)};
  copy.settings.read();
  std::printf("read\n");
  std::fflush(stdout);
  std::getchar();
  copy.settings.write(placement(zoom, true));
  std::printf("%s", joined(copy.reports).c_str());
  return 0;
}

const std::string kGood = "[window]\nalwaysOnTop=true\nx=40\ny=50\nzoom=2\n";

}  // namespace

class SettingsFileTest final : public QObject {
  Q_OBJECT

 private slots:
  // What the program wrote comes back as it was.
  void savedComesBack() {
    const fs::path ini = freshFolder("") / "pelorin.ini";
    {
      Settings first(ini);
      QCOMPARE(first.settings.read(), WindowPlacement{});
      first.settings.write(placement(3, true, QPoint(-20, 700)));
    }
    Settings second(ini);
    QCOMPARE(second.settings.read(), placement(3, true, QPoint(-20, 700)));
    QVERIFY2(second.reports.empty(), joined(second.reports).c_str());
  }

  // The saved place is used only within the reach the reader accepts, x and
  // y each on its own: at the reach and just past it the value is reported
  // and the window takes the desktop's place; just inside it is used.
  void savedPlaceWithinReach_data() {
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<bool>("used");
    constexpr int kReach = 1 << 20;
    const auto n = [](int value) { return QString::number(value); };
    for (const int sign : {1, -1}) {
      const char* side = sign > 0 ? "" : "minus ";
      QTest::addRow("x %sjust inside", side) << n(sign * (kReach - 1)) << "10" << true;
      QTest::addRow("x %sat the reach", side) << n(sign * kReach) << "10" << false;
      QTest::addRow("x %sjust past", side) << n(sign * (kReach + 1)) << "10" << false;
      QTest::addRow("y %sjust inside", side) << "10" << n(sign * (kReach - 1)) << true;
      QTest::addRow("y %sat the reach", side) << "10" << n(sign * kReach) << false;
      QTest::addRow("y %sjust past", side) << "10" << n(sign * (kReach + 1)) << false;
    }
  }
  void savedPlaceWithinReach() {
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(bool, used);
    const fs::path ini = freshFolder("") / "pelorin.ini";
    writeFile(ini, "[window]\nzoom=2\nx=" + x.toStdString() + "\ny=" + y.toStdString() + "\n");
    Settings settings(ini);
    const WindowPlacement read = settings.settings.read();
    QCOMPARE(read.zoom, 2);
    if (used) {
      QCOMPARE(read.position, std::optional<QPoint>(QPoint(x.toInt(), y.toInt())));
      QVERIFY2(settings.reports.empty(), joined(settings.reports).c_str());
    } else {
      QVERIFY(!read.position);
      QCOMPARE(settings.reports.size(), std::size_t{1});
      const std::string wrong =
          x.toInt() == 10 ? "window/y = \"" + y.toStdString() : "window/x = \"" + x.toStdString();
      QVERIFY2(mentions(settings.reports, wrong), joined(settings.reports).c_str());
      QVERIFY2(mentions(settings.reports, reportedName(ini)), joined(settings.reports).c_str());
    }
  }

  // A damaged file means the defaults and one line; at the first save the
  // file as it was is kept beside it, and the settings are saved anew. Later
  // saves write the settings file in place and leave the kept copy as it was.
  void damagedFileIsSetAsideOnce_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("a section never closed") << QByteArray("[window\nzoom=3\n");
    QTest::newRow("not UTF-8") << QByteArray("[window]\nzoom=3\n\xff\xfe\n");
    // Valid UTF-8, which only its NUL bytes make damage.
    static const char kWithNul[] = "[window]\nzoom=3\0\nx=5\ny=5\n";
    QTest::newRow("NUL bytes") << QByteArray(kWithNul, sizeof kWithNul - 1);
    QTest::newRow("too large") << QByteArray(70000, 'a');
  }
  void damagedFileIsSetAsideOnce() {
    QFETCH(QByteArray, bytes);
    const fs::path ini = freshFolder("") / "pelorin.ini";
    const std::string damaged = bytes.toStdString();
    writeFile(ini, damaged);
    Settings settings(ini);
    QCOMPARE(settings.settings.read(), WindowPlacement{});
    QCOMPARE(settings.reports.size(), std::size_t{1});
    QVERIFY2(mentions(settings.reports, reportedName(ini) + ": is damaged"),
             joined(settings.reports).c_str());
    QCOMPARE(contents(ini), damaged);

    settings.settings.write(placement(3, false));
    QCOMPARE(damagedCopies(ini), std::vector<std::string>{"pelorin.ini.damaged"});
    const fs::path aside = withSuffix(ini, ".damaged");
    QCOMPARE(contents(aside), damaged);
    QVERIFY(contents(ini).find("zoom=3") != std::string::npos);
    QCOMPARE(settings.reports.size(), std::size_t{2});
    QVERIFY2(mentions(settings.reports, reportedName(aside)), joined(settings.reports).c_str());
    QVERIFY2(!mentions(settings.reports, "cannot be written"), joined(settings.reports).c_str());
    const auto keptAt = fs::last_write_time(aside);

    settings.settings.write(placement(4, true));
    settings.settings.write(placement(2, true));
    QCOMPARE(damagedCopies(ini), std::vector<std::string>{"pelorin.ini.damaged"});
    QCOMPARE(contents(aside), damaged);
    QCOMPARE(fs::last_write_time(aside), keptAt);
    QCOMPARE(Settings(ini).settings.read(), placement(2, true));
    QCOMPARE(settings.reports.size(), std::size_t{2});
  }

  // A hand edit that Qt's reader skips without a word (a line without "=")
  // is told at load with its line; what was understood is used; before the
  // first save the file is kept as it was, and the report says what
  // happened.
  void handEditIsToldAndKept_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a colon for the equals sign")
        << QByteArray("[window]\nzoom: 3\nx=40\ny=50\n") << 2 << "zoom: 3";
    QTest::newRow("a word alone") << QByteArray("; mine\n[window]\nx=40\ny=50\n\nontop\n") << 6
                                  << "ontop";
  }
  void handEditIsToldAndKept() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, shown);
    const fs::path ini = freshFolder("") / "pelorin.ini";
    const std::string edited = bytes.toStdString();
    writeFile(ini, edited);
    Settings settings(ini);
    QCOMPARE(settings.settings.read(), placement(1, false, QPoint(40, 50)));
    QCOMPARE(settings.reports.size(), std::size_t{1});
    const std::string where = reportedName(ini) + ":" + std::to_string(line) + ": ";
    QVERIFY2(mentions(settings.reports, where), joined(settings.reports).c_str());
    QVERIFY2(mentions(settings.reports, "\"" + shown.toStdString() + "\""),
             joined(settings.reports).c_str());

    settings.settings.write(placement(3, false, QPoint(40, 50)));
    QCOMPARE(contents(withSuffix(ini, ".damaged")), edited);
    QCOMPARE(Settings(ini).settings.read(), placement(3, false, QPoint(40, 50)));
    QCOMPARE(settings.reports.size(), std::size_t{2});
    QVERIFY2(mentions(settings.reports, reportedName(withSuffix(ini, ".damaged"))),
             joined(settings.reports).c_str());
    QVERIFY2(!mentions(settings.reports, "cannot be written"), joined(settings.reports).c_str());
  }

  // Each damaged file is kept: one found damaged in a later run goes beside
  // the copies already there, numbered, and none is overwritten.
  void everyDamagedCopyIsKept() {
    const fs::path ini = freshFolder("") / "pelorin.ini";
    const std::vector<std::string> damages = {"[window\nfirst\n", "[window\nsecond\n",
                                              "[window\nthird\n"};
    for (const std::string& damaged : damages) {
      writeFile(ini, damaged);
      Settings run(ini);
      run.settings.read();
      run.settings.write(placement(2, false));
    }
    QCOMPARE(damagedCopies(ini),
             (std::vector<std::string>{"pelorin.ini.damaged", "pelorin.ini.damaged.1",
                                       "pelorin.ini.damaged.2"}));
    QCOMPARE(contents(withSuffix(ini, ".damaged")), damages[0]);
    QCOMPARE(contents(withSuffix(ini, ".damaged.1")), damages[1]);
    QCOMPARE(contents(withSuffix(ini, ".damaged.2")), damages[2]);
  }

  // Two running copies both read the damaged file; the first to save sets it
  // aside and writes a good one, which the second must not set aside: it is
  // not the file it read as damaged.
  void twoCopiesSetAsideOnlyTheDamagedFile() {
    const fs::path ini = freshFolder("") / "pelorin.ini";
    const std::string damaged = "[window\nzoom=3\n";
    writeFile(ini, damaged);
    RunningCopy first(ini, 3);
    RunningCopy second(ini, 4);
    QVERIFY(first.hasRead() && second.hasRead());
    const QString firstSaid = first.save();
    const QString secondSaid = second.save();
    QCOMPARE(damagedCopies(ini), std::vector<std::string>{"pelorin.ini.damaged"});
    QCOMPARE(contents(withSuffix(ini, ".damaged")), damaged);
    QCOMPARE(Settings(ini).settings.read(), placement(4, true));
    QVERIFY2(firstSaid.contains(QStringLiteral(".damaged")), qPrintable(firstSaid));
    QVERIFY2(!secondSaid.contains(QStringLiteral(".damaged")), qPrintable(secondSaid));
  }

  // Keys the program does not know, a newer version's or the user's own,
  // stay in the file when it saves.
  void otherKeysStay() {
    const fs::path ini = freshFolder("") / "pelorin.ini";
    writeFile(ini, "[window]\nzoom=2\n[later]\nsomething=kept\n");
    Settings settings(ini);
    QCOMPARE(settings.settings.read().zoom, 2);
    settings.settings.write(placement(3, false));
    QVERIFY(contents(ini).find("something=kept") != std::string::npos);
    QVERIFY(contents(ini).find("zoom=3") != std::string::npos);
    QVERIFY2(settings.reports.empty(), joined(settings.reports).c_str());
  }

#ifndef _WIN32
  // A named pipe in the file's place is read as no file, and a save neither
  // waits for a reader nor replaces it: the window would freeze, and a fish
  // on the hook would be lost. Said once.
  void namedPipeIsLeftAlone() {
    const fs::path ini = freshFolder("") / "pelorin.ini";
    QCOMPARE(mkfifo(ini.c_str(), 0644), 0);
    Settings settings(ini);
    auto saves = std::async(std::launch::async, [&] {
      settings.settings.read();
      for (int zoom = 1; zoom <= 3; ++zoom) settings.settings.write(placement(zoom, true));
    });
    if (!doneInTime(saves, ini)) QFAIL("the save waited on the named pipe");
    QVERIFY(fs::is_fifo(fs::symlink_status(ini)));
    QCOMPARE(settings.reports.size(), std::size_t{1});
    QVERIFY2(mentions(settings.reports, reportedName(ini) + ": "),
             joined(settings.reports).c_str());
    QCOMPARE(damagedCopies(ini), std::vector<std::string>{});
  }

  // A link to a device or to a pipe, the usual way to keep a program from
  // saving, means "do not save": said once, and the device stays a device
  // even for root, who may replace it. The device is a node of the test's
  // own, the same as /dev/null.
  void linkToDeviceOrPipeMeansNoSaving_data() {
    QTest::addColumn<QString>("target");
    if (geteuid() == 0) QTest::newRow("a device") << "device";
    QTest::newRow("a named pipe") << "pipe";
  }
  void linkToDeviceOrPipeMeansNoSaving() {
    QFETCH(QString, target);
    const fs::path folder = freshFolder("");
    const fs::path node = folder / "elsewhere" / "node";
    fs::create_directory(node.parent_path());
    if (target == "device") {
      QCOMPARE(mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    } else {
      QCOMPARE(mkfifo(node.c_str(), 0644), 0);
    }
    const fs::path ini = folder / "pelorin.ini";
    fs::create_symlink(node, ini);
    Settings settings(ini);
    auto saves = std::async(std::launch::async, [&] {
      QCOMPARE(settings.settings.read(), WindowPlacement{});
      for (int zoom = 1; zoom <= 3; ++zoom) settings.settings.write(placement(zoom, true));
    });
    if (!doneInTime(saves, node)) QFAIL("the save waited on the link's target");
    struct stat seen {};
    QCOMPARE(lstat(node.c_str(), &seen), 0);
    QVERIFY2(target == "device" ? S_ISCHR(seen.st_mode) : S_ISFIFO(seen.st_mode),
             "the link's target was replaced");
    if (target == "device") QCOMPARE(seen.st_rdev, makedev(1, 3));
    QVERIFY(fs::is_symlink(ini));
    // Nothing else was made beside the link or its target.
    QCOMPARE(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    QCOMPARE(std::distance(fs::directory_iterator(node.parent_path()), fs::directory_iterator()),
             1);
    QCOMPARE(settings.reports.size(), std::size_t{1});
    QVERIFY2(mentions(settings.reports, reportedName(ini) + ": "),
             joined(settings.reports).c_str());
  }

  // A link to a plain file (a folder of dotfiles) is saved through: the link
  // stays, its target takes the settings.
  void linkToAFileIsSavedThrough() {
    const fs::path folder = freshFolder("");
    fs::create_directory(folder / "dotfiles");
    const fs::path target = folder / "dotfiles" / "pelorin.ini";
    writeFile(target, kGood);
    const fs::path ini = folder / "pelorin.ini";
    fs::create_symlink(target, ini);
    Settings settings(ini);
    QCOMPARE(settings.settings.read(), placement(2, true, QPoint(40, 50)));
    settings.settings.write(placement(4, false, QPoint(1, 2)));
    QVERIFY(fs::is_symlink(ini));
    QCOMPARE(Settings(target).settings.read(), placement(4, false, QPoint(1, 2)));
    QVERIFY2(settings.reports.empty(), joined(settings.reports).c_str());
  }

  // A folder whose name is not UTF-8 holds the settings like any other; a
  // report names it with the odd bytes escaped.
  void folderNamedInOtherBytes() {
    const fs::path folder = freshFolder("") / "caf\xe9";
    fs::create_directory(folder);
    const fs::path ini = folder / "pelorin.ini";
    writeFile(ini, kGood);
    Settings settings(ini);
    QCOMPARE(settings.settings.read(), placement(2, true, QPoint(40, 50)));
    settings.settings.write(placement(3, false, QPoint(7, 8)));
    QCOMPARE(Settings(ini).settings.read(), placement(3, false, QPoint(7, 8)));
    writeFile(ini, "[window\n");
    Settings damaged(ini);
    damaged.settings.read();
    QCOMPARE(damaged.reports.size(), std::size_t{1});
    const std::string escaped = (folder.parent_path() / "caf\\xe9" / "pelorin.ini").string();
    QVERIFY2(mentions(damaged.reports, escaped + ": is damaged"), joined(damaged.reports).c_str());
  }
#endif
};

}  // namespace pelorin

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc == 4 && std::string_view(argv[1]) == "--copy")
    return pelorin::runAsACopy(argv[2], std::atoi(argv[3]));
  pelorin::SettingsFileTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "SettingsFileTest.moc"
