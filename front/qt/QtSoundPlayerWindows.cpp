// The bite sound on Windows: the system's player, in a module loaded at the
// first sound.
#include <QLibrary>
#include <QString>
#include <system_error>

#include "front/qt/QtSoundPlayer.h"
#include "front/qt/SoundModule.h"

namespace pelorin {

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::QtSoundPlayer(std::vector<std::filesystem::path> playerFolders)
    : playerFolders_(std::move(playerFolders)) {}

// The player goes before its module, and stops the sound as it goes.
QtSoundPlayer::~QtSoundPlayer() { player_.reset(); }

SoundPlayer* QtSoundPlayer::player() {
  if (looked_) return player_.get();
  looked_ = true;
  if (!playerFolders_) playerFolders_ = soundPlayerFolders();
  for (const std::filesystem::path& folder : *playerFolders_) {
    auto module = std::make_unique<QLibrary>(
        QString::fromStdU16String((folder / kSoundModuleName).u16string()));
    const auto make = reinterpret_cast<SoundModuleFactory>(module->resolve(kSoundModuleFactory));
    if (!make) continue;
    player_.reset(make());
    module_ = std::move(module);
    break;
  }
  return player_.get();
}

void QtSoundPlayer::play(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return;
  if (SoundPlayer* sound = player()) sound->play(file);
}

}  // namespace pelorin
