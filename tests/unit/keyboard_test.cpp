// Keyboard input: which bytes of the state each key writes.
#include "player/keyboard.h"
#include "program/dispatch.h"
#include "program/script.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// An all-zero event with only the type and keycode set, so handleKeyEvent reads nothing left over.
ALLEGRO_EVENT keyEvent(ALLEGRO_EVENT_TYPE type, int keycode)
{
    ALLEGRO_EVENT event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    event.keyboard.keycode = keycode;
    return event;
}

// State goes in and comes out by value, so the state passed in stays unchanged for later
// comparison.
GameState press(GameState state, int keycode) { return handleKeyEvent(keyEvent(ALLEGRO_EVENT_KEY_DOWN, keycode), state); }
GameState release(GameState state, int keycode) { return handleKeyEvent(keyEvent(ALLEGRO_EVENT_KEY_UP, keycode), state); }

// Compares the encoded bytes, so two states count as equal when every field that encodeGameState
// writes matches.
bool sameBytes(const GameState &a, const GameState &b)
{
    unsigned char left[storedStateSize], right[storedStateSize];
    encodeGameState(a, left);
    encodeGameState(b, right);
    return std::memcmp(left, right, storedStateSize) == 0;
}

// For each pair, the letter and the arrow both set only keys[arrow] to 1; releasing either gives
// back the exact starting bytes.
TEST(Keyboard, BothKeysOfAPairWriteTheArrowEntryOnly)
{
    const struct {
        int letter, arrow;
    } pairs[] = {{ALLEGRO_KEY_W, keyUp}, {ALLEGRO_KEY_S, keyDown}, {ALLEGRO_KEY_A, keyLeft}, {ALLEGRO_KEY_D, keyRight}};
    for (auto pair : pairs) {
        for (int key : {pair.letter, pair.arrow}) {
            GameState before = newGameState(nullptr);
            GameState held = press(before, key);
            GameState expected = before;
            expected.keys[pair.arrow] = 1;
            EXPECT_TRUE(sameBytes(held, expected)) << "key " << key;
            EXPECT_TRUE(sameBytes(release(held, key), before)) << "key " << key;
        }
    }
}

TEST(Keyboard, ReleasingEitherKeyOfAPairClearsTheFlag)
{
    // A and LEFT both set the same single flag, with no count of how many keys hold it, so the
    // first release clears it.
    GameState state = press(press(newGameState(nullptr), ALLEGRO_KEY_A), ALLEGRO_KEY_LEFT);
    state = release(state, ALLEGRO_KEY_LEFT);
    EXPECT_EQ(state.keys[keyLeft], 0); // although A is still held
}

// A digit press sets selectedBlock to that digit; a release never changes it, not even the release
// of a different digit, such as 2 here.
TEST(Keyboard, DigitsChooseTheSlotOnPressOnly)
{
    GameState state = newGameState(nullptr);
    state = press(state, ALLEGRO_KEY_3);
    EXPECT_EQ(state.selectedBlock, 3);
    state = release(state, ALLEGRO_KEY_3);
    EXPECT_EQ(state.selectedBlock, 3);
    state = press(state, ALLEGRO_KEY_4);
    EXPECT_EQ(state.selectedBlock, 4);
    state = press(state, ALLEGRO_KEY_1);
    EXPECT_EQ(state.selectedBlock, 1);
    state = release(state, ALLEGRO_KEY_2);
    EXPECT_EQ(state.selectedBlock, 1);
}

TEST(Keyboard, OtherKeysAndEventsChangeNothing)
{
    GameState before = newGameState(nullptr);
    // Set to 2, so any key that chose a different slot would change the bytes.
    before.selectedBlock = 2;
    for (int key = 0; key < ALLEGRO_KEY_MAX; key++) {
        // The keys that do write something: W, A, S, D, the four arrow codes from LEFT to DOWN,
        // and the digits 1 to 4.
        bool bound = key == ALLEGRO_KEY_W || key == ALLEGRO_KEY_S || key == ALLEGRO_KEY_A || key == ALLEGRO_KEY_D ||
                     (key >= ALLEGRO_KEY_LEFT && key <= ALLEGRO_KEY_DOWN) ||
                     (key >= ALLEGRO_KEY_1 && key <= ALLEGRO_KEY_4);
        if (bound)
            continue;
        EXPECT_TRUE(sameBytes(press(before, key), before)) << "key " << key;
        EXPECT_TRUE(sameBytes(release(before, key), before)) << "key " << key;
    }
    // A KEY_CHAR event does nothing even with W's code, and the keypad's 3 is not the digit 3.
    EXPECT_TRUE(sameBytes(handleKeyEvent(keyEvent(ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_KEY_W), before), before));
    EXPECT_TRUE(sameBytes(press(before, ALLEGRO_KEY_PAD_3), before));
    EXPECT_TRUE(sameBytes(press(before, 5000), before)); // a code beyond the table
}

} // namespace

