// Gamepads as keys and clicks: dead zones, hot-plug, letting go on
// disconnect, two pads, the aim cursor and how fast it reaches a cell, the
// start menu, and where desktop joysticks keep their controls.
#include "core/pad_mapping.h"

#include "core/pad_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

DeviceInput padInput(DeviceAction action, int control = 0, int value = 0, int pad = 0)
{
    DeviceInput input{};
    input.action = action;
    input.pad = pad;
    input.control = control;
    input.value = value;
    return input;
}

// The events as script lines: "down 82", "click 725 455 1".
std::vector<std::string> lines(const PadEvents &events)
{
    std::vector<std::string> out;
    for (int i = 0; i < events.count; i++) {
        const ALLEGRO_EVENT &event = events.events[i];
        if (event.type == ALLEGRO_EVENT_MOUSE_BUTTON_DOWN)
            out.push_back("click " + std::to_string(event.mouse.x) + " " + std::to_string(event.mouse.y) + " " +
                          std::to_string(event.mouse.button));
        else
            out.push_back((event.type == ALLEGRO_EVENT_KEY_DOWN ? "down " : "up ") +
                          std::to_string(event.keyboard.keycode));
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(PadMapping, TwoPadsWalkJumpChooseAndClickAndAPadThatGoesLetsGoOfWhatItHeld)
{
    Pads pads{};
    GameState state = newGameState(nullptr); // 1440x900, Dirt chosen
    auto take = [&](DeviceInput input) { return lines(takePadInput(pads, input, state)); };

    EXPECT_EQ(take(padInput(DeviceAction::padConnected)), Lines{});
    EXPECT_FALSE(pads.cursor.shown);
    // A worn stick resting off its centre holds nothing; past the dead zone
    // it walks, and it lets go only well back inside it.
    EXPECT_EQ(take(padInput(DeviceAction::padAxis, padLeftX, 250)), Lines{});
    EXPECT_EQ(take(padInput(DeviceAction::padAxis, padLeftX, 600)), Lines{"down 83"});
    EXPECT_EQ(take(padInput(DeviceAction::padAxis, padLeftX, 400)), Lines{});
    EXPECT_EQ(take(padInput(DeviceAction::padAxis, padLeftX, -700)), (Lines{"up 83", "down 82"}));
    // A second pad, plugged in meanwhile, jumps; the D-pad also walks left.
    EXPECT_EQ(take(padInput(DeviceAction::padButton, padA, 1000, 1)), Lines{"down 84"});
    EXPECT_EQ(take(padInput(DeviceAction::padButton, padLeft, 1000, 1)), Lines{});
    // The shoulders choose round the four blocks; a trigger clicks where
    // the cursor is, which shows at the player's place in the view.
    state.selectedBlock = 1;
    EXPECT_EQ(take(padInput(DeviceAction::padButton, padLeftShoulder, 1000)), (Lines{"down 31", "up 31"}));
    state.selectedBlock = 4;
    EXPECT_EQ(take(padInput(DeviceAction::padButton, padRightShoulder, 1000)), (Lines{"down 28", "up 28"}));
    EXPECT_EQ(take(padInput(DeviceAction::padButton, padRightTrigger, 800)), Lines{"click 725 455 1"});
    EXPECT_EQ(take(padInput(DeviceAction::padButton, padRightTrigger, 400)), Lines{});
    EXPECT_EQ(take(padInput(DeviceAction::padButton, padRightTrigger, 700)), Lines{});
    EXPECT_EQ(take(padInput(DeviceAction::padButton, padRightTrigger, 0)), Lines{});
    EXPECT_EQ(take(padInput(DeviceAction::padButton, padLeftTrigger, 1000)), Lines{"click 725 455 2"});
    EXPECT_TRUE(pads.cursor.shown);

    // The first pad goes: the second still holds left and jump; then it
    // goes too, letting go of both, and the cursor with it.
    EXPECT_EQ(take(padInput(DeviceAction::padDisconnected)), Lines{});
    EXPECT_EQ(take(padInput(DeviceAction::padDisconnected, 0, 0, 1)), (Lines{"up 82", "up 84"}));
    EXPECT_FALSE(pads.cursor.shown);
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
            takePadInput(pads, padInput(DeviceAction::padButton, padA, 1000), state); // shows the cursor
            const int targetX = pads.cursor.slotX + dx, targetY = pads.cursor.slotY + dy;
            int pushed[2] = {0, 0}, ticks = 0;
            for (; pads.cursor.slotX != targetX || pads.cursor.slotY != targetY; ticks++) {
                for (int axis = 0; axis < 2; axis++) {
                    const int gap = axis == 0 ? targetX - pads.cursor.slotX : targetY - pads.cursor.slotY;
                    const int push = gap > 0 ? 700 : gap < 0 ? -700 : 0;
                    if (push != pushed[axis])
                        takePadInput(pads, padInput(DeviceAction::padAxis, padRightX + axis, pushed[axis] = push), state);
                }
                if (pads.cursor.slotX != targetX || pads.cursor.slotY != targetY)
                    stepAimCursor(pads, state);
                ASSERT_LT(ticks, 120);
            }
            worstTicks = std::max(worstTicks, ticks);
        }
    EXPECT_LE(worstTicks, 30) << "ticks to the worst cell in reach";
    std::printf("the aim cursor reaches any cell in reach within %d ticks\n", worstTicks);

    // Pushed to the end, it crosses the display a slot a tick, and stops at
    // its last slot, whose click lands on the display.
    Pads pads{};
    takePadInput(pads, padInput(DeviceAction::padAxis, padRightX, 1000), state);
    for (int tick = 0; tick < 200; tick++)
        stepAimCursor(pads, state);
    EXPECT_EQ(pads.cursor.slotX, 143);
    state.screenWidth = 1921;
    for (int tick = 0; tick < 200; tick++)
        stepAimCursor(pads, state);
    int32_t x = 0, y = 0;
    aimPixel(pads.cursor, state, x, y);
    EXPECT_EQ(x, 1920);
}

TEST(PadMapping, TheMenuTakesMovesFromTheDpadAndBothSticksAndConfirmsOnAOrTheRightTrigger)
{
    Pads pads{};
    auto take = [&](DeviceInput input) {
        const MenuPadAction action = takeMenuPadInput(pads, input);
        return std::vector<int>{action.across, action.down, action.confirm};
    };
    EXPECT_EQ(take(padInput(DeviceAction::padButton, padRight, 1000)), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(take(padInput(DeviceAction::padButton, padRight, 1000)), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(take(padInput(DeviceAction::padAxis, padLeftY, -800)), (std::vector<int>{0, -1, 0}));
    EXPECT_EQ(take(padInput(DeviceAction::padAxis, padLeftY, -400)), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(take(padInput(DeviceAction::padAxis, padRightX, -800)), (std::vector<int>{-1, 0, 0}));
    EXPECT_EQ(take(padInput(DeviceAction::padButton, padRightTrigger, 1000)), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(take(padInput(DeviceAction::padButton, padA, 1000)), (std::vector<int>{0, 0, 1}));
}

TEST(PadLayout, XinputAndLinuxGamepadsAreKnownAndOtherJoysticksAreTakenAsTheStandardMapping)
{
    const JoystickShape xinput = {
        {{"Left Thumbstick", 2, false}, {"Right Thumbstick", 2, false}, {"Left Trigger", 2, false},
         {"Right Trigger", 2, false}},
        {"A", "B", "X", "Y", "RB", "LB", "RT", "LT", "BACK", "START", "RIGHT DPAD", "LEFT DPAD", "DOWN DPAD",
         "UP DPAD"}};
    const JoystickShape kernelPad = {{{"Stick 1", 2, false}, {"Stick 2", 2, false}, {"Stick 3", 2, false},
                                  {"Stick 4", 2, true}},
                                 {"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "B10", "B11"}};
    const JoystickShape other = {{{"Stick 1", 2, false}, {"Stick 2", 2, true}}, {"B1", "B2", "B3"}};
    DeviceInput out[2];
    DeviceInput button;

    const PadLayout x = padLayoutFor(xinput);
    EXPECT_TRUE(padInputForButton(x, 1, 5, true, button));
    EXPECT_EQ(button.control, padLeftShoulder);
    EXPECT_FALSE(padInputForButton(x, 1, 6, true, button)); // the right stick's click
    ASSERT_EQ(padInputsForAxis(x, 1, 3, 0, 0.75f, out), 1);
    EXPECT_EQ(out[0].action, DeviceAction::padButton);
    EXPECT_EQ(out[0].control, padRightTrigger);
    EXPECT_EQ(out[0].value, 750);

    // Linux's second and third sticks hold the left trigger and the right
    // stick's X, then its Y and the right trigger; the triggers rest at -1.
    const PadLayout l = padLayoutFor(kernelPad);
    ASSERT_EQ(padInputsForAxis(l, 0, 1, 1, -0.5f, out), 1);
    EXPECT_EQ(out[0].control, padRightX);
    EXPECT_EQ(out[0].value, -500);
    ASSERT_EQ(padInputsForAxis(l, 0, 2, 1, -1.0f, out), 1);
    EXPECT_EQ(out[0].control, padRightTrigger);
    EXPECT_EQ(out[0].value, 0);
    ASSERT_EQ(padInputsForAxis(l, 0, 3, 0, 1.0f, out), 2); // the D-pad pressed right
    EXPECT_EQ(out[0].control, padLeft);
    EXPECT_EQ(out[0].value, 0);
    EXPECT_EQ(out[1].control, padRight);
    EXPECT_EQ(out[1].value, padFullValue);

    const PadLayout o = padLayoutFor(other);
    ASSERT_EQ(padInputsForAxis(o, 0, 0, 0, 1.0f, out), 1);
    EXPECT_EQ(out[0].control, padLeftX);
    ASSERT_EQ(padInputsForAxis(o, 0, 1, 1, -1.0f, out), 2);
    EXPECT_EQ(out[0].control, padUp);
    EXPECT_TRUE(padInputForButton(o, 0, 0, true, button));
    EXPECT_EQ(button.control, padA);
    EXPECT_FALSE(padInputForButton(o, 0, 3, true, button));
}

} // namespace
