// Input from devices other than the keyboard and the mouse (a touch screen
// in a page, a gamepad): each device's platform code puts it into the event
// queue as one of these events, touches in game pixels and pads in the
// browsers' standard mapping, and the game turns it into the key or the
// click a keyboard and a mouse would have given.
#pragma once

#include <allegro5/allegro.h>

#include <cstdint>

enum class DeviceAction : int32_t {
    keyDown = 1, // a key held, by its library key code
    keyUp = 2,
    tap = 3, // a touch at a game pixel: a click, whose button follows from what lies there
    padConnected = 4,
    padDisconnected = 5,
    padButton = 6, // how far a pad's button is pressed
    padAxis = 7,   // where a pad's axis stands
};

// The pads the game tells apart, and their controls in the standard mapping.
constexpr int32_t maxPads = 4;
constexpr int32_t padButtonCount = 17;
constexpr int32_t padAxisCount = 4;
constexpr int32_t padFullValue = 1000; // a button fully down, an axis at its end

struct DeviceInput {
    DeviceAction action;
    int32_t keycode; // keyDown, keyUp
    int32_t x, y;    // tap: game pixels
    int32_t pad;     // the pad actions: which pad, 0 to maxPads - 1
    int32_t control; // padButton, padAxis: the standard mapping's index
    int32_t value;   // padButton: 0 to padFullValue; padAxis: -padFullValue to padFullValue
};

// The clicks devices make: the mouse's primary button, which digs, and
// another, which places.
constexpr unsigned primaryMouseButton = 1;
constexpr unsigned otherMouseButton = 2;

// A touch's input, and a pad's.
DeviceInput touchInput(DeviceAction action, int32_t keycode, int32_t x = 0, int32_t y = 0);
DeviceInput padInput(DeviceAction action, int32_t pad, int32_t control = 0, int32_t value = 0);

constexpr ALLEGRO_EVENT_TYPE deviceInputEventType = ALLEGRO_GET_EVENT_TYPE('C', 'l', 'd', 'i');

ALLEGRO_EVENT makeDeviceInputEvent(const DeviceInput &input);

// The input an event carries; false for any other event, and for one whose
// action, key code, pad or control the game does not know. Values past a
// control's range are taken to its end.
bool readDeviceInput(const ALLEGRO_EVENT &event, DeviceInput &input);
