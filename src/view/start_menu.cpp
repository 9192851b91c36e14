// The start menu, with its six buttons and their click areas.
#include "view/start_menu.h"

#include "view/aim_cursor.h"
#include "view/bitmaps.h"
#include "view/game_window.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

constexpr int menuButtonWidth = 80;
constexpr int menuButtonHeight = 40;
constexpr int labelBelowFaceTop = 13;
constexpr float headingCentreX = 320;
constexpr float resolutionHeadingY = 10;
constexpr float worldHeadingY = 120;

enum class ButtonEffect { resolution, fullScreen, newWorld, loadWorld };

struct MenuButton {
    const char *label;
    int faceX, faceY;
    // A click counts strictly inside these bounds. Load World's area stops
    // ten pixels short of its face's right edge, as it always has.
    int clickLeft, clickRight, clickTop, clickBottom;
    ButtonEffect effect;
    int32_t width, height; // for the resolution buttons
};

const MenuButton menuButtons[] = {
    {"1200x700", 50, 50, 50, 130, 50, 90, ButtonEffect::resolution, 1200, 700},
    {"1440x900", 200, 50, 200, 280, 50, 90, ButtonEffect::resolution, 1440, 900},
    {"1680x1050", 350, 50, 350, 430, 50, 90, ButtonEffect::resolution, 1680, 1050},
    {"Fullscreen", 500, 50, 500, 580, 50, 90, ButtonEffect::fullScreen, 0, 0},
    {"New World", 215, 160, 215, 295, 160, 200, ButtonEffect::newWorld, 0, 0},
    {"Load World", 340, 160, 340, 410, 160, 200, ButtonEffect::loadWorld, 0, 0},
};

bool isInside(const MenuButton &button, int x, int y)
{
    return x > button.clickLeft && x < button.clickRight && y > button.clickTop && y < button.clickBottom;
}

int faceCentreX(int face) { return menuButtons[face].faceX + menuButtonWidth / 2; }

} // namespace

static_assert(std::size(menuButtons) == menuFaceCount, "the faces a pad moves between");

// The library is shut down here, not by its exit handler: by then the GL
// driver may have run its own exit handlers, and closing the window after
// them reads memory the driver has freed.
void quitFromMenu()
{
    std::printf("Quitting.\n");
    al_uninstall_system();
    std::exit(1);
}

void menuFaceCentre(int face, int &x, int &y)
{
    x = faceCentreX(face);
    y = menuButtons[face].faceY + menuButtonHeight / 2;
}

int neighbourFace(int face, int across, int down)
{
    const int row = menuButtons[face].faceY;
    int best = face;
    for (int other = 0; other < menuFaceCount; other++) {
        const int dx = faceCentreX(other) - faceCentreX(face), dy = menuButtons[other].faceY - row;
        const bool onTheWay = across ? dy == 0 && dx * across > 0 : dy * down > 0;
        if (onTheWay && (best == face || std::abs(dx) < std::abs(faceCentreX(best) - faceCentreX(face))))
            best = other;
    }
    return best;
}

MenuOutcome clickStartMenu(MenuSelection &selection, int x, int y)
{
    for (const MenuButton &button : menuButtons) {
        if (!isInside(button, x, y))
            continue;
        switch (button.effect) {
        case ButtonEffect::resolution:
            selection = {button.width, button.height, false};
            std::printf("Selected Resolution: %s!\n", button.label);
            return MenuOutcome::stay;
        case ButtonEffect::fullScreen:
            selection.fullScreen = true;
            std::printf("Selected Resolution: Fullscreen!\n");
            return MenuOutcome::stay;
        case ButtonEffect::newWorld:
            return MenuOutcome::newWorld;
        case ButtonEffect::loadWorld:
            return MenuOutcome::loadWorld;
        }
    }
    return MenuOutcome::stay;
}

void gameDisplaySize(const MenuSelection &selection, const ALLEGRO_MONITOR_INFO &monitor, int32_t &width,
                     int32_t &height, double handScale)
{
    width = selection.width;
    height = selection.height;
    if (selection.fullScreen) {
        // One pixel more than the monitor each way: the game has always
        // opened its frameless window at x2 - x1 + 1 by y2 - y1 + 1.
        const double scale = handScale > 0 ? handScale : 1;
        width = static_cast<int32_t>((monitor.x2 - monitor.x1) / scale) + 1;
        height = static_cast<int32_t>((monitor.y2 - monitor.y1) / scale) + 1;
    }
}

void drawStartMenu(ALLEGRO_BITMAP *menuButtonBitmap, ALLEGRO_FONT *font, ALLEGRO_BITMAP *whitePixel, int padFace)
{
    al_clear_to_color(al_map_rgb(0, 0, 0));
    const ALLEGRO_COLOR white = al_map_rgb(255, 255, 255), black = al_map_rgb(0, 0, 0);
    if (font) {
        al_draw_text(font, white, headingCentreX, resolutionHeadingY, ALLEGRO_ALIGN_CENTRE, "Resolution Selection");
        al_draw_text(font, white, headingCentreX, worldHeadingY, ALLEGRO_ALIGN_CENTRE, "New Game or Load?");
    }
    for (const MenuButton &button : menuButtons)
        al_draw_bitmap(menuButtonBitmap, static_cast<float>(button.faceX), static_cast<float>(button.faceY), 0);
    if (font) {
        for (const MenuButton &button : menuButtons)
            al_draw_text(font, black, static_cast<float>(button.faceX + menuButtonWidth / 2),
                         static_cast<float>(button.faceY + labelBelowFaceTop), ALLEGRO_ALIGN_CENTRE, button.label);
    }
    if (whitePixel && padFace >= 0 && padFace < menuFaceCount) {
        const MenuButton &face = menuButtons[padFace];
        drawAimFrame(whitePixel, face.faceX, face.faceY, menuButtonWidth, menuButtonHeight);
    }
    al_flip_display();
}

StartMenu openStartMenu(const GameState &state, ALLEGRO_DISPLAY *display)
{
    StartMenu menu{};
    menu.buttonFace = createFilledBitmap(menuButtonWidth, menuButtonHeight, al_map_rgb(165, 165, 165));
    // A monitor that cannot be queried leaves Fullscreen at the chosen size.
    menu.monitor = {0, 0, state.screenWidth - 1, state.screenHeight - 1};
    menu.monitorKnown = queryGameMonitor(menu.monitor);
    al_set_target_bitmap(al_get_backbuffer(display));
    return menu;
}

GameState openChosenWindow(GameState state, StartMenu &menu, MenuSelection selection, MenuOutcome outcome,
                           ALLEGRO_DISPLAY *&display, ALLEGRO_EVENT_QUEUE *queue, double handScale,
                           Presentation &shown)
{
    if (outcome == MenuOutcome::loadWorld)
        state.loadSavedWorld = 1;

    al_destroy_bitmap(menu.buttonFace);
    menu.buttonFace = nullptr;
    // The game's window will wear the frame the start window wears.
    const ScreenFrame frame = windowFrame(display);
    al_destroy_display(display);
    if (!menu.monitorKnown)
        selection.fullScreen = false;
    gameDisplaySize(selection, menu.monitor, state.screenWidth, state.screenHeight, handScale);

    display = openGameWindow(state.screenWidth, state.screenHeight, selection.fullScreen, menu.monitor, frame,
                             handScale, shown);
    if (display) {
        al_register_event_source(queue, al_get_display_event_source(display));
        // A size the window manager imposed before the queue listened is
        // taken up here; later ones come as resize events.
        if (windowSizeDiffers(display))
            shown = refitGameWindow(display, shown);
    }
    return state;
}
