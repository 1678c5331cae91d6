// pelorin-play FILE: plays a PCM RIFF WAVE file on the sound server's default
// device and ends once it has been heard.
//
// The window starts it for each bite rather than playing the sound itself:
// the sound server's client library, and the codec libraries behind it, can
// never be unloaded once mapped, and the window runs all day. A program of
// its own costs the window nothing between bites.
//
// Exit status 0 when the sound played, 1 when it could not (why, on standard
// error, which the window sends to /dev/null: a sound that cannot play is
// silence there), 2 on a wrong command line.
#include <pulse/error.h>
#include <pulse/simple.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr int kFailed = 1;
constexpr int kMisuse = 2;
// Past the sound's own length, for the server to start and finish it.
constexpr unsigned kGraceSeconds = 10;

// A PCM sound: the bytes of its RIFF WAVE file, and where its samples lie
// in them.
struct Sound {
  pa_sample_spec shape{};
  std::string file;
  std::size_t begin = 0;
  std::size_t size = 0;

  const char* samples() const { return file.data() + begin; }
  unsigned seconds() const { return static_cast<unsigned>(size / pa_bytes_per_second(&shape)) + 1; }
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

// Nothing when the bytes hold anything but plain PCM samples.
std::optional<Sound> readWave(std::string bytes) {
  Sound sound;
  sound.file = std::move(bytes);
  const std::string& file = sound.file;
  if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WAVE") != 0) {
    return std::nullopt;
  }
  bool format = false;
  // Chunks are padded to an even length.
  for (std::size_t at = 12; at + 8 <= file.size();) {
    const std::size_t size = littleEndian(file.data() + at + 4, 4);
    const std::size_t body = at + 8;
    const std::size_t available = std::min(size, file.size() - body);
    if (file.compare(at, 4, "fmt ") == 0 && available >= 16) {
      const char* fmt = file.data() + body;
      const std::optional<pa_sample_format_t> sample = sampleFormat(littleEndian(fmt + 14, 2));
      if (littleEndian(fmt, 2) != 1 || !sample) return std::nullopt;
      sound.shape.format = *sample;
      sound.shape.channels =
          static_cast<std::uint8_t>(std::min<std::uint32_t>(littleEndian(fmt + 2, 2), 255));
      sound.shape.rate = littleEndian(fmt + 4, 4);
      format = pa_sample_spec_valid(&sound.shape) != 0;
      if (!format) return std::nullopt;
    } else if (file.compare(at, 4, "data") == 0 && format) {
      // A file cut short plays as far as it goes, in whole frames.
      const std::size_t frame = pa_frame_size(&sound.shape);
      sound.begin = body;
      sound.size = available / frame * frame;
      if (sound.size == 0) return std::nullopt;
      return sound;
    }
    if (size >= file.size() - body) break;
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

// The desktop's mixer lists the stream under the game's name and icon. A
// game's role, not an event's: mixers file event sounds under the system's
// own sounds, where no one would look for the game.
void nameTheStream() {
  std::string properties =
      "media.role=game application.id=" PELORIN_APP_ID " application.icon_name=" PELORIN_APP_ID;
  // The user's own properties come last and win.
  if (const char* own = std::getenv("PULSE_PROP")) properties += std::string(" ") + own;
  setenv("PULSE_PROP", properties.c_str(), 1);
}

// 0, or the error that stopped the reading.
int readFile(const char* name, std::string& bytes) {
  std::FILE* file = std::fopen(name, "rb");
  if (!file) return errno;
  char buffer[1 << 16];
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    bytes.append(buffer, read);
  }
  const int error = std::ferror(file) ? errno : 0;
  std::fclose(file);
  return error;
}

int fail(const char* file, const std::string& why) {
  std::fprintf(stderr, "pelorin-play: %s: %s\n", file, why.c_str());
  return kFailed;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pelorin-play FILE.wav\n");
    return kMisuse;
  }
  const char* name = argv[1];
  std::string bytes;
  if (const int error = readFile(name, bytes)) return fail(name, std::strerror(error));
  const std::optional<Sound> sound = readWave(std::move(bytes));
  if (!sound) return fail(name, "not a RIFF WAVE file of 8 to 32 bit PCM samples");

  // A server that takes the stream and never plays it must not keep a
  // player, and with it the next bite's sound, waiting for ever.
  // Whatever the program that started this one did with the signal.
  std::signal(SIGALRM, SIG_DFL);
  sigset_t alarmOnly;
  sigemptyset(&alarmOnly);
  sigaddset(&alarmOnly, SIGALRM);
  sigprocmask(SIG_UNBLOCK, &alarmOnly, nullptr);
  alarm(sound->seconds() + kGraceSeconds);

  nameTheStream();
  int error = 0;
  pa_simple* stream = pa_simple_new(nullptr, "Pelorin", PA_STREAM_PLAYBACK, nullptr, "bite",
                                    &sound->shape, nullptr, nullptr, &error);
  if (!stream) return fail(name, std::string("no sound server: ") + pa_strerror(error));
  // Written at once, as the server's buffer holds two seconds; the stream
  // must stay until the server has played it all.
  const bool played = pa_simple_write(stream, sound->samples(), sound->size, &error) == 0 &&
                      pa_simple_drain(stream, &error) == 0;
  pa_simple_free(stream);
  if (!played) return fail(name, std::string("the sound server stopped: ") + pa_strerror(error));
  return 0;
}
