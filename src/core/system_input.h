// The devices whose input reaches the game as device input (core/
// device_input.h) rather than through the library's keyboard and mouse:
// touch and gamepads on the page in a browser, SDL's game controllers on
// the desktop (system_pads_sdl.h). system_input_web.cpp,
// system_input_desktop.cpp and system_input_none.cpp (no devices) each give
// all of it.
#pragma once

#include "core/device_input.h"

#include <allegro5/allegro.h>

// Starts them; their input goes to `queue` from then on.
void startDeviceInput(ALLEGRO_EVENT_QUEUE *queue);

// Says that live play has begun (the menu is done, no session plays back):
// a page shows its touch controls from here on.
void announceLivePlay();

// The device inputs one event from the queue stands for: the one it
// carries. None for any other event.
struct DeviceInputs {
    DeviceInput inputs[2 * maxPads];
    int count;
};
DeviceInputs deviceInputsOf(const ALLEGRO_EVENT &event);

// How a player tells the game the layout of a pad it does not know: the
// end of the console's line about it.
const char *unknownPadAdvice();
