// What a touch stands for: the key or the click that a keyboard and a mouse
// would have given. The game's handlers, its recordings and their playback
// only ever see those.
#pragma once

#include "core/device_input.h"
#include "core/game_state.h"
#include "world/block.h"

#include <allegro5/events.h>

constexpr int primaryMouseButton = 1;
constexpr int otherMouseButton = 2;

// The key event or the mouse-button press for one device input event. A
// tap is a press at its game pixel: with the primary button on the HUD's
// band (Save, Load) and on a solid cell, which only digging changes; with
// the other button on an open cell, which only placing fills. So a finger
// never needs a mode. False for an event that carries no device input.
bool keyOrClickFor(const ALLEGRO_EVENT &deviceEvent, const GameState &state, const Block *grid,
                   ALLEGRO_EVENT &event);
