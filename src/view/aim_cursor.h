// What a pad points at: the aim cursor over the picture, and the start
// menu's face it has chosen. A white frame in a black one, so that it shows
// on every block, drawn with one white pixel stretched into bars.
#pragma once

#include "core/game_state.h"

#include <allegro5/allegro.h>

#include <cstdint>

// The aim cursor: the slot a click at it lands in, shown while a pad plays.
struct AimCursor {
    int32_t slotX, slotY;
    bool placed; // once it has been put anywhere
    bool shown;
    int32_t homeX, homeY; // the player's slot, when last told
    int32_t wait[2]; // ticks until a held stick steps again, across and down
};

// A frame round the rectangle at (x, y) of `width` by `height`, outside it.
void drawAimFrame(ALLEGRO_BITMAP *white, int x, int y, int width, int height);

// The slot of the player's top left corner, where the cursor shows.
void playerSlot(const GameState &state, int32_t &slotX, int32_t &slotY);

// A frame round the cell that a click at the cursor acts on, where the view
// draws that cell; in the HUD's band, where no cell is drawn, round the
// cursor's slot.
void drawAimCursor(ALLEGRO_BITMAP *white, const GameState &state, const AimCursor &cursor);
