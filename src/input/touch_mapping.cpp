// Touch into keys and clicks.
#include "input/touch_mapping.h"

#include "view/camera.h"
#include "view/hud_layout.h"

#include <cstring>

namespace {

// Picks the button for a tap. The HUD band is checked before the cell, so a tap on Save or Load
// gets the primary button even if an open cell lies under it. A tap past the grid's edge also gets
// the primary button: digging then does nothing, but the HUD check still sees the press.
unsigned buttonForTap(const GameState &state, const Block *grid, int x, int y)
{
    if (y >= state.screenHeight - hudBandFromBottom)
        return primaryMouseButton;
    int column = 0, row = 0;
    cellAtScreenPixel(state, x, y, column, row);
    if (isInsideGrid(column, row) && grid[cellIndex(column, row)].passable)
        return otherMouseButton;
    return primaryMouseButton;
}

} // namespace

bool keyOrClickFor(const DeviceInput &input, const GameState &state, const Block *grid, ALLEGRO_EVENT &event)
{
    // Every field that is not set below, for the key or the tap, stays zero rather than holding
    // whatever was in `event` before.
    std::memset(&event, 0, sizeof event);
    switch (input.action) {
    case DeviceAction::keyDown:
    case DeviceAction::keyUp:
        event.type = input.action == DeviceAction::keyDown ? ALLEGRO_EVENT_KEY_DOWN : ALLEGRO_EVENT_KEY_UP;
        event.keyboard.keycode = input.keycode;
        return true;
    case DeviceAction::tap:
        event.type = ALLEGRO_EVENT_MOUSE_BUTTON_DOWN;
        event.mouse.x = input.x;
        event.mouse.y = input.y;
        event.mouse.button = buttonForTap(state, grid, input.x, input.y);
        return true;
    // Any other action leaves `event` all zero and makes no key or click.
    default:
        return false;
    }
}
