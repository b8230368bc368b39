// The display probe must not leave the X server without a client: a server whose last client goes resets itself
// (Xvfb does, as xvfb-run starts it), and the window library, connecting during the reset, is refused and aborts
// the process. Seen under load as "Failed to open X11 display" right after a probe that had succeeded.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "platform/Display.h"
#include "support/TestDisplay.h"

namespace {

::Display* OpenWaiting(const std::string& name) {
    for (int i = 0; i < 100; ++i) {
        if (::Display* d = XOpenDisplay(name.c_str()))
            return d;
        TestDisplay::Sleep(0.05);
    }
    return nullptr;
}

TEST(DisplayProbe, TheServerKeepsAClientAfterTheProbe) {
    TestDisplay server(64, 48, false);
    if (server.Name().empty())
        GTEST_SKIP() << "Xvfb could not be started";
    const char* previous = std::getenv("DISPLAY");
    const std::string saved = previous ? previous : "";
    setenv("DISPLAY", server.Name().c_str(), 1);
    const DisplayProbe probe = ProbeDisplay();
    if (previous)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
    ASSERT_TRUE(probe.opens);

    // An atom lives until the server resets: made by a client that then leaves, it is still there for the next
    // one only if some other client (the probe's) kept the server from resetting.
    ::Display* marker = OpenWaiting(server.Name());
    ASSERT_NE(marker, nullptr);
    XInternAtom(marker, "LUDOVANT_PROBE_MARK", False);
    XSync(marker, False);
    XCloseDisplay(marker);
    TestDisplay::Sleep(0.3);
    ::Display* next = OpenWaiting(server.Name());
    ASSERT_NE(next, nullptr);
    const Atom found = XInternAtom(next, "LUDOVANT_PROBE_MARK", True);
    XCloseDisplay(next);
    EXPECT_NE(found, static_cast<Atom>(None)) << "the server reset: the probe left it without a client";
}

} // namespace
