// Gamepads as keys and clicks: what every platform's pads (SDL's game
// controllers on the desktop, the page's gamepads in a browser) become, once
// each platform has named their controls as the browsers' standard mapping
// does. Walking and jumping are what a pad holds (input_record.h merges it
// with the other devices); the shoulders choose a block; the triggers click
// at an aim cursor that the right stick moves over the picture, a 10-pixel
// slot at a time, the slots a click lands in.
#pragma once

#include "core/device_input.h"
#include "core/game_state.h"
#include "view/aim_cursor.h"

#include <allegro5/allegro.h>

#include <cstdint>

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
    bool unknown; // a layout the platform does not know: the pad does nothing
    int16_t buttons[padButtonCount]; // how far each is pressed
    int16_t axes[padAxisCount];
    int8_t walk;        // the left stick's direction past its dead zone: -1, 0 or 1
    int8_t aim[2];      // the right stick's, across and down
    int8_t menuMove[2]; // the left stick's, across and down, in the start menu
    bool triggers[2];   // left and right, past their mark
    // Controls held at a hand-over (latchPad): at rest for the game until
    // they have come back. A bit a button, then one an axis.
    uint32_t latched;
};

struct Pads {
    PadSlot pad[maxPads];
    AimCursor cursor;
};

// What a pad holds in play: the left stick or the D-pad walk, A or the
// D-pad's up jumps.
struct PadHolds {
    bool left, right, up;
};
PadHolds padHolds(const PadSlot &pad);

// The keys and clicks one input makes happen, in order: the shoulders
// choose the previous and next block (a digit's press and release), the
// right trigger clicks the primary button at the cursor and the left one
// the other. A pad that goes lets go of everything it held; a pad of
// unknown layout is kept apart and does nothing.
struct PadEvents {
    ALLEGRO_EVENT events[2];
    int count;
};
PadEvents takePadInput(Pads &pads, const DeviceInput &input, const GameState &state);

// A hand-over (from the start menu to play, or the focus coming back): what
// the pad has pressed, pulled or pushed counts as at rest until let go, so
// nothing done before becomes play. `everything` false latches only what
// acts once (the triggers and shoulders): a stick or button that holds
// holds on.
void latchPad(PadSlot &pad, bool everything);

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
