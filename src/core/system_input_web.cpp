// Touch in a browser: the page (tools/web/page/touch.js) turns fingers into
// device input and hands it to the game through the one function below.
#include "core/device_input.h"
#include "core/system_input.h"

#include <emscripten.h>

namespace {

ALLEGRO_EVENT_SOURCE pageInput;
bool pageInputStarted = false;

} // namespace

// The page's entry: 1 once the input is queued, 0 before the game listens.
extern "C" EMSCRIPTEN_KEEPALIVE int clodmereDeviceInput(int action, int keycode, int x, int y)
{
    DeviceInput input{static_cast<DeviceAction>(action), keycode, x, y};
    ALLEGRO_EVENT event = makeDeviceInputEvent(input);
    DeviceInput checked;
    if (!pageInputStarted || !readDeviceInput(event, checked))
        return 0;
    return al_emit_user_event(&pageInput, &event, nullptr) ? 1 : 0;
}

void startDeviceInput(ALLEGRO_EVENT_QUEUE *queue)
{
    al_init_user_event_source(&pageInput);
    al_register_event_source(queue, &pageInput);
    pageInputStarted = true;
}

EM_JS(void, tellPageOfLivePlay, (), {
    if (Module.onLivePlay)
        Module.onLivePlay();
});

void announceLivePlay() { tellPageOfLivePlay(); }
