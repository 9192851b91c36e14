// Device input carried in the library's user events: the action, then
// three numbers whose meaning the action gives.
#include "core/device_input.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The four actions from padConnected up (connected, disconnected, button, axis) carry a pad, a
// control and a value; keyDown, keyUp and tap carry a key code and a place.
bool isPadAction(DeviceAction action) { return action >= DeviceAction::padConnected; }

// Clamps in intptr_t before narrowing, so a wider event field saturates instead of wrapping: with
// a 64-bit intptr_t, 5000000000 becomes INT32_MAX.
int32_t clampTo(intptr_t value, int32_t low, int32_t high)
{
    return static_cast<int32_t>(std::clamp<intptr_t>(value, low, high));
}

} // namespace

DeviceInput touchInput(DeviceAction action, int32_t keycode, int32_t x, int32_t y)
{
    DeviceInput input{};
    input.action = action;
    input.keycode = keycode;
    input.x = x;
    input.y = y;
    return input;
}

DeviceInput padInput(DeviceAction action, int32_t pad, int32_t control, int32_t value)
{
    DeviceInput input{};
    input.action = action;
    input.pad = pad;
    input.control = control;
    input.value = value;
    return input;
}

ALLEGRO_EVENT makeDeviceInputEvent(const DeviceInput &input)
{
    ALLEGRO_EVENT event;
    std::memset(&event, 0, sizeof event);
    event.user.type = deviceInputEventType;
    event.user.data1 = static_cast<intptr_t>(input.action);
    if (isPadAction(input.action)) {
        event.user.data2 = input.pad;
        event.user.data3 = input.control;
        event.user.data4 = input.value;
    } else {
        event.user.data2 = input.keycode;
        event.user.data3 = input.x;
        event.user.data4 = input.y;
    }
    return event;
}

bool readDeviceInput(const ALLEGRO_EVENT &event, DeviceInput &input)
{
    if (event.type != deviceInputEventType)
        return false;
    const intptr_t action = event.user.data1;
    // Only actions 1 to 7 (keyDown to padAxis) are known; any other number is refused before it is
    // cast to the enum.
    if (action < static_cast<intptr_t>(DeviceAction::keyDown) || action > static_cast<intptr_t>(DeviceAction::padAxis))
        return false;
    input = DeviceInput{};
    input.action = static_cast<DeviceAction>(action);
    const intptr_t first = event.user.data2, second = event.user.data3, third = event.user.data4;
    switch (input.action) {
    case DeviceAction::keyDown:
    case DeviceAction::keyUp:
        input.keycode = static_cast<int32_t>(first);
        // Key codes from 1 to ALLEGRO_KEY_MAX - 1 are accepted; 0 and anything larger return
        // false.
        return first > 0 && first < ALLEGRO_KEY_MAX;
    case DeviceAction::tap:
        input.x = clampTo(second, INT32_MIN, INT32_MAX);
        input.y = clampTo(third, INT32_MIN, INT32_MAX);
        return true;
    default:
        break;
    }
    input.pad = static_cast<int32_t>(first);
    // Every pad action needs a pad from 0 to maxPads - 1; a bad one returns false before its
    // control is read.
    if (first < 0 || first >= maxPads)
        return false;
    input.control = static_cast<int32_t>(second);
    if (input.action == DeviceAction::padButton) {
        // A value past the range is taken to its end rather than refused: a button at 1500 reads
        // 1000, and an axis at -2000 reads -1000. Only the control index can make the input
        // unknown.
        input.value = clampTo(third, 0, padFullValue);
        return second >= 0 && second < padButtonCount;
    }
    if (input.action == DeviceAction::padAxis) {
        input.value = clampTo(third, -padFullValue, padFullValue);
        return second >= 0 && second < padAxisCount;
    }
    if (input.action == DeviceAction::padConnected)
        input.value = third == padLayoutUnknown ? padLayoutUnknown : padLayoutStandard;
    return true;
}
