// The devices whose input reaches the game as device input (core/
// device_input.h) rather than through the library's keyboard and mouse:
// touch on the page in a browser. system_input_web.cpp and
// system_input_desktop.cpp each give all of it.
#pragma once

#include <allegro5/allegro.h>

// Starts them; their input goes to `queue` from then on.
void startDeviceInput(ALLEGRO_EVENT_QUEUE *queue);

// Says that live play has begun (the menu is done, no session plays back):
// a page shows its touch controls from here on.
void announceLivePlay();
