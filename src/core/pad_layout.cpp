// Desktop joysticks in the standard mapping's terms.
#include "core/pad_layout.h"


#include <algorithm>
#include <cmath>

namespace {

int findName(const std::vector<std::string> &names, const char *name)
{
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

int findStick(const JoystickShape &shape, const char *name)
{
    for (size_t i = 0; i < shape.sticks.size(); i++)
        if (shape.sticks[i].name == name)
            return static_cast<int>(i);
    return -1;
}

PadLayout emptyLayout()
{
    PadLayout layout{};
    std::fill(std::begin(layout.buttons), std::end(layout.buttons), -1);
    return layout;
}

// Windows' XInput driver names everything; its "LT" and "RT" are the
// sticks' clicks, the triggers are sticks of their own.
bool xinputLayout(const JoystickShape &shape, PadLayout &layout)
{
    const int leftTrigger = findStick(shape, "Left Trigger"), rightTrigger = findStick(shape, "Right Trigger");
    const int left = findStick(shape, "Left Thumbstick"), right = findStick(shape, "Right Thumbstick");
    if (leftTrigger < 0 || rightTrigger < 0 || left < 0 || right < 0)
        return false;
    const std::pair<int, const char *> buttons[] = {
        {padA, "A"}, {padLeftShoulder, "LB"}, {padRightShoulder, "RB"}, {padUp, "UP DPAD"},
        {padDown, "DOWN DPAD"}, {padLeft, "LEFT DPAD"}, {padRight, "RIGHT DPAD"},
    };
    for (const auto &[button, name] : buttons)
        layout.buttons[button] = findName(shape.buttonNames, name);
    layout.axes[padLeftX] = {left, 0};
    layout.axes[padLeftY] = {left, 1};
    layout.axes[padRightX] = {right, 0};
    layout.axes[padRightY] = {right, 1};
    layout.triggers[0] = {leftTrigger, 0};
    layout.triggers[1] = {rightTrigger, 0};
    return true;
}

bool isStick(const JoystickShape &shape, size_t index, bool digital)
{
    return index < shape.sticks.size() && shape.sticks[index].axisCount == 2 && shape.sticks[index].digital == digital;
}

// Linux's gamepads report their axes in the kernel's order (left stick X
// and Y, left trigger, right stick X and Y, right trigger, D-pad), which the
// library pairs into sticks as they come: so the right stick's two axes and
// the triggers share the second and third sticks. The buttons come in the
// kernel's order too: south (A) first, the shoulders fifth and sixth.
bool linuxGamepadLayout(const JoystickShape &shape, PadLayout &layout)
{
    if (shape.sticks.size() != 4 || !isStick(shape, 0, false) || !isStick(shape, 1, false) ||
        !isStick(shape, 2, false) || !isStick(shape, 3, true) || shape.buttonNames.size() < 6)
        return false;
    layout.buttons[padA] = 0;
    layout.buttons[padLeftShoulder] = 4;
    layout.buttons[padRightShoulder] = 5;
    layout.axes[padLeftX] = {0, 0};
    layout.axes[padLeftY] = {0, 1};
    layout.triggers[0] = {1, 0};
    layout.axes[padRightX] = {1, 1};
    layout.axes[padRightY] = {2, 0};
    layout.triggers[1] = {2, 1};
    layout.triggersFromMinusOne = true;
    layout.dpad[0] = {3, 0};
    layout.dpad[1] = {3, 1};
    return true;
}

bool isAt(const StickAxis &place, int stick, int axis) { return place.stick == stick && place.axis == axis; }

// A driver's value in thousandths of the control's travel: past its ends
// taken to them, and a value that is not a number (an axis whose range is
// empty) taken as the rest.
int32_t thousandths(float position, float rest = 0)
{
    if (std::isnan(position))
        position = rest;
    return static_cast<int32_t>(std::lround(std::clamp(position, -1.0f, 1.0f) * padFullValue));
}

} // namespace

bool padLayoutFor(const JoystickShape &shape, PadLayout &layout)
{
    layout = emptyLayout();
    return xinputLayout(shape, layout) || linuxGamepadLayout(shape, layout);
}

int padInputsForAxis(const PadLayout &layout, int pad, int stick, int axis, float position, DeviceInput out[2])
{
    for (int control = 0; control < padAxisCount; control++)
        if (isAt(layout.axes[control], stick, axis)) {
            out[0] = padInput(DeviceAction::padAxis, pad, control, thousandths(position));
            return 1;
        }
    for (int side = 0; side < 2; side++)
        if (isAt(layout.triggers[side], stick, axis)) {
            const float rest = layout.triggersFromMinusOne ? -1.0f : 0.0f;
            const float pulled = (thousandths(position, rest) / static_cast<float>(padFullValue) - rest) / (1 - rest);
            out[0] = padInput(DeviceAction::padButton, pad, side ? padRightTrigger : padLeftTrigger,
                              thousandths(pulled));
            return 1;
        }
    for (int across = 0; across < 2; across++)
        if (isAt(layout.dpad[across], stick, axis)) {
            const int before = across == 0 ? padLeft : padUp, after = across == 0 ? padRight : padDown;
            out[0] = padInput(DeviceAction::padButton, pad, before, position < -0.5f ? padFullValue : 0);
            out[1] = padInput(DeviceAction::padButton, pad, after, position > 0.5f ? padFullValue : 0);
            return 2;
        }
    return 0;
}

bool padInputForButton(const PadLayout &layout, int pad, int button, bool down, DeviceInput &out)
{
    for (int control = 0; control < padButtonCount; control++)
        if (layout.buttons[control] == button) {
            out = padInput(DeviceAction::padButton, pad, control, down ? padFullValue : 0);
            return true;
        }
    return false;
}
