#pragma once

#include "toolkit/Controls.h"

namespace pelorin {

// On Windows the bite sound's player lives in a module of its own, loaded at
// the first bite, so that there too the window itself holds no sound code
// until it is needed. (Linux starts a player program instead: front/play.)
//
// The module exports one function under this name, of this type; the player
// it makes is the caller's to delete.
inline constexpr char kSoundModuleFactory[] = "pelorin_make_sound_player";
using SoundModuleFactory = SoundPlayer* (*)();

// The module's file name without the platform's suffix (".dll").
inline constexpr char kSoundModuleName[] = "pelorin-sound";

}  // namespace pelorin
