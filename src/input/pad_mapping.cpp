// Gamepad controls into keys and clicks.
#include "input/pad_mapping.h"

#include "core/system_input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

constexpr int slotSize = 10; // the game's cells, and the slots a click is taken to
// A button counts as pressed from half of padFullValue (integer division) up.
constexpr int buttonPressed = padFullValue / 2;
constexpr int32_t blockKeyCount = 4;

// Latch bits: buttons fill the word from bit 0, axes follow from bit padButtonCount, and the
// assert keeps them all inside 32 bits.
uint32_t buttonBit(int32_t button) { return 1u << button; }
uint32_t axisBit(int32_t axis) { return 1u << (padButtonCount + axis); }
static_assert(padButtonCount + padAxisCount <= 32, "a latch bit for every control");

// Latched, a control counts as at rest until it is back under its lower mark.
bool isAtRest(int32_t value, bool axis) { return (axis ? std::abs(value) : value) < (axis ? stickBack : triggerBack); }

// Whether a latched control stays latched at `value`.
bool staysLatched(PadSlot &pad, uint32_t bit, int32_t value, bool axis)
{
    // An unlatched control is free to act. A latched one stays inert for this event even when the
    // event brings it back to rest, so only the event after the release can act.
    if (!(pad.latched & bit))
        return false;
    if (isAtRest(value, axis))
        pad.latched &= ~bit;
    return true;
}

// A stick axis's direction past its dead zone, given the one before.
int8_t stickDirection(int32_t value, int8_t before)
{
    // Hysteresis between the marks: from rest, 400 gives 0 because it is under stickPushed;
    // already at 1, 400 keeps 1 because it is not under stickBack; 250 then gives 0.
    if (value >= stickPushed || (before > 0 && value >= stickBack))
        return 1;
    if (value <= -stickPushed || (before < 0 && value <= -stickBack))
        return -1;
    return 0;
}

bool isPressed(const PadSlot &pad, int32_t button)
{
    // A latched button reads as unpressed however far it is held.
    return pad.buttons[button] >= buttonPressed && !(pad.latched & buttonBit(button));
}

void add(PadEvents &out, ALLEGRO_EVENT_TYPE type, int32_t keycode)
{
    // One input adds at most two events: a digit's press and release, or a single click.
    ALLEGRO_EVENT &event = out.events[out.count++];
    std::memset(&event, 0, sizeof event);
    event.type = type;
    event.keyboard.keycode = keycode;
}

void addClick(PadEvents &out, const AimCursor &cursor, const GameState &state, unsigned button)
{
    ALLEGRO_EVENT &event = out.events[out.count++];
    std::memset(&event, 0, sizeof event);
    event.type = ALLEGRO_EVENT_MOUSE_BUTTON_DOWN;
    aimPixel(cursor, state, event.mouse.x, event.mouse.y);
    event.mouse.button = button;
}

// The digit key of the block before or after the one chosen, round the four.
void chooseNeighbourBlock(int step, const GameState &state, PadEvents &out)
{
    // A selectedBlock outside 1..4 counts as 1. Adding blockKeyCount keeps the dividend
    // non-negative: chosen 1 with step -1 gives (0-1+4)%4+1 = 4, and chosen 4 with step 1 gives 1.
    const int32_t chosen = state.selectedBlock >= 1 && state.selectedBlock <= blockKeyCount ? state.selectedBlock : 1;
    const int32_t block = (chosen - 1 + step + blockKeyCount) % blockKeyCount + 1;
    add(out, ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_1 + block - 1);
    add(out, ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_1 + block - 1);
}

// The cursor shows where a pad is used.
void showCursor(AimCursor &cursor, const GameState &state)
{
    if (cursor.shown)
        return;
    cursor.shown = true;
    // A cursor that was never placed starts in the middle slot: a 320-pixel width gives 320/2/10 =
    // 16.
    if (!cursor.placed) {
        cursor.slotX = state.screenWidth / 2 / slotSize;
        cursor.slotY = state.screenHeight / 2 / slotSize;
        cursor.placed = true;
    }
}

void moveCursor(AimCursor &cursor, int axis, int32_t direction, const GameState &state)
{
    // Last slot index, for example (320-1)/10 = 31. The clamp also bounds larger steps, such as
    // the differences that followPlayer passes in.
    const int32_t last = ((axis == 0 ? state.screenWidth : state.screenHeight) - 1) / slotSize;
    int32_t &slot = axis == 0 ? cursor.slotX : cursor.slotY;
    slot = std::clamp(slot + direction, 0, std::max(0, last));
}

