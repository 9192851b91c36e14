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
    padConnected = 4, // value: padLayoutStandard, or padLayoutUnknown
    padDisconnected = 5,
    padButton = 6, // how far a pad's button is pressed
    padAxis = 7,   // where a pad's axis stands
};

// The pads the game tells apart, and their controls in the standard mapping.
constexpr int32_t maxPads = 4;
constexpr int32_t padButtonCount = 17;
constexpr int32_t padAxisCount = 4;
constexpr int32_t padFullValue = 1000; // a button fully down, an axis at its end
// A connected pad's layout: the standard mapping's, or one the platform
// does not know (its controls are not reported).
constexpr int32_t padLayoutStandard = 0;
constexpr int32_t padLayoutUnknown = 1;

// The standard mapping's controls that the game uses.
enum PadButton : int32_t {
    padA = 0,
    padLeftShoulder = 4,
    padRightShoulder = 5,
    padLeftTrigger = 6,
    padRightTrigger = 7,
    padUp = 12,
    padDown = 13,
    padLeft = 14,
    padRight = 15,
};
enum PadAxis : int32_t { padLeftX = 0, padLeftY = 1, padRightX = 2, padRightY = 3 };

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
