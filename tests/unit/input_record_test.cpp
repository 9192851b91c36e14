// Every device at once: sequences of the keyboard, touch and pads mixed, the
// focus lost and regained, hand-overs from the menu, pads of unknown layout
// and values past their range, and the keys and clicks each gives.
#include "input/input_record.h"

#include "input/menu_navigation.h"
#include "player/keyboard.h"
#include "program/script.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Markers in a sequence: the menu is shown, play begins.
constexpr ALLEGRO_EVENT_TYPE menuShown = 0x7ff0, playBegins = 0x7ff1;

// Builds an all-zero event with only its type set, so every field a handler might read is defined;
// besides the focus events it makes the menuShown and playBegins markers, which play() catches
// before any handler sees them.
ALLEGRO_EVENT ofType(ALLEGRO_EVENT_TYPE type)
{
    ALLEGRO_EVENT event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    return event;
}

ALLEGRO_EVENT key(bool down, int keycode)
{
    ALLEGRO_EVENT event = ofType(down ? ALLEGRO_EVENT_KEY_DOWN : ALLEGRO_EVENT_KEY_UP);
    event.keyboard.keycode = keycode;
    return event;
}

// A touch control's press or release, wrapped as a device-input event, using the same keycodes as
// the keyboard.
ALLEGRO_EVENT touch(bool down, int keycode)
{
    return makeDeviceInputEvent(touchInput(down ? DeviceAction::keyDown : DeviceAction::keyUp, keycode));
}

// A pad's input as a platform may send it: its value past the range too.
ALLEGRO_EVENT pad(DeviceAction action, int which, int control, int value)
{
    // The value goes into data4 after the event is made, so a raw number such as 70000 or 1 << 30
    // reaches the record exactly as given.
    ALLEGRO_EVENT event = makeDeviceInputEvent(padInput(action, which, control, 0));
    event.user.data4 = value;
    return event;
}
// On connection the value field carries the pad's layout; an unplug sends 0.
ALLEGRO_EVENT plug(int which, int layout = padLayoutStandard) { return pad(DeviceAction::padConnected, which, 0, layout); }
ALLEGRO_EVENT unplug(int which) { return pad(DeviceAction::padDisconnected, which, 0, 0); }
ALLEGRO_EVENT button(int which, int control, int value) { return pad(DeviceAction::padButton, which, control, value); }
ALLEGRO_EVENT axis(int which, int control, int value) { return pad(DeviceAction::padAxis, which, control, value); }

struct Step {
    ALLEGRO_EVENT event;
    const char *gives; // script lines, "; " between them; in the menu, what it chose
};

// The name is printed with any failed step, to tell sequences apart.
struct Sequence {
    const char *name;
    std::vector<Step> steps;
};

// Runs a sequence on a new record, the game's keys following what it is
// told, and checks what each step gives.
void play(const Sequence &sequence)
{
    // A new record for each sequence, so nothing held in one sequence carries into the next.
    InputRecord record{};
    GameState state = newGameState(nullptr); // 1440x900: the cursor starts at (725, 455)
    bool inMenu = false;
    // padFace and selection last for the whole sequence, so whatever takeMenuInput keeps in them
    // carries from one menu step to the next.
    int padFace = -1;
    MenuSelection selection{};
    for (size_t i = 0; i < sequence.steps.size(); i++) {
        const Step &step = sequence.steps[i];
        std::string gives;
        // Markers never reach a handler; playBegins calls beginPlay, after which a trigger or A
        // held since the menu must be let go and pressed again before it acts.
        if (step.event.type == menuShown || step.event.type == playBegins) {
            inMenu = step.event.type == menuShown;
            if (!inMenu)
                beginPlay(record);
        } else if (inMenu) {
            DeviceInput input;
            // Every event sent while the menu is shown must read as a device input, or the
            // sequence stops here.
            ASSERT_TRUE(readDeviceInput(step.event, input));
            const MenuOutcome outcome = takeMenuInput(input, record.pads, padFace, selection);
            // Only the two world choices give text; every other outcome gives an empty string.
            gives = outcome == MenuOutcome::newWorld ? "New World" : outcome == MenuOutcome::loadWorld ? "Load World" : "";
        } else {
            // Each event out is written as a script line and also applied to the state, so later
            // steps see the keys the game now holds.
            const InputEvents out = takeInput(record, step.event, state, nullptr);
            for (int j = 0; j < out.count; j++) {
                const std::string line = formatScriptEvent(out.events[j]);
                // "; " goes only between two non-empty lines, so a step giving "down 83" then
                // "down 19" reads "down 83; down 19" and an empty line adds nothing.
                gives += (gives.empty() || line.empty() ? "" : "; ") + line;
                state = handleKeyEvent(out.events[j], state);
            }
        }
        // Steps are reported from 1.
        EXPECT_EQ(gives, step.gives) << sequence.name << ", step " << i + 1;
    }
}

constexpr int left = ALLEGRO_KEY_LEFT, right = ALLEGRO_KEY_RIGHT;

