// Touch and pads in the start menu.
#include "input/menu_navigation.h"

// A tap clicks where it lands, as a mouse click would; every other input goes to the pad and acts
// only through a move across, a move down or a confirm.
MenuOutcome takeMenuInput(const DeviceInput &input, Pads &pads, int &padFace, MenuSelection &selection)
{
    if (input.action == DeviceAction::tap)
        return clickStartMenu(selection, input.x, input.y);
    const MenuPadAction move = takeMenuPadInput(pads, input);
    if (!move.across && !move.down && !move.confirm)
        return MenuOutcome::stay;
    // A pad's first move or press only shows the cursor on New World, without moving or clicking;
    // the one after that acts.
    if (padFace < 0) {
        padFace = newWorldFace;
        return MenuOutcome::stay;
    }
    padFace = neighbourFace(padFace, move.across, move.down);
    if (!move.confirm)
        return MenuOutcome::stay;
    // A confirm clicks the centre of the face the cursor is on.
    int x = 0, y = 0;
    menuFaceCentre(padFace, x, y);
    return clickStartMenu(selection, x, y);
}
