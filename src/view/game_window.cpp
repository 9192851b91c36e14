// Opening the game's window where it fits, and fitting the picture to it.
#include "view/game_window.h"

// Opens the window in one of three ways. With displayIsGameSize(), it makes a display of exactly
// the game's size shown at scale 1. For full screen, it covers the whole monitor and draws the
// picture from the corner at handScale or 1. Otherwise, placeGameWindow places and sizes a framed
// window and the picture is centred in it.
ALLEGRO_DISPLAY *openGameWindow(int32_t gameWidth, int32_t gameHeight, bool fullScreen,
                                const ALLEGRO_MONITOR_INFO &monitor, ScreenFrame frame, double handScale,
                                Presentation &shown)
{
    const ScreenArea whole = {monitor.x1, monitor.y1, monitor.x2 - monitor.x1, monitor.y2 - monitor.y1};
    ALLEGRO_DISPLAY *display = nullptr;
    if (displayIsGameSize()) {
        // A frameless display of the game's size stands for full screen.
        al_set_new_display_flags(fullScreen ? ALLEGRO_NOFRAME : 0);
        display = al_create_display(gameWidth, gameHeight);
        // The new-display flags persist for later al_create_display calls, so they are reset once
        // this display exists.
        al_set_new_display_flags(0);
        shown = presentGame(gameWidth, gameHeight, gameWidth, gameHeight, 1);
        return display;
    }
    double scale = handScale > 0 ? handScale : 1;
    if (fullScreen) {
        // The window manager is asked for the whole monitor, over its panels.
        al_set_new_display_flags(ALLEGRO_FULLSCREEN_WINDOW);
        display = al_create_display(whole.width, whole.height);
        al_set_new_display_flags(0);
    } else {
        const WindowPlace place = placeGameWindow(gameWidth, gameHeight, usableScreenArea(whole), frame,
                                                  handScale > 0 ? handScale : desktopScale(), handScale > 0);
        display = openPlacedWindow(place.width, place.height, place.left, place.top, frame);
        // The placed scale may be lower than the one wanted when the window would not fit the
        // usable area.
        scale = place.scale;
    }
    if (!display)
        return nullptr;
    // The display's actual size is read back, since it can differ from the size asked for.
    const int32_t width = al_get_display_width(display), height = al_get_display_height(display);
    shown = fullScreen ? presentFromCorner(gameWidth, gameHeight, width, height, scale)
                       : presentGame(gameWidth, gameHeight, width, height, scale);
    return display;
}

Presentation refitGameWindow(ALLEGRO_DISPLAY *display, const Presentation &shown)
{
    // The resize is acknowledged before the new size is read.
    al_acknowledge_resize(display);
    const int32_t width = al_get_display_width(display), height = al_get_display_height(display);
    // The scale asked for is kept, not the one shown, so a window that grows back shows the
    // picture at that scale again.
    return shown.fromCorner ? presentFromCorner(shown.gameWidth, shown.gameHeight, width, height, shown.wanted)
                            : presentGame(shown.gameWidth, shown.gameHeight, width, height, shown.wanted);
}
