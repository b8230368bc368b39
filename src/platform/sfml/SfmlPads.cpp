// Joystick events of an SFML window made into the standard gamepad layout.
#include "platform/sfml/SfmlPads.h"

#include <array>

namespace sfml_pads {
namespace {
// The button numbers the system's driver gives an Xbox-style pad: Linux's xpad (through joydev; some give the
// d-pad as buttons 11 to 14), Windows' multimedia joystick interface for XInput pads.
#ifdef _WIN32
constexpr std::array<PadButton, 10> kLayout = {PadButton::A,  PadButton::B,    PadButton::X,     PadButton::Y,
                                               PadButton::LB, PadButton::RB,   PadButton::Back,  PadButton::Start,
                                               PadButton::LStick, PadButton::RStick};
// The hat's vertical axis grows upwards.
constexpr float kHatDown = -1;
#else
constexpr std::array<PadButton, 15> kLayout = {
    PadButton::A,        PadButton::B,         PadButton::X,      PadButton::Y,     PadButton::LB,
    PadButton::RB,       PadButton::Back,      PadButton::Start,  PadButton::Count, // the guide button
    PadButton::LStick,   PadButton::RStick,    PadButton::DPadLeft, PadButton::DPadRight, PadButton::DPadUp,
    PadButton::DPadDown};
// The hat's vertical axis grows downwards.
constexpr float kHatDown = 1;
#endif

int Button(PadButton b) {
    return static_cast<int>(b);
}
} // namespace

bool Apply(const sf::Event& event, Pads& pads, InputState& input) {
    switch (event.type) {
    case sf::Event::JoystickConnected:
    case sf::Event::JoystickDisconnected:
        pads.SetConnected(static_cast<int>(event.joystickConnect.joystickId),
                          event.type == sf::Event::JoystickConnected, input);
        return true;
    case sf::Event::JoystickButtonPressed:
    case sf::Event::JoystickButtonReleased: {
        const unsigned b = event.joystickButton.button;
        if (b < kLayout.size() && kLayout[b] != PadButton::Count)
            pads.SetButton(static_cast<int>(event.joystickButton.joystickId), Button(kLayout[b]),
                           event.type == sf::Event::JoystickButtonPressed, input);
        return true;
    }
    case sf::Event::JoystickMoved: {
        const int pad = static_cast<int>(event.joystickMove.joystickId);
        const float v = event.joystickMove.position / 100.f;
        switch (event.joystickMove.axis) {
        case sf::Joystick::X:
            pads.SetAxis(pad, 0, v, input);
            break;
        case sf::Joystick::Y:
            pads.SetAxis(pad, 1, v, input);
            break;
        case sf::Joystick::PovX:
            pads.SetButton(pad, Button(PadButton::DPadLeft), v <= -kStickThreshold, input);
            pads.SetButton(pad, Button(PadButton::DPadRight), v >= kStickThreshold, input);
            break;
        case sf::Joystick::PovY:
            pads.SetButton(pad, Button(PadButton::DPadDown), v * kHatDown >= kStickThreshold, input);
            pads.SetButton(pad, Button(PadButton::DPadUp), v * kHatDown <= -kStickThreshold, input);
            break;
        default:
            break;
        }
        return true;
    }
    default:
        return false;
    }
}
} // namespace sfml_pads
