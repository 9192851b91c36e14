// Gamepads: the aim cursor and how fast it reaches a cell, and where
// desktop joysticks keep their controls. (What pads hold and click, with the
// other devices: input_record_test.cpp.)
#include "input/pad_mapping.h"

#include "core/pad_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

DeviceInput axis(int control, int value) { return padInput(DeviceAction::padAxis, 0, control, value); }
DeviceInput button(int control, int value, int pad = 0)
{
    return padInput(DeviceAction::padButton, pad, control, value);
}

// A player who holds the right stick at 70 % towards a cell, on each axis,
// and lets go as the cursor gets there: the ticks it takes to the worst cell
// in reach (four slots either way of the player's).
TEST(PadMapping, TheCursorReachesAnyCellInReachWithinHalfASecondAndStaysOnTheDisplay)
{
    GameState state = newGameState(nullptr);
    int worstTicks = 0;
    for (int dx = -4; dx <= 4; dx++)
        for (int dy = -4; dy <= 4; dy++) {
            Pads pads{};
            takePadInput(pads, button(padA, 1000), state); // shows the cursor
            const int targetX = pads.cursor.slotX + dx, targetY = pads.cursor.slotY + dy;
            int pushed[2] = {0, 0}, ticks = 0;
            for (; pads.cursor.slotX != targetX || pads.cursor.slotY != targetY; ticks++) {
                for (int down = 0; down < 2; down++) {
                    const int gap = down ? targetY - pads.cursor.slotY : targetX - pads.cursor.slotX;
                    const int push = gap > 0 ? 700 : gap < 0 ? -700 : 0;
                    if (push != pushed[down])
                        takePadInput(pads, axis(padRightX + down, pushed[down] = push), state);
                }
                if (pads.cursor.slotX != targetX || pads.cursor.slotY != targetY)
                    stepAimCursor(pads, state);
                ASSERT_LT(ticks, 120);
            }
            worstTicks = std::max(worstTicks, ticks);
        }
    EXPECT_LE(worstTicks, 30) << "ticks to the worst cell in reach";
    std::printf("the aim cursor reaches any cell in reach within %d ticks\n", worstTicks);

    // Pushed to the end, it crosses the display a slot a tick and stops at
    // its last slot, whose click lands on the display.
    Pads pads{};
    state.screenWidth = 1921;
    takePadInput(pads, axis(padRightX, 1000), state);
    for (int tick = 0; tick < 200; tick++)
        stepAimCursor(pads, state);
    int32_t x = 0, y = 0;
    aimPixel(pads.cursor, state, x, y);
    EXPECT_EQ(x, 1920);
}

// What a joystick's axis or button becomes, as "control value" pairs.
std::string fromAxis(const PadLayout &layout, int stick, int axis, float position)
{
    DeviceInput out[2];
    std::string seen;
    for (int i = 0, count = padInputsForAxis(layout, 0, stick, axis, position, out); i < count; i++)
        seen += (out[i].action == DeviceAction::padAxis ? "axis " : "button ") + std::to_string(out[i].control) +
                " " + std::to_string(out[i].value) + (i + 1 < count ? ", " : "");
    return seen;
}

int fromButton(const PadLayout &layout, int button)
{
    DeviceInput out;
    return padInputForButton(layout, 0, button, true, out) ? out.control : -1;
}

TEST(PadLayout, XinputAndLinuxGamepadsAreKnownOtherJoysticksAreNotAndValuesKeepToTheirRange)
{
    PadLayout xinput;
    ASSERT_TRUE(padLayoutFor(
        {{{"Left Thumbstick", 2, false}, {"Right Thumbstick", 2, false}, {"Left Trigger", 2, false},
          {"Right Trigger", 2, false}},
         {"A", "B", "X", "Y", "RB", "LB", "RT", "LT", "BACK", "START", "RIGHT DPAD", "LEFT DPAD", "DOWN DPAD",
          "UP DPAD"}},
        xinput));
    EXPECT_EQ(fromButton(xinput, 5), padLeftShoulder);
    EXPECT_EQ(fromButton(xinput, 6), -1); // "RT" is the right stick's click
    EXPECT_EQ(fromAxis(xinput, 3, 0, 0.75f), "button 7 750");

    // Linux pairs the left trigger with the right stick's X, its Y with the
    // right trigger; the triggers rest at -1; the D-pad is a stick.
    PadLayout kernelPad;
    ASSERT_TRUE(padLayoutFor(
        {{{"Stick 1", 2, false}, {"Stick 2", 2, false}, {"Stick 3", 2, false}, {"Stick 4", 2, true}},
         {"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "B10", "B11"}},
        kernelPad));
    EXPECT_EQ(fromAxis(kernelPad, 1, 1, -0.5f), "axis 2 -500");
    EXPECT_EQ(fromAxis(kernelPad, 2, 1, -1.0f), "button 7 0");
    EXPECT_EQ(fromAxis(kernelPad, 3, 0, 1.0f), "button 14 0, button 15 1000");
    EXPECT_EQ(fromButton(kernelPad, 5), padRightShoulder);
    // An axis with an empty range reads as no number: the rest. Past the
    // end, the end.
    EXPECT_EQ(fromAxis(kernelPad, 2, 1, std::nanf("")), "button 7 0");
    EXPECT_EQ(fromAxis(kernelPad, 0, 0, std::nanf("")), "axis 0 0");
    EXPECT_EQ(fromAxis(kernelPad, 0, 0, -3.5f), "axis 0 -1000");
    EXPECT_EQ(fromAxis(kernelPad, 2, 1, 2.0f), "button 7 1000");

    // A pad whose D-pad the kernel gives as buttons has three sticks, and
    // is not guessed at: its Start would dig.
    PadLayout other;
    EXPECT_FALSE(padLayoutFor({{{"Stick 1", 2, false}, {"Stick 2", 2, false}, {"Stick 3", 2, false}},
                               {"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "B10", "B11", "B12", "B13",
                                "B14", "B15"}},
                              other));
}

} // namespace
