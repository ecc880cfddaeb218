#pragma once

#include "UI/widgets/S_UIScrollContainer.h"

#include "platform/display/Quad.h"

#include <memory>
#include <string>
#include <vector>

/// The horizontal pager of the examples: 500 × 300 without background, margins 10, 0, 10, 0,
/// pages of 400, 10 extra units of content and two items as high as the pager, 0..390 and
/// 400..790 (page offset 50, limits -50 and 370).
struct ExamplePager {
    std::shared_ptr<S_UIScrollContainer> pager;
    display::QuadPtr firstItem;
    display::QuadPtr secondItem;
};

inline display::QuadPtr addScrollItem(S_UIScrollContainer& container, float x, float width, float height = 100)
{
    auto item = std::make_shared<display::Quad>(width, height);
    item->setX(x);
    container.viewPort()->addChild(item);
    return item;
}

inline ExamplePager makeExamplePager()
{
    ExamplePager made;
    made.pager = std::make_shared<S_UIScrollContainer>(nullptr, 500, 300, S_UIScrollContainer::Margins{10, 0, 10, 0});
    made.pager->setHorizontalScrollPolicy(S_UIScrollContainer::SCROLL_POLICY_ON);
    made.pager->setSnapToPages(true);
    made.pager->setPageWidth(400);
    made.pager->setViewPortOffsetX(10);
    made.firstItem = addScrollItem(*made.pager, 0, 390, 300);
    made.secondItem = addScrollItem(*made.pager, 400, 390, 300);
    made.pager->updateLimits();
    return made;
}

/// Records the container's six callbacks by name: "hDrag"/"vDrag" (a drag starts),
/// "hGlide"/"vGlide" (`throwTo` got a target), "hComplete"/"vComplete" (scrolling finished).
inline void recordScrollCallbacks(S_UIScrollContainer& container, std::vector<std::string>& calls)
{
    container.setHorizontalScrollStartFunc([&calls] { calls.push_back("hDrag"); });
    container.setVericalScrollStartFunc([&calls] { calls.push_back("vDrag"); });
    container.setHorizontalAutoScrollTweenStartFunc([&calls] { calls.push_back("hGlide"); });
    container.setVericalAutoScrollTweenStartFunc([&calls] { calls.push_back("vGlide"); });
    container.setHorizontalAutoScrollTweenCompleteFunc([&calls] { calls.push_back("hComplete"); });
    container.setVericalAutoScrollTweenCompleteFunc([&calls] { calls.push_back("vComplete"); });
}
