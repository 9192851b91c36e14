// Input from devices other than the keyboard and the mouse (a touch screen
// in a page): each device's platform code puts it into the event queue as
// one of these events, in game pixels, and the game turns it into the key
// or the click a keyboard and a mouse would have given.
#pragma once

#include <allegro5/allegro.h>

#include <cstdint>

enum class DeviceAction : int32_t {
    keyDown = 1, // a key held, by its library key code
    keyUp = 2,
    tap = 3, // a touch at a game pixel: a click, whose button follows from what lies there
};

struct DeviceInput {
    DeviceAction action;
    int32_t keycode; // for keyDown and keyUp
    int32_t x, y;    // for tap: game pixels
};

constexpr ALLEGRO_EVENT_TYPE deviceInputEventType = ALLEGRO_GET_EVENT_TYPE('C', 'l', 'd', 'i');

ALLEGRO_EVENT makeDeviceInputEvent(const DeviceInput &input);

// The input an event carries; false for any other event, and for one whose
// action or key code the game does not know.
bool readDeviceInput(const ALLEGRO_EVENT &event, DeviceInput &input);
