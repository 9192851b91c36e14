// Desktop gamepads through SDL's game controllers: SDL keeps a database of
// pads and their layouts (its own, Linux's evdev layout for pads it has
// not met, and a player's own in SDL_GAMECONTROLLERCONFIG), and names every
// control as the browsers' standard mapping does. A joystick SDL cannot lay
// out is a pad of unknown layout.
#pragma once

#include "core/system_input.h"

#include <SDL.h>

struct SdlPads {
    SDL_JoystickID instance[maxPads]; // -1 for a free place
    SDL_GameController *controller[maxPads];
    SDL_Joystick *joystick[maxPads]; // a joystick of unknown layout, kept to hear it go
};

SdlPads noSdlPads();

// The device inputs one of SDL's events stands for: a pad that came or
// went, a button, a stick's axis or a trigger. None for any other event,
// nor for a pad past the fourth.
DeviceInputs padInputsOf(SdlPads &pads, const SDL_Event &event);

// Closes every pad.
void closeSdlPads(SdlPads &pads);
