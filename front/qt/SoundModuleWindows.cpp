// Windows' own player for the bite sound: PlaySound of winmm, which plays a
// WAV file by itself, with no sound server to reach.
#include <windows.h>
// windows.h first: mmsystem.h needs its types.
#include <mmsystem.h>

#include <fstream>
#include <iterator>
#include <string>

#include "front/qt/SoundModule.h"

namespace pelorin {

namespace {

class SystemSoundPlayer final : public SoundPlayer {
 public:
  // The sound playing reads from `playing_`: it stops before that goes.
  ~SystemSoundPlayer() override { PlaySoundW(nullptr, nullptr, 0); }

  // PlaySound is handed the file's bytes, not its name: winmm opens files by
  // names in the ANSI code page (Wine's does, for one), so a folder named in
  // Japanese on a Western Windows would be silent.
  void play(const std::filesystem::path& file) override {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (bytes.empty()) return;
    if (bytes != playing_) {
      PlaySoundW(nullptr, nullptr, 0);
      playing_ = std::move(bytes);
    }
    // SND_ASYNC returns at once, and a new bite cuts the one before short.
    // SND_NODEFAULT keeps bytes that are no sound, or no sound device,
    // silent instead of the system's default chime.
    PlaySoundW(reinterpret_cast<LPCWSTR>(playing_.data()), nullptr,
               SND_ASYNC | SND_MEMORY | SND_NODEFAULT);
  }

 private:
  std::string playing_;
};

}  // namespace

}  // namespace pelorin

extern "C" __declspec(dllexport) pelorin::SoundPlayer* pelorin_make_sound_player() {
  return new pelorin::SystemSoundPlayer;
}
