// The start menu: chooses the display size and New World or Load World, then
// replaces the start window with the game display.
#pragma once

#include "core/game_state.h"
#include "view/presentation.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

// What the menu draws with: the HUD's font (none: only the faces), and the
// white pixel of a pad's cursor.
struct MenuLook {
    ALLEGRO_FONT *font;
    ALLEGRO_BITMAP *white;
};

// The start window's menu while it is shown: its buttons' face, and the
// monitor a full-screen game opens on.
struct StartMenu {
    ALLEGRO_BITMAP *buttonFace;
    ALLEGRO_MONITOR_INFO monitor;
    bool monitorKnown;
};
StartMenu openStartMenu(const GameState &state, ALLEGRO_DISPLAY *display);

// Closing the start window prints "Quitting." and ends the process with
// status 1.
[[noreturn]] void quitFromMenu();

// Draws the whole menu to the current target and flips. Without a font only
// the faces are drawn; with a white pixel and a pad's face (0 to 5, as the
// menu lists them), a frame round that face.
void drawStartMenu(ALLEGRO_BITMAP *menuButtonBitmap, ALLEGRO_FONT *font, ALLEGRO_BITMAP *white = nullptr,
                   int padFace = -1);

// What the menu has chosen so far.
struct MenuSelection {
    int32_t width;
    int32_t height;
    bool fullScreen;
};

enum class MenuOutcome { stay, newWorld, loadWorld };

// One click at (x, y) in start-window pixels: a resolution button changes
// the selection and prints its line; New World and Load World end the menu.
MenuOutcome clickStartMenu(MenuSelection &selection, int x, int y);

// The game display's size: the selection's, or for full screen the monitor
// rectangle's, which reaches one past its last pixel each way. A scale set
// by hand (`handScale` above 0) makes a full-screen game that much smaller
// than the monitor, and one, shown at that scale: blocks and the HUD that
// much larger, for a small screen seen from afar.
void gameDisplaySize(const MenuSelection &selection, const ALLEGRO_MONITOR_INFO &monitor, int32_t &width,
                     int32_t &height, double handScale = 0);

// The faces, as the menu lists them: the resolutions, then New World and
// Load World. A pad's cursor moves between them.
constexpr int menuFaceCount = 6;
constexpr int newWorldFace = 4;
void menuFaceCentre(int face, int &x, int &y);
// The face a move across or down goes to from `face`: along its row, or to
// the nearest face of the other row; `face` itself where none lies that way.
int neighbourFace(int face, int across, int down);

// The menu is done (New World or Load World): destroys the start window and
// its face, puts the game display in `display`, registered with `queue`,
// and returns the state with the chosen size (and `loadSavedWorld` set for
// Load World), and in `shown` how the game's picture fits the window, at
// `handScale` or at the desktop's scale. A game display that cannot be
// created comes back empty.
GameState openChosenWindow(GameState state, StartMenu &menu, MenuSelection selection, MenuOutcome outcome,
                           ALLEGRO_DISPLAY *&display, ALLEGRO_EVENT_QUEUE *queue, double handScale,
                           Presentation &shown);
