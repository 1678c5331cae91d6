#pragma once

#include <filesystem>

namespace pelorin {

// Where an installed program keeps what is the user's own: the catch log and
// the user's message file, and the settings. On Windows both are
// %APPDATA%\Pelorin, the roaming profile's folder, which goes with the user
// from one computer to the next; elsewhere they are the XDG folders
// (~/.local/share/pelorin and ~/.config/pelorin), named in the system's own
// bytes. On Windows, needs the Qt application object to exist.
std::filesystem::path userDataFolder();
std::filesystem::path userConfigFolder();

}  // namespace pelorin
