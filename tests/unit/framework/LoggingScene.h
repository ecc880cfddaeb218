#pragma once

#include "Scenes/Scene.h"

#include <string>
#include <utility>
#include <vector>

namespace frameworktest {

using Log = std::vector<std::string>;

/// A scene that writes the dialog hooks into the log.
class LoggingScene : public Scene {
public:
    LoggingScene(std::string name, Log& log) : Scene(this), mName(std::move(name)), mLog(log) {}
    void dialogActivating() override { mLog.push_back(mName + ".activating"); }
    void dialogDeactivating() override { mLog.push_back(mName + ".deactivating"); }

protected:
    void load(const ScenePtr&, bool) override {}

private:
    std::string mName;
    Log& mLog;
};

} // namespace frameworktest
