// Desktop pads without a device: SDL's virtual joysticks, each laid out as
// the Linux kernel lays out a known pad and given that pad's mapping, play
// the same game as the page's pad test; a joystick SDL cannot lay out does
// nothing at all, though its triggers rest at -1 and a button is held.
#include "core/system_pads_sdl.h"

#include "input/input_record.h"
#include "player/keyboard.h"
#include "program/script.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct KnownPad {
    const char *name;
    Uint16 vendor, product;
    int axes, buttons, hats;
    const char *layout; // SDL's mapping, after the GUID and the name
};

// The controls as Linux's drivers give them: xpad (the Xbox pads, and the
// pad Steam presents on handhelds), its wireless receiver with the D-pad as
// buttons, hid-playstation and hid-nintendo (whose triggers are buttons).
const KnownPad knownPads[] = {
    {"Xbox 360 wired", 0x045e, 0x028e, 6, 11, 1,
     "a:b0,b:b1,back:b6,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,guide:b8,leftshoulder:b4,leftstick:b9,"
     "lefttrigger:a2,leftx:a0,lefty:a1,rightshoulder:b5,rightstick:b10,righttrigger:a5,rightx:a3,righty:a4,start:b7,"
     "x:b2,y:b3"},
    {"Xbox 360 wireless receiver", 0x045e, 0x0719, 6, 15, 0,
     "a:b0,b:b1,back:b6,dpdown:b14,dpleft:b11,dpright:b12,dpup:b13,guide:b8,leftshoulder:b4,leftstick:b9,"
     "lefttrigger:a2,leftx:a0,lefty:a1,rightshoulder:b5,rightstick:b10,righttrigger:a5,rightx:a3,righty:a4,start:b7,"
     "x:b2,y:b3"},
    {"Xbox Series", 0x045e, 0x0b12, 6, 12, 1,
     "a:b0,b:b1,back:b6,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,guide:b8,leftshoulder:b4,leftstick:b9,"
     "lefttrigger:a2,leftx:a0,lefty:a1,misc1:b11,rightshoulder:b5,rightstick:b10,righttrigger:a5,rightx:a3,righty:a4,"
     "start:b7,x:b2,y:b3"},
    {"DualShock 4", 0x054c, 0x09cc, 6, 13, 1,
     "a:b0,b:b1,back:b8,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,guide:b10,leftshoulder:b4,leftstick:b11,"
     "lefttrigger:a2,leftx:a0,lefty:a1,rightshoulder:b5,rightstick:b12,righttrigger:a5,rightx:a3,righty:a4,start:b9,"
     "x:b3,y:b2"},
    {"DualSense", 0x054c, 0x0ce6, 6, 14, 1,
     "a:b0,b:b1,back:b8,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,guide:b10,leftshoulder:b4,leftstick:b11,"
     "lefttrigger:a2,leftx:a0,lefty:a1,misc1:b13,rightshoulder:b5,rightstick:b12,righttrigger:a5,rightx:a3,"
     "righty:a4,start:b9,x:b3,y:b2"},
    {"Switch Pro", 0x057e, 0x2009, 4, 13, 1,
     "a:b1,b:b0,back:b8,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,guide:b12,leftshoulder:b4,leftstick:b10,"
     "lefttrigger:b6,leftx:a0,lefty:a1,rightshoulder:b5,rightstick:b11,righttrigger:b7,rightx:a2,righty:a3,start:b9,"
     "x:b3,y:b2"},
    {"Steam Virtual Gamepad", 0x28de, 0x11ff, 6, 11, 1,
     "a:b0,b:b1,back:b6,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,guide:b8,leftshoulder:b4,leftstick:b9,"
     "lefttrigger:a2,leftx:a0,lefty:a1,rightshoulder:b5,rightstick:b10,righttrigger:a5,rightx:a3,righty:a4,start:b7,"
     "x:b2,y:b3"},
};

class SdlPadsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    // A virtual joystick of that shape, its axes at rest where `resting`
    // says (a trigger's axis at -1): returns it opened.
    SDL_Joystick *attach(const KnownPad &pad, const char *layout, const std::vector<int> &resting)
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = static_cast<Uint16>(pad.axes);
        desc.nbuttons = static_cast<Uint16>(pad.buttons);
        desc.nhats = static_cast<Uint16>(pad.hats);
        desc.vendor_id = pad.vendor;
        desc.product_id = pad.product;
        desc.name = pad.name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        if (layout) {
            char guid[64];
            SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
            EXPECT_EQ(SDL_GameControllerAddMapping((std::string(guid) + "," + pad.name + "," + layout).c_str()), 1)
                << SDL_GetError();
        }
        SDL_Joystick *joystick = SDL_JoystickOpen(index);
        for (int axis : resting)
            SDL_JoystickSetVirtualAxis(joystick, axis, SDL_JOYSTICK_AXIS_MIN);
        return joystick;
    }

    // Unplugs it.
    static void detach(SDL_Joystick *joystick)
    {
        const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        for (int index = 0; index < SDL_NumJoysticks(); index++)
            if (SDL_JoystickGetDeviceInstanceID(index) == instance)
                SDL_JoystickDetachVirtual(index);
    }

    // What the game hears of SDL's events so far, onto `game` as script lines.
    void hear()
    {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            const DeviceInputs inputs = padInputsOf(pads, event);
            for (int i = 0; i < inputs.count; i++) {
                const InputEvents out = takeInput(record, makeDeviceInputEvent(inputs.inputs[i]), state, nullptr);
                for (int j = 0; j < out.count; j++) {
                    game.push_back(formatScriptEvent(out.events[j]));
                    state = handleKeyEvent(out.events[j], state);
                }
            }
        }
    }

    SdlPads pads = noSdlPads();
    InputRecord record{};
    GameState state = newGameState(nullptr); // 1440x900: the cursor starts at (725, 455)
    std::vector<std::string> game;
};

// The raw control an SDL control is on, as its layout says: "b11", "h0.8", "a2".
std::map<std::string, std::string> controlsOf(const char *layout)
{
    std::map<std::string, std::string> controls;
    std::string rest = layout;
    while (!rest.empty()) {
        const std::string part = rest.substr(0, rest.find(','));
        rest = rest.size() > part.size() ? rest.substr(part.size() + 1) : "";
        controls[part.substr(0, part.find(':'))] = part.substr(part.find(':') + 1);
    }
    return controls;
}

// Sets a raw control: a button pressed or not, a hat's direction or its
// centre, an axis at `push` of its travel (-1 to 1).
void setControl(SDL_Joystick *joystick, const std::string &raw, double push)
{
    const int index = std::stoi(raw.substr(1));
    if (raw[0] == 'b')
        SDL_JoystickSetVirtualButton(joystick, index, push > 0);
    else if (raw[0] == 'h')
        SDL_JoystickSetVirtualHat(joystick, index, static_cast<Uint8>(push > 0 ? std::stoi(raw.substr(3)) : 0));
    else
        SDL_JoystickSetVirtualAxis(joystick, index, static_cast<Sint16>(push * SDL_JOYSTICK_AXIS_MAX));
}

// Each known pad, and last the wireless receiver's shape with no mapping: a
// joystick SDL cannot lay out (three sticks, the D-pad as buttons, triggers
// resting at -1), which does nothing at all.
TEST_F(SdlPadsTest, EveryKnownPadPlaysTheSameGameAsThePagesPadAndAnUnknownOneNothing)
{
    const std::vector<std::string> padGame = {
        "down 83", "up 83", "down 82", "up 82", "down 84", "up 84", "down 29", "up 29", "down 30", "up 30",
        "down 31", "up 31", "down 30", "up 30", "down 29", "up 29", "click 725 455 1", "click 725 455 2",
        "down 82", "up 82"};
    for (size_t entry = 0; entry <= std::size(knownPads); entry++) {
        const bool mapped = entry < std::size(knownPads);
        KnownPad known = knownPads[mapped ? entry : 1];
        if (!mapped)
            known = {"Unknown pad", 0x1234, 0x5678, known.axes, known.buttons, known.hats, known.layout};
        const std::map<std::string, std::string> controls = controlsOf(known.layout);
        std::vector<int> triggerAxes;
        for (const char *trigger : {"lefttrigger", "righttrigger"})
            if (controls.at(trigger)[0] == 'a')
                triggerAxes.push_back(std::stoi(controls.at(trigger).substr(1)));
        SDL_Joystick *joystick = attach(known, mapped ? known.layout : nullptr, triggerAxes);
        // Each control pressed (a stick pushed right, a trigger pulled), then
        // let go: a trigger's axis goes back to -1.
        for (const char *control : {"leftx", "dpleft", "a", "rightshoulder", "rightshoulder", "rightshoulder",
                                    "leftshoulder", "leftshoulder", "righttrigger", "lefttrigger"}) {
            const std::string &raw = controls.at(control);
            hear();
            setControl(joystick, raw, 1);
            hear();
            setControl(joystick, raw, std::string(control).find("trigger") != std::string::npos && raw[0] == 'a' ? -1 : 0);
        }
        hear();
        EXPECT_EQ(record.pads.pad[0].unknown, !mapped) << known.name;
        // Unplugged while walking left, it lets go.
        setControl(joystick, controls.at("dpleft"), 1);
        hear();
        detach(joystick);
        hear();
        EXPECT_EQ(game, mapped ? padGame : std::vector<std::string>{}) << known.name << (mapped ? "" : ", not mapped");
        EXPECT_FALSE(record.pads.pad[0].connected);
        state = newGameState(nullptr);
        record = InputRecord{};
        game.clear();
    }
}

} // namespace
