// The desktop's joysticks: SFML's joystick events, as the window receives them, reach the game as the keys of the
// scene's pad mapping (there is no joystick on the machines that run the suite: the events are made here).
#include <gtest/gtest.h>

#include "platform/Keys.h"
#include "platform/sfml/SfmlPads.h"

namespace {

sf::Event Button(unsigned pad, unsigned button, bool pressed) {
    sf::Event e;
    e.type = pressed ? sf::Event::JoystickButtonPressed : sf::Event::JoystickButtonReleased;
    e.joystickButton.joystickId = pad;
    e.joystickButton.button = button;
    return e;
}

sf::Event Moved(unsigned pad, sf::Joystick::Axis axis, float position) {
    sf::Event e;
    e.type = sf::Event::JoystickMoved;
    e.joystickMove.joystickId = pad;
    e.joystickMove.axis = axis;
    e.joystickMove.position = position;
    return e;
}

TEST(SfmlPads, JoystickEventsPressTheMappedKeys) {
    std::vector<int> keys;
    for (const char* k : {"Left", "Right", "Up", "Down", "Space", "Return"})
        keys.push_back(KeyFromName(k));
    Pads pads;
    InputState input;
    pads.SetMapping(DefaultPadMapping(keys), input);
    const auto down = [&](const char* key) { return input.IsKeyHeld(KeyFromName(key)); };

    EXPECT_TRUE(sfml_pads::Apply(Button(2, 0, true), pads, input)); // A
    EXPECT_TRUE(down("Space"));
    sfml_pads::Apply(Button(2, 7, true), pads, input); // Start
    EXPECT_TRUE(down("Return"));
    sfml_pads::Apply(Button(2, 0, false), pads, input);
    EXPECT_FALSE(down("Space"));

    sfml_pads::Apply(Moved(0, sf::Joystick::X, 80), pads, input); // the stick
    EXPECT_TRUE(down("Right"));
    sfml_pads::Apply(Moved(0, sf::Joystick::X, 20), pads, input);
    EXPECT_FALSE(down("Right"));
    sfml_pads::Apply(Moved(0, sf::Joystick::PovX, -100), pads, input); // the hat
    EXPECT_TRUE(down("Left"));
    sfml_pads::Apply(Moved(0, sf::Joystick::PovX, 0), pads, input);
    EXPECT_FALSE(down("Left"));
#ifndef _WIN32
    sfml_pads::Apply(Moved(0, sf::Joystick::PovY, 100), pads, input); // Linux's hat grows downwards
    EXPECT_TRUE(down("Down"));
    EXPECT_FALSE(down("Up"));
#endif

    // Unplugged while Start is held: nothing stays down.
    sf::Event gone;
    gone.type = sf::Event::JoystickDisconnected;
    gone.joystickConnect.joystickId = 2;
    sfml_pads::Apply(gone, pads, input);
    EXPECT_FALSE(down("Return"));

    sf::Event key;
    key.type = sf::Event::KeyPressed;
    EXPECT_FALSE(sfml_pads::Apply(key, pads, input));
}

} // namespace
