// What a pad points at: the aim cursor over the picture, and the start
// menu's face it has chosen. A white frame in a black one, so that it shows
// on every block, drawn with one white pixel stretched into bars.
#pragma once

#include "core/game_state.h"
#include "core/pad_mapping.h"

#include <allegro5/allegro.h>

// A frame round the rectangle at (x, y) of `width` by `height`, outside it.
void drawAimFrame(ALLEGRO_BITMAP *white, int x, int y, int width, int height);

// The slot of the player's top left corner, where the cursor shows.
void playerSlot(const GameState &state, int32_t &slotX, int32_t &slotY);

// A frame round the cell that a click at the cursor acts on, where the view
// draws that cell; in the HUD's band, where no cell is drawn, round the
// cursor's slot.
void drawAimCursor(ALLEGRO_BITMAP *white, const GameState &state, const AimCursor &cursor);
