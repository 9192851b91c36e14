// SDL's game controllers in the standard mapping's terms.
#include "core/system_pads_sdl.h"

#include <algorithm>
#include <iterator>

namespace {

// SDL's buttons, in its order, as the standard mapping numbers them; -1
// for those it has no place for.
constexpr int32_t standardButtons[] = {
    padA, 1, 2, 3,              // A, B, X, Y
    8, 16, 9,                   // back, guide, start
    10, 11,                     // the sticks' clicks
    padLeftShoulder, padRightShoulder,
    padUp, padDown, padLeft, padRight,
};

// SDL reports a stick's axis from -32768 to 32767 and a trigger from 0 to 32767.
constexpr int32_t sdlAxisEnd = 32767;

// Integer division truncates toward zero: 16384 gives 500, and -32768 gives -1000 (from -1000.03);
// the clamp holds the result to plus or minus padFullValue.
int32_t thousandths(int value) { return std::clamp(value * padFullValue / sdlAxisEnd, -padFullValue, padFullValue); }

// Returns the lowest place holding this instance; asked for -1, it finds the first free place.
int placeOf(const SdlPads &pads, SDL_JoystickID instance)
{
    for (int pad = 0; pad < maxPads; pad++)
        if (pads.instance[pad] == instance)
            return pad;
    return -1;
}

void add(DeviceInputs &found, const DeviceInput &input) { found.inputs[found.count++] = input; }

// A joystick came: a game controller where SDL knows its layout, a
// joystick of unknown layout where not.
void join(SdlPads &pads, int deviceIndex, DeviceInputs &found)
{
    if (placeOf(pads, SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0)
        return;
    // With every place taken, a fifth pad is ignored and nothing is reported.
    const int pad = placeOf(pads, -1);
    if (pad < 0)
        return;
    if (SDL_IsGameController(deviceIndex)) {
        pads.controller[pad] = SDL_GameControllerOpen(deviceIndex);
        if (!pads.controller[pad])
            return;
        // The place keeps the instance ID rather than the device index, because the instance ID is
        // what later button, axis and removal events name.
        pads.instance[pad] = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads.controller[pad]));
    } else {
        // A joystick of unknown layout is opened only so its removal is heard; its own joystick
        // events fall to the default case.
        pads.joystick[pad] = SDL_JoystickOpen(deviceIndex);
        if (!pads.joystick[pad])
            return;
        pads.instance[pad] = SDL_JoystickInstanceID(pads.joystick[pad]);
    }
    // Reached only once a device is open, so a failed open leaves the place free and reports
    // nothing.
    add(found, padInput(DeviceAction::padConnected, pad, 0,
                        pads.controller[pad] ? padLayoutStandard : padLayoutUnknown));
}

void close(SdlPads &pads, int pad)
{
    if (pads.controller[pad])
        SDL_GameControllerClose(pads.controller[pad]);
    if (pads.joystick[pad])
        SDL_JoystickClose(pads.joystick[pad]);
    pads.controller[pad] = nullptr;
    pads.joystick[pad] = nullptr;
    // Setting the instance to -1 frees the place for the next pad that joins.
    pads.instance[pad] = -1;
}

} // namespace

SdlPads noSdlPads()
{
    SdlPads pads{};
    std::fill(std::begin(pads.instance), std::end(pads.instance), -1);
    return pads;
}

DeviceInputs padInputsOf(SdlPads &pads, const SDL_Event &event)
{
    DeviceInputs found{};
    switch (event.type) {
    case SDL_JOYDEVICEADDED:
        join(pads, event.jdevice.which, found);
        return found;
    case SDL_JOYDEVICEREMOVED:
        // For removal, which is an instance ID, not a device index; a pad that holds no place is
        // ignored.
        if (const int pad = placeOf(pads, event.jdevice.which); pad >= 0) {
            close(pads, pad);
            add(found, padInput(DeviceAction::padDisconnected, pad));
        }
        return found;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // Buttons past the table are dropped; down reads padFullValue, and up reads 0.
        if (const int pad = placeOf(pads, event.cbutton.which);
            pad >= 0 && event.cbutton.button < std::size(standardButtons))
            add(found, padInput(DeviceAction::padButton, pad, standardButtons[event.cbutton.button],
                                event.type == SDL_CONTROLLERBUTTONDOWN ? padFullValue : 0));
        return found;
    case SDL_CONTROLLERAXISMOTION: {
        const int pad = placeOf(pads, event.caxis.which);
        if (pad < 0)
            return found;
        const int32_t value = thousandths(event.caxis.value);
        // The triggers become the standard mapping's buttons 6 and 7; max keeps out negative
        // values, so a trigger reads from 0 to 1000.
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
            add(found, padInput(DeviceAction::padButton, pad,
                                event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? padLeftTrigger : padRightTrigger,
                                std::max(0, value)));
        else if (event.caxis.axis < padAxisCount) // left X and Y, right X and Y, as the standard mapping
            add(found, padInput(DeviceAction::padAxis, pad, event.caxis.axis, value));
        return found;
    }
    // SDL's controller-added and controller-removed events land here too, so pads join and leave
    // on the joystick events alone.
    default:
        return found;
    }
}

void closeSdlPads(SdlPads &pads)
{
    // Free places are passed too; close skips null handles, and afterwards every place is free.
    for (int pad = 0; pad < maxPads; pad++)
        close(pads, pad);
}
