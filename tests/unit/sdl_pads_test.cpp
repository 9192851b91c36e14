// Desktop pads without a device: SDL's virtual joysticks, each laid out as
// the Linux kernel lays out a known pad and given that pad's mapping, play
// the same game as the page's pad test; the wireless receiver's shape with
// no mapping (three sticks, the D-pad as buttons, triggers resting at -1)
// does nothing at all.
#include "core/system_pads_sdl.h"

#include "input/input_record.h"
#include "player/keyboard.h"
#include "program/script.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// SDL's mappings, after the GUID and the name (each ends with a comma, as
// SDL's own do: it drops a last entry without one), of the controls as Linux's
// drivers give them: xpad (the Xbox pads, and the pad Steam presents on
// handhelds), its wireless receiver with the D-pad as buttons,
// hid-playstation, and hid-nintendo, whose triggers are buttons.
const char *const xpad = "a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,back:b6,start:b7,guide:b8,"
                         "leftstick:b9,rightstick:b10,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,"
                         "leftx:a0,lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,righttrigger:a5,";
const char *const receiver = "a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,back:b6,start:b7,guide:b8,"
                             "leftstick:b9,rightstick:b10,dpleft:b11,dpright:b12,dpup:b13,dpdown:b14,"
                             "leftx:a0,lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,righttrigger:a5,";
const char *const playstation = "a:b0,b:b1,y:b2,x:b3,leftshoulder:b4,rightshoulder:b5,back:b8,start:b9,guide:b10,"
                                "leftstick:b11,rightstick:b12,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,"
                                "leftx:a0,lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,righttrigger:a5,";
const char *const switchPro = "b:b0,a:b1,y:b2,x:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,"
                              "back:b8,start:b9,leftstick:b10,rightstick:b11,guide:b12,dpup:h0.1,dpright:h0.2,"
                              "dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,";

struct Pad {
    const char *name;
    Uint16 vendor, product;
    int axes, buttons, hats;
    const char *layout;
    bool mapped;
};

const Pad pads[] = {
    {"Xbox 360 wired", 0x045e, 0x028e, 6, 11, 1, xpad, true},
    {"Xbox 360 wireless receiver", 0x045e, 0x0719, 6, 15, 0, receiver, true},
    {"Xbox Series", 0x045e, 0x0b12, 6, 12, 1, xpad, true},
    {"DualShock 4", 0x054c, 0x09cc, 6, 13, 1, playstation, true},
    {"DualSense", 0x054c, 0x0ce6, 6, 14, 1, playstation, true},
    {"Switch Pro", 0x057e, 0x2009, 4, 13, 1, switchPro, true},
    {"Steam Virtual Gamepad", 0x28de, 0x11ff, 6, 11, 1, xpad, true},
    {"Unknown pad", 0x1234, 0x5678, 6, 15, 0, receiver, false},
};

// The raw control of each SDL control: "b11", "h0.8", "a2".
std::map<std::string, std::string> controlsOf(const std::string &layout)
{
    std::map<std::string, std::string> controls;
    for (size_t at = 0; at < layout.size();) {
        const size_t colon = layout.find(':', at), comma = std::min(layout.find(',', at), layout.size());
        controls[layout.substr(at, colon - at)] = layout.substr(colon + 1, comma - colon - 1);
        at = comma + 1;
    }
    return controls;
}

// A raw control pressed (a stick pushed right, a trigger pulled) or let go
// (a trigger's axis back at -1).
void setControl(SDL_Joystick *joystick, const std::string &raw, bool pressed, bool trigger)
{
    const int index = std::stoi(raw.substr(1));
    if (raw[0] == 'b')
        SDL_JoystickSetVirtualButton(joystick, index, pressed);
    else if (raw[0] == 'h')
        SDL_JoystickSetVirtualHat(joystick, index, static_cast<Uint8>(pressed ? std::stoi(raw.substr(3)) : 0));
    else
        SDL_JoystickSetVirtualAxis(joystick, index,
                                   pressed ? SDL_JOYSTICK_AXIS_MAX : trigger ? SDL_JOYSTICK_AXIS_MIN : 0);
}

TEST(SdlPads, EveryKnownPadPlaysTheSameGameAsThePagesPadAndAnUnknownOneNothing)
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const std::vector<std::string> padGame = {
        "down 83", "up 83", "down 82", "up 82", "down 84", "up 84", "down 29", "up 29", "down 30", "up 30",
        "down 31", "up 31", "down 30", "up 30", "down 29", "up 29", "click 725 455 1", "click 725 455 2",
        "down 82", "up 82"};
    for (const Pad &pad : pads) {
        SdlPads sdlPads = noSdlPads();
        InputRecord record{};
        GameState state = newGameState(nullptr); // 1440x900: the cursor starts at (725, 455)
        std::vector<std::string> game;
        // What the game hears of SDL's events so far.
        const auto hear = [&] {
            SDL_PumpEvents();
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                const DeviceInputs inputs = padInputsOf(sdlPads, event);
                for (int i = 0; i < inputs.count; i++) {
                    const InputEvents out = takeInput(record, makeDeviceInputEvent(inputs.inputs[i]), state, nullptr);
                    for (int j = 0; j < out.count; j++) {
                        game.push_back(formatScriptEvent(out.events[j]));
                        state = handleKeyEvent(out.events[j], state);
                    }
                }
            }
        };

        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.naxes = static_cast<Uint16>(pad.axes);
        desc.nbuttons = static_cast<Uint16>(pad.buttons);
        desc.nhats = static_cast<Uint16>(pad.hats);
        desc.vendor_id = pad.vendor;
        desc.product_id = pad.product;
        desc.name = pad.name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        if (pad.mapped) {
            char guid[64];
            SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
            ASSERT_EQ(SDL_GameControllerAddMapping((std::string(guid) + "," + pad.name + "," + pad.layout).c_str()), 1);
        }
        SDL_Joystick *joystick = SDL_JoystickOpen(index);
        const std::map<std::string, std::string> controls = controlsOf(pad.layout);
        for (const char *trigger : {"lefttrigger", "righttrigger"}) // at rest
            setControl(joystick, controls.at(trigger), false, true);
        for (const char *control : {"leftx", "dpleft", "a", "rightshoulder", "rightshoulder", "rightshoulder",
                                    "leftshoulder", "leftshoulder", "righttrigger", "lefttrigger"}) {
            const bool trigger = std::string(control).find("trigger") != std::string::npos;
            hear();
            setControl(joystick, controls.at(control), true, trigger);
            hear();
            setControl(joystick, controls.at(control), false, trigger);
        }
        hear();
        EXPECT_EQ(record.pads.pad[0].unknown, !pad.mapped) << pad.name;
        // Unplugged while walking left, it lets go.
        setControl(joystick, controls.at("dpleft"), true, false);
        hear();
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(index);
        hear();
        EXPECT_EQ(game, pad.mapped ? padGame : std::vector<std::string>{}) << pad.name;
        EXPECT_FALSE(record.pads.pad[0].connected) << pad.name;
    }
    SDL_Quit();
}

} // namespace