void takeButton(Pads &pads, PadSlot &pad, const DeviceInput &input, const GameState &state, PadEvents &out)
{
    // Read before the new value is stored, so that a press is seen only on its edge.
    const bool was = isPressed(pad, input.control);
    pad.buttons[input.control] = static_cast<int16_t>(input.value);
    if (staysLatched(pad, buttonBit(input.control), input.value, false))
        return;
    // Triggers keep their own pulled state in triggers[1] for the right and triggers[0] for the
    // left. Only a change from not pulled to pulled clicks: 600 clicks, 400 stays pulled, 200
    // releases, and 600 clicks again.
    if (input.control == padLeftTrigger || input.control == padRightTrigger) {
        bool &pulled = pad.triggers[input.control == padRightTrigger];
        const bool now = input.value >= triggerPressed || (pulled && input.value >= triggerBack);
        if (now && !pulled) {
            showCursor(pads.cursor, state);
            addClick(out, pads.cursor, state, input.control == padRightTrigger ? primaryMouseButton : otherMouseButton);
        }
        pulled = now;
        return;
    }
    // Other buttons act on the press edge. Any press shows the cursor, and shoulders also choose a
    // block; walking and jumping are read later through padHolds.
    if (!was && isPressed(pad, input.control)) {
        showCursor(pads.cursor, state);
        if (input.control == padLeftShoulder || input.control == padRightShoulder)
            chooseNeighbourBlock(input.control == padRightShoulder ? 1 : -1, state, out);
    }
}

void takeAxis(Pads &pads, PadSlot &pad, const DeviceInput &input, const GameState &state)
{
    pad.axes[input.control] = static_cast<int16_t>(input.value);
    if (staysLatched(pad, axisBit(input.control), input.value, true))
        return;
    // The left stick's X axis only records walk, which padHolds reads. A new nonzero direction
    // shows the cursor.
    if (input.control == padLeftX) {
        const int8_t walk = stickDirection(input.value, pad.walk);
        if (walk && walk != pad.walk)
            showCursor(pads.cursor, state);
        pad.walk = walk;
        return;
    }
    // Other axes are stored but act on nothing in play.
    if (input.control != padRightX && input.control != padRightY)
        return;
    // 0 for the right stick's X, 1 for its Y.
    const int axis = input.control == padRightY;
    const int8_t aim = stickDirection(input.value, pad.aim[axis]);
    // A new direction steps the cursor once at once, then waits aimFirstRepeat ticks before
    // stepAimCursor repeats it.
    if (aim && aim != pad.aim[axis]) {
        showCursor(pads.cursor, state);
        moveCursor(pads.cursor, axis, aim, state);
        pads.cursor.wait[axis] = aimFirstRepeat;
    }
    pad.aim[axis] = aim;
}

// A pad that comes or goes starts at rest; one of unknown layout is kept apart.
void connect(PadSlot &pad, const DeviceInput &input)
{
    // Coming or going resets the whole slot, latches and held values included, so a pad that goes
    // holds nothing afterwards.
    pad = PadSlot{};
    pad.connected = input.action == DeviceAction::padConnected;
    pad.unknown = pad.connected && input.value == padLayoutUnknown;
    if (pad.unknown)
        std::printf("Pad %d's layout is unknown, so it does nothing: %s\n", input.pad + 1, unknownPadAdvice());
}

bool isPadInput(const DeviceInput &input)
{
    // Actions below padConnected are not a pad's. Buttons and axes need a control index in range,
    // while connect and disconnect accept any control from 0 up.
    if (input.action < DeviceAction::padConnected || input.pad < 0 || input.pad >= maxPads || input.control < 0)
        return false;
    return input.action == DeviceAction::padButton   ? input.control < padButtonCount
           : input.action == DeviceAction::padAxis ? input.control < padAxisCount
                                                   : true;
}

bool anyPadConnected(const Pads &pads)
{
    return std::any_of(std::begin(pads.pad), std::end(pads.pad), [](const PadSlot &pad) { return pad.connected; });
}

// The pad whose control `input` reports, ready to take it. None for input
// that is not a pad's, for a pad that comes or goes (taken here), and for
// a pad of unknown layout.
PadSlot *padTaking(Pads &pads, const DeviceInput &input)
{
    if (!isPadInput(input))
        return nullptr;
    PadSlot &pad = pads.pad[input.pad];
    if (input.action == DeviceAction::padConnected || input.action == DeviceAction::padDisconnected) {
        connect(pad, input);
        // The cursor hides once the last pad has gone.
        if (!anyPadConnected(pads))
            pads.cursor.shown = false;
        return nullptr;
    }
    if (pad.unknown)
        return nullptr;
    // Input from a pad that was never announced marks it connected.
    pad.connected = true;
    return &pad;
}

} // namespace

PadEvents takePadInput(Pads &pads, const DeviceInput &input, const GameState &state)
{
    PadEvents out{};
    PadSlot *taking = padTaking(pads, input);
    if (!taking)
        return out;
    PadSlot &pad = *taking;
    if (input.action == DeviceAction::padButton)
        takeButton(pads, pad, input, state, out);
    else if (input.action == DeviceAction::padAxis)
        takeAxis(pads, pad, input, state);
    return out;
}

