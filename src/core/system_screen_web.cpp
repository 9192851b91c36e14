// In the browser the page fits and scales the canvas itself.
#include "core/system_screen.h"

#include <emscripten.h>

namespace {

// The page's answer, when it has one: the screen it shows the game on, in
// game pixels.
EM_JS(int, pageGameScreen, (int32_t *width, int32_t *height), {
    const size = Module.gameScreen ? Module.gameScreen() : null;
    if (!size)
        return 0;
    HEAP32[width >> 2] = size.width;
    HEAP32[height >> 2] = size.height;
    return 1;
});

} // namespace

bool displayIsGameSize() { return true; }

bool queryGameMonitor(ALLEGRO_MONITOR_INFO &monitor)
{
    if (!al_get_monitor_info(0, &monitor))
        return false;
    int32_t width = 0, height = 0;
    if (pageGameScreen(&width, &height) && width > 0 && height > 0)
        monitor = {0, 0, width, height};
    return true;
}

ScreenArea usableScreenArea(ScreenArea monitor) { return monitor; }

double desktopScale() { return 1; }

ScreenFrame windowFrame(ALLEGRO_DISPLAY *) { return {0, 0, 0, 0}; }

bool windowSizeDiffers(ALLEGRO_DISPLAY *) { return false; }

ALLEGRO_DISPLAY *openPlacedWindow(int32_t width, int32_t height, int32_t, int32_t, ScreenFrame)
{
    return al_create_display(width, height);
}

// The default shader's texel times the tint, without the tint: the same
// pixels for a white tint, at a good part of a full-screen draw's cost less.
const char *plainCopyPixelShader()
{
    return "#ifdef GL_ES\n"
           "precision lowp float;\n"
           "#endif\n"
           "uniform sampler2D " ALLEGRO_SHADER_VAR_TEX ";\n"
           "varying vec2 varying_texcoord;\n"
           "void main()\n"
           "{\n"
           "  gl_FragColor = texture2D(" ALLEGRO_SHADER_VAR_TEX ", varying_texcoord);\n"
           "}\n";
}