TEST(InputRecord, MixedDevicesHoldAKeyUntilTheLastLetsGoAndNothingActsThatNobodyDid)
{
    const ALLEGRO_EVENT focusOut = ofType(ALLEGRO_EVENT_DISPLAY_SWITCH_OUT);
    const ALLEGRO_EVENT focusIn = ofType(ALLEGRO_EVENT_DISPLAY_SWITCH_IN);
    // In the one-pad sequence, 250 on the left stick gives nothing, 600 gives "down 83", 400 still
    // holds it, and -700 gives "up 83; down 82" in one step. A trigger at 800 clicks once at (725,
    // 455) with button 1; 400 and then 700 give nothing until it has gone back to 0. The left
    // trigger clicks with button 2.
    const Sequence sequences[] = {
        {"the keyboard alone: a letter and its arrow write one key, digits as they come",
         {{key(true, left), "down 82"}, {key(true, ALLEGRO_KEY_A), ""}, {key(false, ALLEGRO_KEY_A), "up 1"},
          {key(false, left), ""}, {key(true, ALLEGRO_KEY_2), "down 29"}, {key(false, ALLEGRO_KEY_2), "up 29"}}},
        {"a stick and a key: tapping D leaves the stick walking",
         {{plug(0), ""}, {axis(0, padLeftX, 800), "down 83"}, {key(true, ALLEGRO_KEY_D), ""},
          {key(false, ALLEGRO_KEY_D), ""}, {axis(0, padLeftX, 0), "up 83"}}},
        {"a touch control and a key",
         {{touch(true, left), "down 82"}, {key(true, ALLEGRO_KEY_A), ""}, {touch(false, left), ""},
          {key(false, ALLEGRO_KEY_A), "up 1"}, {touch(true, ALLEGRO_KEY_3), "down 30"}}},
        {"one pad: dead zones, a turn, the shoulders round the blocks, a trigger once until it comes back",
         {{plug(0), ""}, {axis(0, padLeftX, 250), ""}, {axis(0, padLeftX, 600), "down 83"},
          {axis(0, padLeftX, 400), ""}, {axis(0, padLeftX, -700), "up 83; down 82"},
          {button(0, padLeftShoulder, 1000), "down 31; up 31"}, {button(0, padRightTrigger, 800), "click 725 455 1"},
          {button(0, padRightTrigger, 400), ""}, {button(0, padRightTrigger, 700), ""},
          {button(0, padRightTrigger, 0), ""}, {button(0, padLeftTrigger, 1000), "click 725 455 2"}}},
        {"two pads jump together; one unplugged, the other still holds; one unplugged while the keyboard holds",
         {{plug(0), ""}, {plug(1), ""}, {button(0, padA, 1000), "down 84"}, {button(1, padUp, 1000), ""},
          {button(1, padLeft, 1000), "down 82"}, {unplug(1), "up 82"}, {button(0, padA, 0), "up 84"},
          {key(true, right), "down 83"}, {button(0, padRight, 1000), ""}, {unplug(0), ""},
          {key(false, right), "up 83"}}},
        {"the focus lost and regained with the stick held: it walks on, a trigger pulled meanwhile does not click",
         {{plug(0), ""}, {axis(0, padLeftX, 800), "down 83"}, {key(true, ALLEGRO_KEY_W), "down 23"},
          {focusOut, "up 84; up 83"}, {axis(0, padLeftX, 850), ""}, {button(0, padRightTrigger, 900), ""},
          {key(false, ALLEGRO_KEY_W), ""}, {focusIn, "down 83"}, {button(0, padRightTrigger, 0), ""},
          {button(0, padRightTrigger, 900), "click 725 455 1"},
          // A key pressed after a focus loss nobody told of counts as the focus back.
          {focusOut, "up 83"}, {key(true, ALLEGRO_KEY_S), "down 83; down 19"}}},
        {"a trigger and A held from the menu act only once let go and pressed again",
         {{ofType(menuShown), ""}, {plug(0), ""}, {button(0, padRight, 1000), ""}, {button(0, padRight, 0), ""},
          {button(0, padRightTrigger, 400), ""}, {button(0, padA, 1000), "New World"}, {ofType(playBegins), ""},
          {button(0, padRightTrigger, 600), ""}, {axis(0, padLeftX, 0), ""}, {button(0, padRightTrigger, 200), ""},
          {button(0, padA, 0), ""}, {button(0, padRightTrigger, 900), "click 725 455 1"},
          {button(0, padA, 1000), "down 84"}}},
        {"a pad of unknown layout does nothing, in the menu or in play",
         {{ofType(menuShown), ""}, {plug(1, padLayoutUnknown), ""}, {button(1, padA, 1000), ""},
          {button(1, padA, 0), ""}, {button(1, padA, 1000), ""}, {ofType(playBegins), ""},
          {axis(1, padLeftX, -1000), ""}, {axis(1, padRightX, -1000), ""}, {button(1, padRightTrigger, 1000), ""},
          {button(1, padLeftShoulder, 1000), ""}, {unplug(1), ""}, {plug(1), ""}, {axis(1, padLeftX, -1000), "down 82"}}},
        {"values past their range are taken to its end",
         {{plug(0), ""}, {axis(0, padLeftX, 70000), "down 83"}, {button(0, padRightTrigger, -5), ""},
          {button(0, padRightTrigger, 1 << 30), "click 725 455 1"}}},
    };
    std::string said;
    // All printed text is collected across every sequence; the only pad plugged with an unknown
    // layout is pad 1, and the message names it "Pad 2".
    said = consoleOutputOf([&] {
        for (const Sequence &sequence : sequences)
            play(sequence);
    });
    EXPECT_NE(said.find("Pad 2's layout is unknown, so it does nothing: "), std::string::npos) << said;
}

} // namespace
