// Touch as clicks: a tap digs a solid cell and fills an open one through
// the mouse handler, and the HUD's band takes the primary button; what no
// device sends is no input.
#include "program/device_mapping.h"

#include "player/mouse_button.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceMapping, TapsDigAndFillTheCellUnderTheFingerAndTheHudTakesThePrimaryButton)
{
    Block types[blockTypeCount];
    makeFakeBlockTypes(types);
    GuardedGrid grid;
    fillWithAir(grid.get(), types);
    setCell(grid.get(), types, 101, 121, blockGrass);
    GameState state = newGameState(nullptr);
    state.playerX = 1000.0f; // at 1440x900 both axes centred, the player drawn at (720, 450)
    state.playerY = 1190.0f;
    state.selectedBlock = 2;

    // The grass right of the feet: dug with the primary button, then filled
    // again with the other, at the same pixel.
    ALLEGRO_EVENT click;
    for (const auto &[button, type] : {std::pair{1u, blockUnderground}, std::pair{2u, blockGrass}}) {
        ASSERT_TRUE(keyOrClickFor(touchInput(DeviceAction::tap, 0, 735, 475), state, grid.get(), click));
        EXPECT_EQ(click.type, ALLEGRO_EVENT_MOUSE_BUTTON_DOWN);
        EXPECT_EQ(click.mouse.button, button);
        EXPECT_EQ(click.mouse.x, 735);
        EXPECT_EQ(click.mouse.y, 475);
        consoleOutputOf([&] { state = handleMouseButton(click, grid.get(), types, state); });
        EXPECT_EQ(grid.at(101, 121).type, type);
    }
    EXPECT_EQ(state.inventory[1], 0);

    // Save, Load and the HUD's texts over open cells; a pixel past the
    // grid's edge.
    for (const auto &[x, y] : {std::pair{1440 - 80, 899}, {1439, 899}, {20, 900 - 60}, {-5000, 10}}) {
        ASSERT_TRUE(keyOrClickFor(touchInput(DeviceAction::tap, 0, x, y), state, grid.get(), click));
        EXPECT_EQ(click.mouse.button, 1u) << x << ", " << y;
    }

    // A pad's input is no touch; what no device sends is refused as it is read.
    EXPECT_FALSE(keyOrClickFor(touchInput(DeviceAction::padAxis, 0, 0, 0), state, grid.get(), click));
    DeviceInput read;
    EXPECT_FALSE(readDeviceInput(makeDeviceInputEvent(touchInput(static_cast<DeviceAction>(9), keyLeft, 0, 0)), read));
    EXPECT_FALSE(readDeviceInput(makeDeviceInputEvent(touchInput(DeviceAction::keyDown, ALLEGRO_KEY_MAX, 0, 0)), read));
}

} // namespace
