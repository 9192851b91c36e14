// On the desktop, gamepads are SDL's game controllers (core/system_pads_sdl.h),
// read on a thread of their own that owns SDL, and handed to the game's
// queue as device input. A pad plugged in at any time plays at once; one
// unplugged goes, and lets go of what it held.
#include "core/system_input.h"
#include "core/system_pads_sdl.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

// How long the pads' thread waits for SDL before it looks whether to stop.
constexpr int padWaitMilliseconds = 50;

ALLEGRO_EVENT_SOURCE padSource;
std::thread padThread;
std::atomic<bool> padsStopping{false};

void emit(const DeviceInputs &inputs)
{
    for (int i = 0; i < inputs.count; i++) {
        ALLEGRO_EVENT event = makeDeviceInputEvent(inputs.inputs[i]);
        al_emit_user_event(&padSource, &event, nullptr);
    }
}

void readPads()
{
    // The pads are followed whatever has the focus; the game decides what
    // counts. SDL leaves the process's signals alone.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without them the game plays on without pads.
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0)
        return;
    SdlPads pads = noSdlPads();
    while (!padsStopping) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, padWaitMilliseconds))
            emit(padInputsOf(pads, event));
    }
    closeSdlPads(pads);
    SDL_Quit();
}

void stopReadingPads()
{
    padsStopping = true;
    if (padThread.joinable())
        padThread.join();
}

} // namespace

void startDeviceInput(ALLEGRO_EVENT_QUEUE *queue)
{
    al_init_user_event_source(&padSource);
    al_register_event_source(queue, &padSource);
    padThread = std::thread(readPads);
    // Every way out of the program stops the thread first.
    std::atexit(stopReadingPads);
}

void announceLivePlay() {}

DeviceInputs deviceInputsOf(const ALLEGRO_EVENT &event)
{
    DeviceInputs found{};
    found.count = readDeviceInput(event, found.inputs[0]) ? 1 : 0;
    return found;
}

const char *unknownPadAdvice()
{
    return "give its layout in SDL_GAMECONTROLLERCONFIG (see \"Gamepads\" in the README)";
}
