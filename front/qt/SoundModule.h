#pragma once

#include "toolkit/Controls.h"

namespace pelorin {

// The bite sound's player lives in a module of its own, loaded at the first
// bite: the sound server's client library and the codec libraries behind it
// cost two megabytes and start-up time that a game which never hears a bite
// should not pay.
//
// The module exports one function under this name, of this type; the player
// it makes is the caller's to delete.
inline constexpr char kSoundModuleFactory[] = "pelorin_make_sound_player";
using SoundModuleFactory = SoundPlayer* (*)();

// The module's file name without the platform's suffix (".so", ".dll").
inline constexpr char kSoundModuleName[] = "pelorin-sound";

}  // namespace pelorin
