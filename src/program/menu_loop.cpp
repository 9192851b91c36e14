// The start menu's event loop.
#include "program/menu_loop.h"

#include "core/system_input.h"
#include "input/menu_navigation.h"

namespace {

// Waits for the next event; closing the start window ends the program.
void waitForMenuEvent(ALLEGRO_EVENT_QUEUE *queue, ALLEGRO_EVENT &event)
{
    al_wait_for_event(queue, &event);
    if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE)
        quitFromMenu();
}

} // namespace

GameState runStartMenu(GameState state, const MenuLook &look, ALLEGRO_DISPLAY *&display, ALLEGRO_EVENT_QUEUE *queue,
                       ALLEGRO_EVENT event, Pads &pads, double handScale, Presentation &shown)
{
    StartMenu menu = openStartMenu(state, display);
    int padFace = -1; // none until a pad is used
    drawStartMenu(menu.buttonFace, look.font, look.white, padFace);
    waitForMenuEvent(queue, event);

    MenuSelection selection = {state.screenWidth, state.screenHeight, false};
    MenuOutcome outcome = MenuOutcome::stay;
    for (;;) {
        if (event.type == ALLEGRO_EVENT_MOUSE_BUTTON_DOWN)
            outcome = clickStartMenu(selection, event.mouse.x, event.mouse.y);
        const DeviceInputs inputs = deviceInputsOf(event);
        for (int i = 0; i < inputs.count && outcome == MenuOutcome::stay; i++)
            outcome = takeMenuInput(inputs.inputs[i], pads, padFace, selection);
        if (outcome != MenuOutcome::stay)
            break;
        // A burst of events costs one redraw.
        if (al_is_event_queue_empty(queue))
            drawStartMenu(menu.buttonFace, look.font, look.white, padFace);
        waitForMenuEvent(queue, event);
    }
    return openChosenWindow(state, menu, selection, outcome, display, queue, handScale, shown);
}
