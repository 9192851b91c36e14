// Touch and gamepads in a browser: the page (tools/web/page/touch.js and
// gamepad.js) turns fingers and pads into device input and hands it to the
// game through the one function below. The library's joysticks are not
// started: the page reads the pads only while one is connected.
#include "core/device_input.h"
#include "core/system_input.h"

#include <emscripten.h>

#include <cstring>

namespace {

ALLEGRO_EVENT_SOURCE pageInput;
bool pageInputStarted = false;

} // namespace

// The page's entry: 1 once the input is queued, 0 before the game listens.
// The three numbers are those of the event (core/device_input.cpp): a key
// code, or a tap's place, or a pad, its control and its value.
extern "C" EMSCRIPTEN_KEEPALIVE int clodmereDeviceInput(int action, int first, int second, int third)
{
    ALLEGRO_EVENT event;
    std::memset(&event, 0, sizeof event);
    event.user.type = deviceInputEventType;
    event.user.data1 = action;
    event.user.data2 = first;
    event.user.data3 = second;
    event.user.data4 = third;
    DeviceInput checked;
    if (!pageInputStarted || !readDeviceInput(event, checked))
        return 0;
    return al_emit_user_event(&pageInput, &event, nullptr) ? 1 : 0;
}

EM_JS(void, tellPageInputStarted, (), {
    if (Module.onDeviceInputStarted)
        Module.onDeviceInputStarted();
});

void startDeviceInput(ALLEGRO_EVENT_QUEUE *queue)
{
    al_init_user_event_source(&pageInput);
    al_register_event_source(queue, &pageInput);
    pageInputStarted = true;
    tellPageInputStarted();
}

EM_JS(void, tellPageOfLivePlay, (), {
    if (Module.onLivePlay)
        Module.onLivePlay();
});

void announceLivePlay() { tellPageOfLivePlay(); }

const char *unknownPadAdvice()
{
    return "this browser does not know its layout; a browser that does gives it the standard mapping";
}

DeviceInputs deviceInputsOf(const ALLEGRO_EVENT &event)
{
    DeviceInputs found{};
    found.count = readDeviceInput(event, found.inputs[0]) ? 1 : 0;
    return found;
}
