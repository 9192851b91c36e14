// The devices merged into the keys and clicks the game knows.
#include "input/input_record.h"

#include "core/system_input.h"
#include "input/touch_mapping.h"
#include "player/keyboard.h"
#include "view/aim_cursor.h"

#include <cstring>
#include <iterator>

namespace {

constexpr int32_t movementEntries[movementEntryCount] = {keyUp, keyDown, keyLeft, keyRight};

int entryIndexOf(int keycode)
{
    const int entry = movementEntryOf(keycode);
    for (int i = 0; i < movementEntryCount; i++)
        if (movementEntries[i] == entry)
            return i;
    return -1;
}

uint8_t deviceBit(int32_t device) { return static_cast<uint8_t>(1u << device); }

void add(InputEvents &out, const ALLEGRO_EVENT &event)
{
    if (out.count < static_cast<int>(std::size(out.events)))
        out.events[out.count++] = event;
}

ALLEGRO_EVENT keyEvent(bool down, int keycode)
{
    ALLEGRO_EVENT event;
    std::memset(&event, 0, sizeof event);
    event.type = down ? ALLEGRO_EVENT_KEY_DOWN : ALLEGRO_EVENT_KEY_UP;
    event.keyboard.keycode = keycode;
    return event;
}

// Tells the game of entry `index` when what the devices hold together has
// changed: through `event`, the key that changed it.
void tell(InputRecord &record, int index, const ALLEGRO_EVENT &event, InputEvents &out)
{
    const uint8_t held = !record.away && record.heldBy[index] != 0;
    if (held == record.told[index])
        return;
    record.told[index] = held;
    add(out, event);
}

// Device `device` holds the key of `event` (a key-down or key-up) or lets
// it go. Keys that are not movement keys come through as they are.
void holdKey(InputRecord &record, int32_t device, const ALLEGRO_EVENT &event, InputEvents &out)
{
    const int index = entryIndexOf(event.keyboard.keycode);
    if (index < 0) {
        if (!record.away)
            add(out, event);
        return;
    }
    if (event.type == ALLEGRO_EVENT_KEY_DOWN)
        record.heldBy[index] |= deviceBit(device);
    else
        record.heldBy[index] &= static_cast<uint8_t>(~deviceBit(device));
    tell(record, index, event, out);
}

void holdEntry(InputRecord &record, int32_t device, int32_t entry, bool held, InputEvents &out)
{
    holdKey(record, device, keyEvent(held, entry), out);
}

// What pad `pad` holds now, into the record.
void holdPad(InputRecord &record, int pad, InputEvents &out)
{
    const PadHolds holds = padHolds(record.pads.pad[pad]);
    // Releases first, so that a turn from left to right never holds both.
    const std::pair<int32_t, bool> entries[] = {{keyLeft, holds.left}, {keyRight, holds.right}, {keyUp, holds.up}};
    for (int pass = 0; pass < 2; pass++)
        for (const auto &[entry, held] : entries)
            if (held == (pass == 1))
                holdEntry(record, firstPadDevice + pad, entry, held, out);
}

void loseFocus(InputRecord &record, const GameState &state, InputEvents &out)
{
    record.away = true;
    for (int index = 0; index < movementEntryCount; index++) {
        record.heldBy[index] &= static_cast<uint8_t>(~(deviceBit(keyboardDevice) | deviceBit(touchDevice)));
        // The game's own keys say what it holds: a loaded world may hold keys too.
        if (state.keys[movementEntries[index]])
            add(out, keyEvent(false, movementEntries[index]));
        record.told[index] = 0;
    }
}

void regainFocus(InputRecord &record, InputEvents &out)
{
    record.away = false;
    for (PadSlot &pad : record.pads.pad)
        latchPad(pad, false);
    for (int index = 0; index < movementEntryCount; index++)
        tell(record, index, keyEvent(true, movementEntries[index]), out);
}

void takePad(InputRecord &record, const DeviceInput &input, const GameState &state, InputEvents &out)
{
    const PadEvents acts = takePadInput(record.pads, input, state);
    if (!record.away)
        for (int i = 0; i < acts.count; i++)
            add(out, acts.events[i]);
    holdPad(record, input.pad, out);
}

void takeDevice(InputRecord &record, const DeviceInput &input, const GameState &state, const Block *grid,
                InputEvents &out)
{
    ALLEGRO_EVENT event;
    if (!keyOrClickFor(input, state, grid, event)) {
        takePad(record, input, state, out);
        return;
    }
    if (event.type == ALLEGRO_EVENT_KEY_DOWN || event.type == ALLEGRO_EVENT_KEY_UP)
        holdKey(record, touchDevice, event, out);
    else if (!record.away)
        add(out, event);
}

bool isKeyboardOrMouse(const ALLEGRO_EVENT &event)
{
    return event.type == ALLEGRO_EVENT_KEY_DOWN || event.type == ALLEGRO_EVENT_MOUSE_BUTTON_DOWN ||
           event.type == ALLEGRO_EVENT_MOUSE_AXES;
}

} // namespace

InputEvents takeInput(InputRecord &record, const ALLEGRO_EVENT &event, const GameState &state, const Block *grid)
{
    InputEvents out{};
    const DeviceInputs inputs = deviceInputsOf(event);
    // A press of the keyboard or the mouse, or a touch, comes only to a
    // window with the focus, whether or not the window said it has it.
    const bool pressed = event.type == ALLEGRO_EVENT_KEY_DOWN || event.type == ALLEGRO_EVENT_MOUSE_BUTTON_DOWN ||
                         (inputs.count > 0 && inputs.inputs[0].action < DeviceAction::padConnected);
    if (record.away && pressed)
        regainFocus(record, out);
    for (int i = 0; i < inputs.count; i++)
        takeDevice(record, inputs.inputs[i], state, grid, out);
    out.cursorMoved = inputs.count > 0;
    if (inputs.count > 0)
        return out;
    // The keyboard and the mouse put a pad's cursor away.
    if (isKeyboardOrMouse(event) && record.pads.cursor.shown) {
        record.pads.cursor.shown = false;
        out.cursorMoved = true;
    }
    switch (event.type) {
    case ALLEGRO_EVENT_KEY_DOWN:
    case ALLEGRO_EVENT_KEY_UP:
        holdKey(record, keyboardDevice, event, out);
        return out;
    case ALLEGRO_EVENT_DISPLAY_SWITCH_OUT:
        loseFocus(record, state, out);
        return out;
    case ALLEGRO_EVENT_DISPLAY_SWITCH_IN:
        regainFocus(record, out);
        break;
    case ALLEGRO_EVENT_TIMER: {
        int32_t slotX = 0, slotY = 0;
        playerSlot(state, slotX, slotY);
        followPlayer(record.pads.cursor, slotX, slotY, state);
        stepAimCursor(record.pads, state);
        break;
    }
    default:
        break;
    }
    add(out, event);
    return out;
}

void beginPlay(InputRecord &record)
{
    for (PadSlot &pad : record.pads.pad)
        latchPad(pad, true);
}
