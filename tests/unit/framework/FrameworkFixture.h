#pragma once

#include "TalvoroGame.h"

#include "platform/display/DisplayHost.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

/// A 640 × 960 stage on the null renderer, the game's services with that stage size, and the
/// shared animation clock stepped by hand. Everything is put back after each test.
class FrameworkFixture : public ::testing::Test {
protected:
    static constexpr int STAGE_WIDTH = 640;
    static constexpr int STAGE_HEIGHT = 960;

    void SetUp() override
    {
        clock().purge();
        stage = std::make_shared<display::Stage>(static_cast<float>(STAGE_WIDTH), static_cast<float>(STAGE_HEIGHT));
        TalvoroGame::Services services;
        services.stageWidth = STAGE_WIDTH;
        services.stageHeight = STAGE_HEIGHT;
        services.contentScaleFactor = 1;
        services.millis = [this] { return nowMs; };
        installServices(services);
    }

    void TearDown() override
    {
        clock().purge();
        TalvoroGame::resetServices();
        stage->dispose();
    }

    /// Installs the services with whatever a test adds to them.
    virtual void installServices(TalvoroGame::Services services) { TalvoroGame::setServices(std::move(services)); }

    static animation::Juggler& clock() { return display::DisplayHost::sharedJuggler(); }

    /// Advances the animation clock (and the millisecond clock with it) in steps of `step`.
    void advance(double seconds, double step = 1.0 / 30)
    {
        while (seconds > 1e-9) {
            const double dt = seconds < step ? seconds : step;
            nowMs += static_cast<std::int64_t>(dt * 1000 + 0.5);
            stage->advanceTime(dt);
            clock().advanceTime(dt);
            seconds -= dt;
        }
    }

public:
    /// A tap at a stage point.
    void tap(float x, float y, std::int64_t id = 1)
    {
        stage->touchProcessor().began(id, {x, y});
        stage->touchProcessor().ended(id, {x, y});
    }
    /// A tap on the centre of a display object.
    void tapCentre(const display::DisplayObject& object)
    {
        const display::Rectangle bounds = object.getBounds(stage.get());
        tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }

protected:
    std::shared_ptr<display::Stage> stage;
    std::int64_t nowMs = 0;
};
