// The bite sound on Linux: pelorin-play, started for each sound.
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#include <system_error>

#include "front/qt/QtSoundPlayer.h"

namespace pelorin {

namespace {

constexpr char kPlayerName[] = "pelorin-play";

// No shell, nothing of the window's terminal (a player that cannot play
// says why to /dev/null) and none of its other open files.
pid_t startPlayer(const std::filesystem::path& player, const std::filesystem::path& file) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  char* arguments[] = {const_cast<char*>(player.c_str()), const_cast<char*>(file.c_str()), nullptr};
  pid_t child = 0;
  const int failed = posix_spawn(&child, player.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? 0 : child;
}

// A descriptor that turns readable when the process ends; -1 on a system
// without them (Linux before 5.3).
int endOf(pid_t child) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, child, 0));
#else
  (void)child;
  return -1;
#endif
}

}  // namespace

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::QtSoundPlayer(std::vector<std::filesystem::path> playerFolders)
    : playerFolders_(std::move(playerFolders)) {}

QtSoundPlayer::~QtSoundPlayer() {
  if (playing_ != 0) {
    kill(playing_, SIGKILL);
    waitpid(playing_, nullptr, 0);
  }
  forget();
}

const std::filesystem::path* QtSoundPlayer::player() {
  if (looked_) return player_ ? &*player_ : nullptr;
  looked_ = true;
  if (!playerFolders_) playerFolders_ = soundPlayerFolders();
  for (const std::filesystem::path& folder : *playerFolders_) {
    std::filesystem::path program = folder / kPlayerName;
    std::error_code error;
    if (std::filesystem::is_regular_file(program, error) && access(program.c_str(), X_OK) == 0) {
      player_ = std::move(program);
      break;
    }
  }
  return player_ ? &*player_ : nullptr;
}

void QtSoundPlayer::reap() {
  // Not ours to collect any more (-1) counts as ended too.
  if (playing_ == 0 || waitpid(playing_, nullptr, WNOHANG) == 0) return;
  playing_ = 0;
  // Not deleted here: this may run from the notifier's own signal.
  if (ended_) ended_->setEnabled(false);
}

void QtSoundPlayer::forget() {
  ended_.reset();
  if (playingEnd_ >= 0) close(playingEnd_);
  playingEnd_ = -1;
}

void QtSoundPlayer::play(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return;
  reap();
  if (playing_ != 0) return;
  forget();
  const std::filesystem::path* program = player();
  if (!program) return;
  playing_ = startPlayer(*program, file);
  if (playing_ == 0) return;
  playingEnd_ = endOf(playing_);
  if (playingEnd_ < 0) return;
  ended_ = std::make_unique<QSocketNotifier>(playingEnd_, QSocketNotifier::Read);
  QObject::connect(ended_.get(), &QSocketNotifier::activated, [this] { reap(); });
}

}  // namespace pelorin
