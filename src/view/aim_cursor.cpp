// The pad's cursor and the menu's chosen face.
#include "view/aim_cursor.h"

#include "view/camera.h"
#include "world/block.h"

namespace {

// A ring `thickness` wide whose outside lies `reach` pixels round the rectangle.
void drawRing(ALLEGRO_BITMAP *white, ALLEGRO_COLOR colour, int x, int y, int width, int height, int reach,
              int thickness)
{
    const float left = static_cast<float>(x - reach), top = static_cast<float>(y - reach);
    const float across = static_cast<float>(width + 2 * reach), down = static_cast<float>(height + 2 * reach);
    const float edge = static_cast<float>(thickness);
    const float bars[4][4] = {
        {left, top, across, edge},
        {left, top + down - edge, across, edge},
        {left, top + edge, edge, down - 2 * edge},
        {left + across - edge, top + edge, edge, down - 2 * edge},
    };
    for (const auto &bar : bars)
        al_draw_tinted_scaled_bitmap(white, colour, 0, 0, 1, 1, bar[0], bar[1], bar[2], bar[3], 0);
}

} // namespace

void drawAimFrame(ALLEGRO_BITMAP *white, int x, int y, int width, int height)
{
    drawRing(white, al_map_rgb(0, 0, 0), x, y, width, height, 3, 1);
    drawRing(white, al_map_rgb(255, 255, 255), x, y, width, height, 2, 2);
}

void playerSlot(const GameState &state, int32_t &slotX, int32_t &slotY)
{
    const Camera camera = cameraFor(state);
    slotX = camera.playerScreenX / cellSize;
    slotY = camera.playerScreenY / cellSize;
}

void drawAimCursor(ALLEGRO_BITMAP *white, const GameState &state, const AimCursor &cursor)
{
    const Camera camera = cameraFor(state);
    int x = cursor.slotX * cellSize, y = cursor.slotY * cellSize;
    // The view shifts its tiles by the sub-cell offset; a click is taken to
    // the slot without it, so the slot's cell is drawn that much up and left.
    if (cursor.slotY < camera.rowCount) {
        x -= camera.offsetX;
        y -= camera.offsetY;
    }
    drawAimFrame(white, x, y, cellSize, cellSize);
}
