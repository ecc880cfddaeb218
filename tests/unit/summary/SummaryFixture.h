#pragma once

#include "../dialogs/DialogFixture.h"

#include "FakeServices.h"
#include "GameServices.h"
#include "GameStorage.h"
#include "HeadlessApp.h"
#include "TestSettings.h"

#include "API/Config.h"
#include "Dialogs/SummaryDialog.h"
#include "Dialogs/Transitions/DialogSlideTransition.h"
#include "TalvoroGame.h"
#include "UI/widgets/S_UIScrollContainer.h"
#include "Utils/DeviceCapabilities.h"
#include "Utils/LocalStorage.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace summarytest {

/// The dialogs' stage, clock, pictures and managers, with recording service fakes reached
/// through the root's accessors, a browser that records the addresses it is asked to open, a
/// storage file in a temporary directory and a root acting as a chosen device.
class SummaryFixture : public dialogtest::DialogFixture {
public:
    void installServices(TalvoroGame::Services services) override
    {
        DeviceCapabilities::reset();
        headless::openStorageIn(dir.path());
        services.clients = &fakes.services;
        services.openURL = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        DialogFixture::installServices(std::move(services));
        GameServices::instance().setGoogleGamesIds(headless::testGoogleGamesIds());
        // Every record starts as one that has seen a summary before.
        TalvoroGame::setUserData(
            {{"levelCompleted", nlohmann::json::object()}, {SummaryDialog::CONTINUE_HIGHLIGHTED_KEY, true}});
    }

    void TearDown() override
    {
        if (summary && summary->dialogManager())
            manager->removeDialog(summary);
        summary.reset();
        root.reset();
        app.reset();
        DialogFixture::TearDown();
        LocalStorage::reset();
        DeviceCapabilities::reset();
    }

    /// Makes the root act as a device of the runtime's profiles ("desktop", "android", "ios",
    /// "kindle"), so the platform is detected from it.
    void actAs(const std::string& device)
    {
        root.reset();
        app = headless::HeadlessApp::asDevice(device);
        TalvoroGame::Context context;
        context.app = &app->app();
        context.services = &fakes.services;
        context.settings = headless::settingsWithGoogleGamesIds();
        const assets::EmbeddedFile& descriptor = *EmbeddedAssets::find(EmbeddedAssets::Background2_AtlasXML);
        context.backgroundDescriptor.assign(reinterpret_cast<const char*>(descriptor.bytes.data()),
                                            descriptor.bytes.size());
        root = std::make_shared<TalvoroGame>(context);
        if (device == "kindle")
            DeviceCapabilities::setDeviceFlags(true, false);
    }

    /// The player record.
    static nlohmann::json& record() { return *TalvoroGame::userData(); }

    /// Marks `count` levels of a set completed, from index 0, each with the best time `time`.
    static void complete(const std::string& set, unsigned count, double time = 30)
    {
        for (unsigned i = 0; i < count; ++i)
            record()["levelCompleted"][set + "_" + std::to_string(i)] = time;
    }

    /// Completes every level of every set.
    static void completeAll(double time = 30)
    {
        for (const auto& [id, set] : Config::allSetData())
            complete(id, static_cast<unsigned>(set.levels.size()), time);
    }

    /// Builds the summary of a win and shows it on layer 3 as the level screen does (without its
    /// slide unless asked).
    SummaryDialog& show(double time, const std::string& set, int index, bool improved, bool withSlide = false)
    {
        summary = std::make_shared<SummaryDialog>(nullptr, time, set, index, 0, improved,
                                                  [this](bool toMenu) { answers.push_back(toMenu); });
        DialogTransitionPtr slide;
        if (withSlide)
            slide = std::make_shared<DialogSlideTransition>("y", 0.75, false, 0, "easeInElastic");
        manager->displayDialog(summary, DialogManager::DIALOG_LAYER, slide);
        return *summary;
    }

    /// Shows the carousel page that holds a share panel at once, then taps the middle of the
    /// panel's visible part.
    void tapPanel(const display::DisplayObject& panel)
    {
        S_UIScrollContainer& carousel = *summary->shareScroller();
        const double page = std::floor(panel.x() / SummaryDialog::PAGE_WIDTH);
        if (carousel.horizontalPageIndex() != static_cast<int>(page))
            carousel.throwToPage(page, -1, 0);
        const display::Rectangle b = panel.getBounds(stage.get());
        const display::Rectangle window = summary->shareScroller()->getBounds(stage.get());
        const float left = std::max(b.x, window.x);
        const float right = std::min(b.x + b.width, window.x + window.width);
        tap((left + right) / 2, b.y + b.height / 2);
    }

    /// The storage file as it is on disk.
    static nlohmann::json storageFile()
    {
        std::ifstream in(LocalStorage::filePath());
        return nlohmann::json::parse(in);
    }

    /// The dialogs shown on layer 4.
    std::vector<DialogPtr> messages() const { return manager->shownDialogs(DialogManager::ERROR_LAYER); }

    headless::TempDir dir{"summary-unit"};
    fakes::FakeServices fakes;
    std::unique_ptr<headless::HeadlessApp> app;
    std::shared_ptr<TalvoroGame> root;
    std::shared_ptr<SummaryDialog> summary;
    std::vector<bool> answers;
    std::vector<std::string> opened;
};

} // namespace summarytest
