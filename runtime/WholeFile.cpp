#include "runtime/WholeFile.h"

#include <utility>

namespace pelorin {

// The same on every system: what differs is how a handle is closed.
WholeFile::WholeFile(WholeFile&& other) noexcept { *this = std::move(other); }

WholeFile& WholeFile::operator=(WholeFile&& other) noexcept {
  if (this == &other) return *this;
  close();
  kind_ = other.kind_;
  bytes_ = std::move(other.bytes_);
  whole_ = other.whole_;
  cause_ = std::move(other.cause_);
  place_ = std::move(other.place_);
  handle_ = other.handle_;
  device_ = other.device_;
  identity_ = other.identity_;
  mode_ = other.mode_;
  other.handle_ = -1;
  return *this;
}

WholeFile::~WholeFile() { close(); }

}  // namespace pelorin
