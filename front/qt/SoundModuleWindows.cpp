// Windows' own player for the bite sound: PlaySound of winmm, which reads and
// plays a WAV file by itself, without Qt Multimedia.
#include <windows.h>
// windows.h first: mmsystem.h needs its types.
#include <mmsystem.h>

#include "front/qt/SoundModule.h"

namespace pelorin {

namespace {

class SystemSoundPlayer final : public SoundPlayer {
 public:
  // A sound still playing stops before the module's code may go.
  ~SystemSoundPlayer() override { PlaySoundW(nullptr, nullptr, 0); }

  void play(const std::filesystem::path& file) override {
    // SND_ASYNC returns at once, and a new bite cuts the one before short.
    // SND_NODEFAULT keeps a file that cannot be played, or no sound device,
    // silent instead of the system's default chime.
    PlaySoundW(file.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
  }
};

}  // namespace

}  // namespace pelorin

extern "C" __declspec(dllexport) pelorin::SoundPlayer* pelorin_make_sound_player() {
  return new pelorin::SystemSoundPlayer;
}
