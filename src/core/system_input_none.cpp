// A system without touch or pads (the replay tool under Node): device
// input comes only as the events that carry it.
#include "core/system_input.h"

void startDeviceInput(ALLEGRO_EVENT_QUEUE *) {}

void announceLivePlay() {}

DeviceInputs deviceInputsOf(const ALLEGRO_EVENT &event)
{
    DeviceInputs found{};
    found.count = readDeviceInput(event, found.inputs[0]) ? 1 : 0;
    return found;
}

const char *unknownPadAdvice() { return "this system reads no pads"; }
