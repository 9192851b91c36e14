// Every device at once: the keyboard, the mouse, the touch controls and
// each pad say what they hold, and one record makes of it the keys and
// clicks the game knows. A movement key is held while any device holds it:
// the game hears its press when the first device takes it and its release
// when the last lets go. The game, its recordings and their playback only
// ever see those keys and clicks.
#pragma once

#include "core/device_input.h"
#include "core/game_state.h"
#include "input/pad_mapping.h"
#include "world/block.h"

#include <allegro5/allegro.h>

#include <cstdint>

// The devices that hold keys, a bit each.
enum InputDevice : int32_t { keyboardDevice = 0, touchDevice = 1, firstPadDevice = 2 };
constexpr int32_t inputDeviceCount = firstPadDevice + maxPads;
static_assert(inputDeviceCount <= 8, "a bit a device");

// The four movement entries of the game's keys, in the order a lost focus
// releases them.
constexpr int32_t movementEntryCount = 4;

struct InputRecord {
    Pads pads;                             // each pad's controls, and the aim cursor
    uint8_t heldBy[movementEntryCount];    // the devices holding each entry, a bit each
    uint8_t told[movementEntryCount];      // whether the game was told it is held
    bool away;                             // the window does not have the focus
};

// What the game handles for one event, in order.
struct InputEvents {
    ALLEGRO_EVENT events[8];
    int count;
    bool cursorMoved; // a pad's aim cursor may have moved, shown or gone
};

// The keys and clicks one event from the queue stands for, in play. Keys
// and clicks of the keyboard and the mouse come through as they are, but a
// movement key's press or release that changes nothing of what the devices
// hold together. A lost focus releases what the game holds (as its
// keys in `state` have it: up, down, left, right) and lets go of the
// keyboard and the touch controls; the pads' controls are still followed,
// and what they hold when the focus comes back holds again. A touch or a
// pad becomes its keys and clicks (touch_mapping.h, pad_mapping.h); a
// pad of unknown layout says so once. Ticks move the aim cursor.
InputEvents takeInput(InputRecord &record, const ALLEGRO_EVENT &event, const GameState &state, const Block *grid);

// Play begins: nothing a pad holds now (from the start menu) acts until it
// has been let go.
void beginPlay(InputRecord &record);
