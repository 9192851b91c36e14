// Where the HUD's Save and Load buttons sit, measured from the display's
// right and bottom edges. The HUD draws the faces here and the mouse handler
// takes clicks here, also when no font lets the HUD be drawn.
#pragma once

#include <cstdint>

constexpr int hudButtonSize = 40;      // the faces are 40 by 40...
constexpr int hudButtonFromBottom = 25; // ...but start 25 pixels above the bottom edge
constexpr int loadButtonFromRight = 40;
constexpr int saveButtonFromRight = 100;

// The HUD's band reaches from its black bar, this far above the bottom
// edge, down to the bottom.
constexpr int hudBandFromBottom = 60;

enum class HudButton { none, save, load };

// The button whose click area holds display pixel (x, y) of a display of
// `width` by `height`. The bounds are strict and Load is tested first, so
// the 20 pixels between the faces count as Save.
inline HudButton hudButtonAt(int32_t width, int32_t height, int x, int y)
{
    if (y <= height - hudButtonFromBottom)
        return HudButton::none;
    if (x > width - loadButtonFromRight)
        return HudButton::load;
    if (x > width - saveButtonFromRight)
        return HudButton::save;
    return HudButton::none;
}
