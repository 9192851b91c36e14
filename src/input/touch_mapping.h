// What a touch stands for: the key or the click that a keyboard and a mouse
// would have given. The game's handlers, its recordings and their playback
// only ever see those.
#pragma once

#include "core/device_input.h"
#include "core/game_state.h"
#include "world/block.h"

#include <allegro5/events.h>

// The key event or the mouse-button press for a touch. A tap is a press at
// its game pixel: with the primary button on the HUD's band (Save, Load)
// and on a solid cell, which only digging changes; with the other button on
// an open cell, which only placing fills. So a finger never needs a mode.
// False for a pad's input (pad_mapping.h).
bool keyOrClickFor(const DeviceInput &input, const GameState &state, const Block *grid, ALLEGRO_EVENT &event);
