// pelorin-play FILE: plays a PCM RIFF WAVE file on the sound server's default
// device and ends once it has been heard; of a file longer than five seconds,
// the first five.
//
// The window starts it for each bite rather than playing the sound itself:
// the sound server's client library, and the codec libraries behind it, can
// never be unloaded once mapped, and the window runs all day. A program of
// its own costs the window nothing between bites.
//
// Exit status 0 when the sound played, 1 when it could not (why, on standard
// error, which the window sends to /dev/null: a sound that cannot play is
// silence there), 2 on a wrong command line.
#include <fcntl.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <sys/stat.h>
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
// A bite sound lasts about a second; a file that would play longer (a header
// that says 1 Hz, a data chunk of gigabytes) plays this much of it at most,
// so that the next bite finds the player free again.
constexpr unsigned kLongestSeconds = 5;

// A PCM sound: its shape, and the samples that are played of it.
struct Sound {
  pa_sample_spec shape{};
  std::string samples;

  unsigned seconds() const {
    return static_cast<unsigned>(samples.size() / pa_bytes_per_second(&shape)) + 1;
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

// A plain file open for reading, read at any offset.
class WaveFile {
 public:
  // -1 in fd() when it cannot be opened, with the cause in error(); a pipe
  // or a device is not opened for long, and not waited on.
  explicit WaveFile(const char* name) {
    fd_ = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
      error_ = std::strerror(errno);
      return;
    }
    struct stat seen {};
    if (fstat(fd_, &seen) != 0 || !S_ISREG(seen.st_mode)) {
      error_ = S_ISDIR(seen.st_mode) ? std::strerror(EISDIR) : "not a plain file";
      ::close(fd_);
      fd_ = -1;
      return;
    }
    size_ = static_cast<std::uint64_t>(seen.st_size);
  }
  ~WaveFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  WaveFile(const WaveFile&) = delete;
  WaveFile& operator=(const WaveFile&) = delete;

  bool opened() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }
  std::uint64_t size() const { return size_; }

  // `count` bytes from `at`, fewer at the end; an empty string for none, with
  // error() set when the reading failed.
  std::string read(std::uint64_t at, std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t held = 0;
    while (held < count) {
      const ssize_t got =
          pread(fd_, bytes.data() + held, count - held, static_cast<off_t>(at + held));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) error_ = std::strerror(errno);
      if (got <= 0) break;
      held += static_cast<std::size_t>(got);
    }
    bytes.resize(held);
    return bytes;
  }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::string error_;
};

// Nothing when the file holds anything but plain PCM samples. The chunks are
// walked by their headers; of the samples, only what is played is read.
std::optional<Sound> readWave(WaveFile& file) {
  const std::string riff = file.read(0, 12);
  if (riff.size() < 12 || riff.compare(0, 4, "RIFF") != 0 || riff.compare(8, 4, "WAVE") != 0) {
    return std::nullopt;
  }
  Sound sound;
  bool format = false;
  // Chunks are padded to an even length.
  for (std::uint64_t at = 12; at + 8 <= file.size();) {
    const std::string header = file.read(at, 8);
    if (header.size() < 8) return std::nullopt;
    const std::uint64_t size = littleEndian(header.data() + 4, 4);
    const std::uint64_t body = at + 8;
    const std::uint64_t available = std::min(size, file.size() - body);
    if (header.compare(0, 4, "fmt ") == 0 && available >= 16) {
      const std::string fmt = file.read(body, 16);
      if (fmt.size() < 16) return std::nullopt;
      const std::optional<pa_sample_format_t> sample =
          sampleFormat(littleEndian(fmt.data() + 14, 2));
      if (littleEndian(fmt.data(), 2) != 1 || !sample) return std::nullopt;
      sound.shape.format = *sample;
      sound.shape.channels =
          static_cast<std::uint8_t>(std::min<std::uint32_t>(littleEndian(fmt.data() + 2, 2), 255));
      sound.shape.rate = littleEndian(fmt.data() + 4, 4);
      format = pa_sample_spec_valid(&sound.shape) != 0;
      if (!format) return std::nullopt;
    } else if (header.compare(0, 4, "data") == 0 && format) {
      // A file cut short plays as far as it goes, a long one as long as a
      // bite sound may, in whole frames.
      const std::uint64_t frame = pa_frame_size(&sound.shape);
      const std::uint64_t longest =
          std::uint64_t{kLongestSeconds} * pa_bytes_per_second(&sound.shape);
      const std::uint64_t played = std::min(available, longest) / frame * frame;
      if (played == 0) return std::nullopt;
      sound.samples = file.read(body, static_cast<std::size_t>(played));
      if (sound.samples.size() != played) return std::nullopt;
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
  WaveFile file(name);
  if (!file.opened()) return fail(name, file.error());
  const std::optional<Sound> sound = readWave(file);
  if (!sound && !file.error().empty()) return fail(name, file.error());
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
  const bool played =
      pa_simple_write(stream, sound->samples.data(), sound->samples.size(), &error) == 0 &&
      pa_simple_drain(stream, &error) == 0;
  pa_simple_free(stream);
  if (!played) return fail(name, std::string("the sound server stopped: ") + pa_strerror(error));
  return 0;
}
