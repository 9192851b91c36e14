// Touch as clicks: the button a tap stands for follows from what lies under
// it, and what no device sends is no input. (The page's touch game digs and
// fills by taps, and plays back natively.)
#include "input/touch_mapping.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceMapping, ATapIsThePrimaryButtonOnSolidCellsAndTheHudAndTheOtherOnOpenCells)
{
    Block types[blockTypeCount];
    makeFakeBlockTypes(types);
    GuardedGrid grid;
    fillWithAir(grid.get(), types);
    setCell(grid.get(), types, 101, 121, blockGrass);
    GameState state = newGameState(nullptr);
    state.playerX = 1000.0f; // at 1440x900 both axes centred, the player drawn at (720, 450)
    state.playerY = 1190.0f;

    // The grass right of the feet; the air above it; Save, Load and the
    // HUD's texts over open cells; a pixel past the grid's edge.
    const struct {
        int x, y;
        unsigned button;
    } taps[] = {{735, 475, 1}, {735, 465, 2}, {1440 - 80, 899, 1}, {1439, 899, 1}, {20, 900 - 60, 1}, {-5000, 10, 1}};
    for (const auto &tap : taps) {
        ALLEGRO_EVENT click;
        ASSERT_TRUE(keyOrClickFor(touchInput(DeviceAction::tap, 0, tap.x, tap.y), state, grid.get(), click));
        EXPECT_EQ(click.type, ALLEGRO_EVENT_MOUSE_BUTTON_DOWN);
        EXPECT_EQ(click.mouse.button, tap.button) << tap.x << ", " << tap.y;
        EXPECT_EQ(click.mouse.x, tap.x);
    }

    ALLEGRO_EVENT click;
    EXPECT_FALSE(keyOrClickFor(padInput(DeviceAction::padAxis, 0), state, grid.get(), click));
    DeviceInput read;
    EXPECT_FALSE(readDeviceInput(makeDeviceInputEvent(touchInput(static_cast<DeviceAction>(9), keyLeft)), read));
    EXPECT_FALSE(readDeviceInput(makeDeviceInputEvent(touchInput(DeviceAction::keyDown, ALLEGRO_KEY_MAX)), read));
}

} // namespace
