// On the desktop, gamepads are the library's joysticks, each numbered as
// its driver finds it (core/pad_layout.h). A pad plugged in at any time
// plays at once; one unplugged goes, and lets go of what it held.
#include "core/pad_layout.h"
#include "core/system_input.h"

namespace {

struct JoinedPad {
    ALLEGRO_JOYSTICK *joystick; // none for a free place
    PadLayout layout;
    bool known;
};
JoinedPad joinedPads[maxPads];

JoystickShape shapeOf(ALLEGRO_JOYSTICK *joystick)
{
    JoystickShape shape;
    for (int stick = 0; stick < al_get_joystick_num_sticks(joystick); stick++) {
        const char *name = al_get_joystick_stick_name(joystick, stick);
        shape.sticks.push_back({name ? name : "", al_get_joystick_num_axes(joystick, stick),
                                (al_get_joystick_stick_flags(joystick, stick) & ALLEGRO_JOYFLAG_DIGITAL) != 0});
    }
    for (int button = 0; button < al_get_joystick_num_buttons(joystick); button++) {
        const char *name = al_get_joystick_button_name(joystick, button);
        shape.buttonNames.push_back(name ? name : "");
    }
    return shape;
}

// The pad's place, taken for it when it is new; -1 when all are taken.
int placeOf(ALLEGRO_JOYSTICK *joystick, DeviceInputs &arrivals)
{
    for (int pad = 0; pad < maxPads; pad++)
        if (joinedPads[pad].joystick == joystick)
            return pad;
    for (int pad = 0; pad < maxPads; pad++)
        if (!joinedPads[pad].joystick) {
            JoinedPad &joined = joinedPads[pad];
            joined.joystick = joystick;
            joined.known = padLayoutFor(shapeOf(joystick), joined.layout);
            arrivals.inputs[arrivals.count++] = padInput(DeviceAction::padConnected, pad, 0,
                                                         joined.known ? padLayoutStandard : padLayoutUnknown);
            return pad;
        }
    return -1;
}

// After the library has looked at the joysticks again: the pads that went,
// then those that came.
DeviceInputs reconfigure()
{
    DeviceInputs changes{};
    al_reconfigure_joysticks();
    for (int pad = 0; pad < maxPads; pad++)
        if (joinedPads[pad].joystick && !al_get_joystick_active(joinedPads[pad].joystick)) {
            joinedPads[pad].joystick = nullptr;
            changes.inputs[changes.count++] = padInput(DeviceAction::padDisconnected, pad);
        }
    for (int i = 0; i < al_get_num_joysticks(); i++)
        if (ALLEGRO_JOYSTICK *joystick = al_get_joystick(i); joystick && al_get_joystick_active(joystick))
            placeOf(joystick, changes);
    return changes;
}

} // namespace

void startDeviceInput(ALLEGRO_EVENT_QUEUE *queue)
{
    // Without joysticks the game plays on without pads.
    if (!al_install_joystick())
        return;
    al_register_event_source(queue, al_get_joystick_event_source());
}

void announceLivePlay() {}

const char *unknownPadAdvice()
{
    return "the game knows Windows' XInput pads and pads the Linux kernel lays out as a gamepad";
}

DeviceInputs deviceInputsOf(const ALLEGRO_EVENT &event)
{
    DeviceInputs found{};
    if (readDeviceInput(event, found.inputs[0])) {
        found.count = 1;
        return found;
    }
    switch (event.type) {
    case ALLEGRO_EVENT_JOYSTICK_CONFIGURATION:
        return reconfigure();
    case ALLEGRO_EVENT_JOYSTICK_AXIS:
    case ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN:
    case ALLEGRO_EVENT_JOYSTICK_BUTTON_UP:
        break;
    default:
        return found;
    }
    const int pad = placeOf(event.joystick.id, found);
    if (pad < 0 || !joinedPads[pad].known)
        return found;
    const PadLayout &layout = joinedPads[pad].layout;
    if (event.type == ALLEGRO_EVENT_JOYSTICK_AXIS)
        found.count += padInputsForAxis(layout, pad, event.joystick.stick, event.joystick.axis, event.joystick.pos,
                                        found.inputs + found.count);
    else if (padInputForButton(layout, pad, event.joystick.button,
                               event.type == ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN, found.inputs[found.count]))
        found.count++;
    return found;
}
