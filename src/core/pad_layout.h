// Where a desktop joystick keeps the controls that the browsers' standard
// mapping names: the library numbers a joystick's sticks and buttons as its
// driver finds them, so a pad's layout is told from what the library says
// of it. Known: the Windows XInput pads (by their controls' names) and the
// Linux kernel's gamepad layout (by its shape: two sticks, two analogue
// triggers and a D-pad). Any other layout is unknown: guessed, a pad's
// Start could dig and a trigger resting at -1 move the cursor.
#pragma once

#include "core/device_input.h"

#include <string>
#include <vector>

// What the library says of a joystick.
struct JoystickStick {
    std::string name;
    int axisCount;
    bool digital; // a D-pad, not a stick
};
struct JoystickShape {
    std::vector<JoystickStick> sticks;
    std::vector<std::string> buttonNames;
};

// A place on a joystick: a stick's axis, a button, or nothing.
struct StickAxis {
    int stick = -1, axis = -1;
};

struct PadLayout {
    int buttons[padButtonCount];        // the joystick's button for each standard button, or -1
    StickAxis axes[padAxisCount];       // the standard axes
    StickAxis triggers[2];              // analogue triggers, left and right, when they are axes
    bool triggersFromMinusOne;          // they rest at -1 (Linux), not at 0 (XInput)
    StickAxis dpad[2];                  // a D-pad that is a stick: across and down
};

// False for a layout not known.
bool padLayoutFor(const JoystickShape &shape, PadLayout &layout);

// The inputs that a joystick's stick axis at `position` (-1 to 1) stands
// for on pad `pad`: an axis, a trigger or a D-pad's two buttons, its value
// kept to the control's range and taken as the rest when it is not a
// number. Returns how
// many were written, at most 2.
int padInputsForAxis(const PadLayout &layout, int pad, int stick, int axis, float position, DeviceInput out[2]);

// The input that a joystick button stands for, if it is one the game uses.
bool padInputForButton(const PadLayout &layout, int pad, int button, bool down, DeviceInput &out);
