// On the desktop every device the game reads comes through the library.
#include "core/system_input.h"

void startDeviceInput(ALLEGRO_EVENT_QUEUE *) {}

void announceLivePlay() {}