PadHolds padHolds(const PadSlot &pad)
{
    // The left stick's walk is used as it stands. Only an unlatched D-pad press or A press counts.
    return {isPressed(pad, padLeft) || pad.walk < 0, isPressed(pad, padRight) || pad.walk > 0,
            isPressed(pad, padA) || isPressed(pad, padUp)};
}

void latchPad(PadSlot &pad, bool everything)
{
    for (int32_t button = 0; button < padButtonCount; button++) {
        // Shoulders and triggers act once per press, so these are latched even when `everything`
        // is false.
        const bool once = button == padLeftShoulder || button == padRightShoulder || button == padLeftTrigger ||
                          button == padRightTrigger;
        if ((everything || once) && !isAtRest(pad.buttons[button], false))
            pad.latched |= buttonBit(button);
    }
    // Cleared so that a trigger's next pull after its latch lets go clicks anew.
    pad.triggers[0] = pad.triggers[1] = false;
    if (!everything)
        return;
    for (int32_t axis = 0; axis < padAxisCount; axis++)
        if (!isAtRest(pad.axes[axis], true))
            pad.latched |= axisBit(axis);
    // Directions are zeroed so that the first push after a latch clears counts as a new direction.
    pad.walk = pad.aim[0] = pad.aim[1] = pad.menuMove[0] = pad.menuMove[1] = 0;
}

void followPlayer(AimCursor &cursor, int32_t slotX, int32_t slotY, const GameState &state)
{
    // A shown cursor shifts by the player's slot change since the last tick, clamped to the
    // display. Home (10,5), player now at (11,5) and cursor at (14,7) give a cursor at (15,7). A
    // hidden cursor simply sits on the player.
    if (cursor.shown) {
        moveCursor(cursor, 0, slotX - cursor.homeX, state);
        moveCursor(cursor, 1, slotY - cursor.homeY, state);
    } else {
        cursor.slotX = slotX;
        cursor.slotY = slotY;
        cursor.placed = true;
    }
    cursor.homeX = slotX;
    cursor.homeY = slotY;
}

void stepAimCursor(Pads &pads, const GameState &state)
{
    if (!pads.cursor.shown)
        return;
    for (int axis = 0; axis < 2; axis++) {
        const PadSlot *held = nullptr;
        // The first pad in slot order that holds the axis drives it.
        for (const PadSlot &pad : pads.pad)
            if (pad.aim[axis] && !held)
                held = &pad;
        // The wait counts down once a tick and steps when it reaches 0. After the first step's 15,
        // the fifteenth tick steps; a wait of aimFastRepeat steps every tick.
        if (!held || --pads.cursor.wait[axis] > 0)
            continue;
        moveCursor(pads.cursor, axis, held->aim[axis], state);
        // Speed comes from how far the driving pad's right stick is pushed on this axis.
        const int32_t push = std::abs(static_cast<int32_t>(held->axes[axis == 0 ? padRightX : padRightY]));
        pads.cursor.wait[axis] = push >= aimFastPush ? aimFastRepeat : aimRepeat;
    }
}

void aimPixel(const AimCursor &cursor, const GameState &state, int32_t &x, int32_t &y)
{
    // The centre of the slot, clamped to the display: slot 3 gives pixel 35.
    x = std::min(cursor.slotX * slotSize + slotSize / 2, std::max(0, state.screenWidth - 1));
    y = std::min(cursor.slotY * slotSize + slotSize / 2, std::max(0, state.screenHeight - 1));
}

MenuPadAction takeMenuPadInput(Pads &pads, const DeviceInput &input)
{
    MenuPadAction action{};
    PadSlot *taking = padTaking(pads, input);
    if (!taking)
        return action;
    PadSlot &pad = *taking;
    if (input.action == DeviceAction::padButton) {
        // Menu buttons act on the press edge. A latched button never presses.
        const bool was = isPressed(pad, input.control);
        pad.buttons[input.control] = static_cast<int16_t>(input.value);
        if (was || !isPressed(pad, input.control))
            return action;
        // +1 is right or down and -1 is left or up. Any other button gives 0 on both.
        action.across = static_cast<int8_t>((input.control == padRight) - (input.control == padLeft));
        action.down = static_cast<int8_t>((input.control == padDown) - (input.control == padUp));
        action.confirm = input.control == padA || input.control == padRightTrigger;
        return action;
    }
    if (input.action != DeviceAction::padAxis)
        return action;
    pad.axes[input.control] = static_cast<int16_t>(input.value);
    // Even controls are taken as across and odd as down. The left stick keeps its direction in
    // menuMove and the right stick in aim.
    const int axis = input.control % 2; // across or down, of either stick
    int8_t &before = input.control < padRightX ? pad.menuMove[axis] : pad.aim[axis];
    const int8_t now = stickDirection(input.value, before);
    // Only a new direction is reported, so a stick held over moves one face per push.
    if (now && now != before)
        (axis == 0 ? action.across : action.down) = now;
    before = now;
    return action;
}
