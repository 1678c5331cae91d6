#include "front/qt/SoundModule.h"

#include <pulse/simple.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace pelorin {

namespace {

// A PCM sound: the bytes of its RIFF WAVE file, and where its samples lie
// in them.
struct Sound {
  pa_sample_spec spec{};
  std::string file;
  std::size_t begin = 0;
  std::size_t size = 0;

  const char* samples() const { return file.data() + begin; }
  std::chrono::milliseconds duration() const {
    return std::chrono::milliseconds(size * 1000 / pa_bytes_per_second(&spec));
  }
};

std::uint32_t littleEndian(const char* bytes, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

std::optional<pa_sample_format_t> sampleFormat(std::uint32_t bits) {
  switch (bits) {
    case 8:
      return PA_SAMPLE_U8;
    case 16:
      return PA_SAMPLE_S16LE;
    case 24:
      return PA_SAMPLE_S24LE;
    case 32:
      return PA_SAMPLE_S32LE;
    default:
      return std::nullopt;
  }
}

// Nothing when the file cannot be read or holds anything but plain PCM: the
// caller plays nothing then.
std::optional<Sound> readWave(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Sound sound;
  sound.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const std::string& bytes = sound.file;
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    return std::nullopt;
  }
  bool format = false;
  // Chunks are padded to an even length.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::size_t size = littleEndian(bytes.data() + at + 4, 4);
    const std::size_t body = at + 8;
    const std::size_t available = std::min(size, bytes.size() - body);
    if (bytes.compare(at, 4, "fmt ") == 0 && available >= 16) {
      const char* fmt = bytes.data() + body;
      const std::optional<pa_sample_format_t> sample = sampleFormat(littleEndian(fmt + 14, 2));
      if (littleEndian(fmt, 2) != 1 || !sample) return std::nullopt;
      sound.spec.format = *sample;
      sound.spec.channels =
          static_cast<std::uint8_t>(std::min<std::uint32_t>(littleEndian(fmt + 2, 2), 255));
      sound.spec.rate = littleEndian(fmt + 4, 4);
      format = pa_sample_spec_valid(&sound.spec) != 0;
      if (!format) return std::nullopt;
    } else if (bytes.compare(at, 4, "data") == 0 && format) {
      // A file cut short plays as far as it goes, in whole frames.
      const std::size_t frame = pa_frame_size(&sound.spec);
      sound.begin = body;
      sound.size = available / frame * frame;
      if (sound.size == 0) return std::nullopt;
      return sound;
    }
    if (size >= bytes.size() - body) break;
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

// Each sound on a thread of its own, with a connection of its own that ends
// with it: between bites the program keeps no sound thread and no connection
// to the sound server, so nothing of it wakes the program up.
class PulsePlayer final : public SoundPlayer {
 public:
  ~PulsePlayer() override { stop(); }

  void play(const std::filesystem::path& file) override {
    // A bite while the last one still rings starts the sound anew.
    stop();
    stopping_ = false;
    worker_ = std::thread([this, file] { ring(file); });
  }

 private:
  void stop() {
    if (!worker_.joinable()) return;
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }

  void ring(const std::filesystem::path& file) {
    const std::optional<Sound> sound = readWave(file);
    if (!sound) return;
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "Pelorin", PA_STREAM_PLAYBACK, nullptr, "bite",
                                      &sound->spec, nullptr, nullptr, &error);
    // No sound server, no device: silence.
    if (!stream) return;
    // The server's buffer holds two seconds, so a bite's sound goes into it
    // at once; the wait for it to be played can be cut short by a new bite
    // or the end of the program.
    bool played = pa_simple_write(stream, sound->samples(), sound->size, &error) == 0;
    if (played) {
      std::unique_lock lock(mutex_);
      played = !wake_.wait_for(lock, sound->duration(), [this] { return stopping_; });
    }
    if (played) {
      pa_simple_drain(stream, &error);
    } else {
      pa_simple_flush(stream, &error);
    }
    pa_simple_free(stream);
  }

  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
};

}  // namespace

}  // namespace pelorin

extern "C" __attribute__((visibility("default"))) pelorin::SoundPlayer*
pelorin_make_sound_player() {
  return new pelorin::PulsePlayer;
}
