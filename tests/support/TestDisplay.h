// An X server for the player's window tests (a private one of a chosen screen size, or the current one), and the
// few X requests those tests make: find the player's window, read its pixels, and send synthetic keys and mouse input
// (XTest).
#pragma once

#include <SFML/Graphics/Image.hpp>

#include <string>

class TestDisplay {
public:
    // Starts a private Xvfb with one screen of width x height at 24 bits; Ok() is false when it could not. With
    // `connect` false the server is started with no client (Name() tells whether it started).
    TestDisplay(int width, int height, bool connect = true);
    // Connects to a running X server (the one of $DISPLAY, for tests whose windows are made in-process).
    explicit TestDisplay(const std::string& name);
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    bool Ok() const { return display_ != nullptr; }
    const std::string& Name() const { return name_; } // ":N", for the player's DISPLAY

    // The id of a mapped top-level window of this size, waiting up to `seconds`; 0 when none came.
    unsigned long WaitForWindow(int width, int height, double seconds = 30);
    // True once no mapped top-level window of this size is left, waiting up to `seconds`.
    bool WaitUntilGone(int width, int height, double seconds = 10);
    // The pixels of a window (0: the whole screen).
    sf::Image Capture(unsigned long window = 0);
    // Captures the screen (or a window) until `test` holds for the capture, up to `seconds`; returns the last one.
    template <class Test> sf::Image CaptureUntil(Test test, double seconds = 10, unsigned long window = 0) {
        for (double waited = 0;; waited += 0.05) {
            sf::Image shot = Capture(window);
            if (test(shot) || waited >= seconds)
                return shot;
            Sleep(0.05);
        }
    }

    void MoveResize(unsigned long window, int x, int y, int width, int height);
    void Focus(unsigned long window);
    // A key by its X keysym name ("F11", "Escape", "Return", "Alt_L", "c"): pressed, held a moment, released.
    void TapKey(const std::string& keysym, double holdSeconds = 0.3);
    void PressKey(const std::string& keysym, bool down);
    void MoveMouse(int x, int y);
    // Left button pressed, held a moment (a frame at least), released.
    void Click(int x, int y, double holdSeconds = 0.3);
    void PointerPosition(int& x, int& y);
    static void Sleep(double seconds);

private:
    std::string name_;
    int pid_ = -1;
    struct _XDisplay* display_ = nullptr;
};
