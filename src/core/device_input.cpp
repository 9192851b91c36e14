// Device input carried in the library's user events.
#include "core/device_input.h"

#include <cstring>

ALLEGRO_EVENT makeDeviceInputEvent(const DeviceInput &input)
{
    ALLEGRO_EVENT event;
    std::memset(&event, 0, sizeof event);
    event.user.type = deviceInputEventType;
    event.user.data1 = static_cast<intptr_t>(input.action);
    event.user.data2 = input.keycode;
    event.user.data3 = input.x;
    event.user.data4 = input.y;
    return event;
}

bool readDeviceInput(const ALLEGRO_EVENT &event, DeviceInput &input)
{
    if (event.type != deviceInputEventType)
        return false;
    const intptr_t action = event.user.data1, keycode = event.user.data2;
    if (action < static_cast<intptr_t>(DeviceAction::keyDown) || action > static_cast<intptr_t>(DeviceAction::tap))
        return false;
    input.action = static_cast<DeviceAction>(action);
    if (input.action != DeviceAction::tap && (keycode <= 0 || keycode >= ALLEGRO_KEY_MAX))
        return false;
    input.keycode = static_cast<int32_t>(keycode);
    input.x = static_cast<int32_t>(event.user.data3);
    input.y = static_cast<int32_t>(event.user.data4);
    return true;
}
