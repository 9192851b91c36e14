// Gamepads: the aim cursor and how fast it reaches a cell. (What pads hold
// and click, with the other devices: input_record_test.cpp; desktop pads
// through SDL: sdl_pads_test.cpp.)
#include "input/pad_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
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

} // namespace
