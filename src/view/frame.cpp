// The frame: the world, then the HUD when there is a font.
#include "view/frame.h"

#include "view/aim_cursor.h"
#include "view/hud.h"
#include "view/world_view.h"

void drawGameFrame(const Block *grid, const Block blockTypes[blockTypeCount], GameState state, const HudLook &hud,
                   const AimLook &aim)
{
    al_hold_bitmap_drawing(true);
    drawWorldView(grid, state);
    if (hud.font)
        drawHud(state, blockTypes, hud.font, hud.buttonFace, hud.bar);
    if (aim.cursor && aim.cursor->shown && aim.white)
        drawAimCursor(aim.white, state, *aim.cursor);
    al_hold_bitmap_drawing(false);
}
