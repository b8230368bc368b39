// A live scene to run single actions on: objects made by name, one event holding the action under test, and
// the call through the action table with the evaluation context a frame would give.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "events/EventProgram.h"
#include "events/EventTables.h"
#include "events/EventTestSupport.h"
#include "platform/View.h"
#include "base/Log.h"
#include "scene/SceneIG.h"
#include "support/CompiledCalls.h"

namespace acttest {

class ActionScene : public ::testing::Test {
protected:
    void SetUp() override { SetLogStream(&log); }
    void TearDown() override { SetLogStream(nullptr); }

    // Appends a live object and returns its index.
    int Add(const std::string& nom, float x = 0, float y = 0) {
        scene.objects.push_back(evtest::MakeObject(nom, x, y));
        return static_cast<int>(scene.objects.size()) - 1;
    }
    Object& Obj(int i) { return scene.objects.at(static_cast<size_t>(i)); }

    // Runs one action as event 0, action 0, through the name table.
    void Run(const std::string& name, const std::vector<std::string>& params, bool loc = false) {
        scene.events = {evtest::MakeEvent("AND", {}, {evtest::A{name, params, loc}})};
        ASSERT_NE(FindAction(name), nullptr) << name;
        EventContext ctx;
        ctx.scene = &scene;
        ctx.view = &view;
        ctx.window = window;
        ctx.timeCorrection = &timeCorrection;
        testsupport::RunAction(ctx, &selection);
    }
    void RunLoc(const std::string& name, const std::vector<std::string>& params) { Run(name, params, true); }

    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::istringstream in(log.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    SceneIG scene;
    std::vector<int> selection;
    View view{FloatRect{0, 0, 800, 600}};
    Window* window = nullptr;
    float timeCorrection = 0;
    std::ostringstream log;
};

} // namespace acttest
