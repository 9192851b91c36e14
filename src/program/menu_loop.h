// The start menu's wait: clicks of the mouse, taps and a pad's cursor,
// until New World or Load World.
#pragma once

#include "core/game_state.h"
#include "input/pad_mapping.h"
#include "view/presentation.h"
#include "view/start_menu.h"

#include <allegro5/allegro.h>

// Waits for clicks in the start window in `display`: a mouse's, a tap's,
// or a pad's at the face its cursor is on (`pads`); then opens the game's
// window as openChosenWindow does (view/start_menu.h) and returns its state.
// Closing the start window quits.
GameState runStartMenu(GameState state, const MenuLook &look, ALLEGRO_DISPLAY *&display, ALLEGRO_EVENT_QUEUE *queue,
                       ALLEGRO_EVENT event, Pads &pads, double handScale, Presentation &shown);
