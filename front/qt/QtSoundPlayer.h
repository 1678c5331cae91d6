#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/ExecutableFolder.h"
#include "toolkit/Controls.h"

class QLibrary;
class QSocketNotifier;

namespace pelorin {

// Plays in the background, at the first sound starting or loading a player
// that the window does not link: a game that never hears a bite never maps
// the sound system in. A missing file, one that cannot be decoded, no sound
// server or device, or no player at all is the same as silence: the game
// never hears of it.
//
// On Linux each sound plays through a program of its own, pelorin-play,
// started for it, so no sound library ever maps into the window
// (QtSoundPlayerLinux.cpp). On Windows it plays through the system's player,
// PlaySound of winmm, from a module loaded at the first sound (see
// SoundModule.h, QtSoundPlayerWindows.cpp).
class QtSoundPlayer final : public SoundPlayer {
 public:
  // Looks for the player where the program is installed.
  QtSoundPlayer();
  // Looks for it in these folders, in order.
  explicit QtSoundPlayer(std::vector<std::filesystem::path> playerFolders);
  // A sound still playing ends with the window.
  ~QtSoundPlayer() override;
  // On Linux a sound asked for while the last one still plays is left out:
  // it would be the same bite's chime over itself. Windows' player starts it
  // over instead.
  void play(const std::filesystem::path& file) override;

 private:
  std::optional<std::vector<std::filesystem::path>> playerFolders_;
  bool looked_ = false;
#ifdef _WIN32
  // The module's player, loaded at the first sound; null when there is none.
  SoundPlayer* player();

  std::unique_ptr<QLibrary> module_;
  std::unique_ptr<SoundPlayer> player_;
#else
  // The player program, looked for at the first sound; null when there is none.
  const std::filesystem::path* player();
  // Collects the player's process once it has ended, so none is left a zombie.
  void reap();
  void forget();

  std::optional<std::filesystem::path> player_;
  // The running player's process, 0 for none; and a descriptor of it that
  // turns readable when it ends (a pidfd), -1 where there is none, as then
  // the next sound collects it.
  int playing_ = 0;
  int playingEnd_ = -1;
  std::unique_ptr<QSocketNotifier> ended_;
#endif
};

// Beside the program, as it is built, and in ../lib/games/pelorin, as installed.
inline std::vector<std::filesystem::path> soundPlayerFolders() {
  const std::filesystem::path beside = executableFolder();
  return {beside, beside.parent_path() / "lib" / "games" / "pelorin"};
}

}  // namespace pelorin
