// Gamepads as keys and clicks: what every platform's pads (the library's
// joysticks on the desktop, the page's gamepads in a browser) become, once
// each platform has named their controls as the browsers' standard mapping
// does. Walking, jumping and the blocks are the keys; the triggers click at
// an aim cursor that the right stick moves over the picture, a 10-pixel
// slot at a time, the slots a click lands in.
#pragma once

#include "core/device_input.h"
#include "core/game_state.h"

#include <allegro5/allegro.h>

#include <cstdint>

// The standard mapping's controls that the game uses.
enum PadButton : int32_t {
    padA = 0,
    padLeftShoulder = 4,
    padRightShoulder = 5,
    padLeftTrigger = 6,
    padRightTrigger = 7,
    padUp = 12,
    padDown = 13,
    padLeft = 14,
    padRight = 15,
};
enum PadAxis : int32_t { padLeftX = 0, padLeftY = 1, padRightX = 2, padRightY = 3 };

// A stick counts as pushed past this much of its travel, and as back once
// under the lower mark: a worn stick that rests a little off its centre
// (drift) holds nothing, and one held at the edge does not flicker.
constexpr int32_t stickPushed = 500;
constexpr int32_t stickBack = 300;
// A trigger clicks once pressed this far, and again only after coming back.
constexpr int32_t triggerPressed = 500;
constexpr int32_t triggerBack = 300;

struct PadSlot {
    bool connected;
    int16_t buttons[padButtonCount]; // how far each is pressed
    int16_t axes[padAxisCount];
    int8_t walk;        // the left stick's direction past its dead zone: -1, 0 or 1
    int8_t aim[2];      // the right stick's, across and down
    int8_t menuMove[2]; // the left stick's, across and down, in the start menu
    bool triggers[2];   // left and right, past their mark
};

// The aim cursor: the slot a click at it lands in, shown while a pad plays.
struct AimCursor {
    int32_t slotX, slotY;
    bool placed; // once it has been put anywhere
    bool shown;
    int32_t homeX, homeY; // the player's slot, when last told
    int32_t wait[2]; // ticks until a held stick steps again, across and down
};

struct Pads {
    PadSlot pad[maxPads];
    uint8_t held[3]; // the keys left, right and up, as the pads hold them
    AimCursor cursor;
};

// The keys and clicks one input stands for, in the order they happen.
struct PadEvents {
    ALLEGRO_EVENT events[6];
    int count;
};

// In play: the left stick or the D-pad walk, A or the D-pad's up jumps, the
// shoulders choose the previous and next block, the right trigger clicks the
// primary button at the cursor and the left one the other. A pad that goes
// lets go of everything it held; with two pads, either plays.
PadEvents takePadInput(Pads &pads, const DeviceInput &input, const GameState &state);

// The player's slot on the display, (slotX, slotY), once a tick: the
// cursor keeps its place beside the player where the player moves on the
// display (near the world's edges, where the view stops), and shows on the
// player. Never told, it shows in the middle of the display.
void followPlayer(AimCursor &cursor, int32_t slotX, int32_t slotY, const GameState &state);

// A tick of play: a right stick held on steps the cursor again, in steps
// that come faster once it is pushed to its end.
void stepAimCursor(Pads &pads, const GameState &state);

// The game pixel that a click at the cursor names: in its slot, on the
// display.
void aimPixel(const AimCursor &cursor, const GameState &state, int32_t &x, int32_t &y);

// In the start menu, whose faces the cursor moves between: a move across
// or down (from the D-pad or either stick), and whether A or the right
// trigger was pressed.
struct MenuPadAction {
    int8_t across, down;
    bool confirm;
};
MenuPadAction takeMenuPadInput(Pads &pads, const DeviceInput &input);

// Ticks before a held stick steps the cursor again, and between steps.
constexpr int32_t aimFirstRepeat = 15;
constexpr int32_t aimRepeat = 5;
constexpr int32_t aimFastRepeat = 1;
// A stick pushed at least this far steps at the fast rate.
constexpr int32_t aimFastPush = 900;
