#pragma once

#include "API/BackgroundRecord.h"
#include "API/SetRecord.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

/// The game's constant content tables: the five puzzle sets with their levels, the six tiled
/// backgrounds and a few constants. Nothing here changes at run time.
class Config {
public:
    /// Set records by id, in ascending id order ("1" first).
    using SetTable = std::map<std::string, SetRecord, std::less<>>;
    /// Background records by id, in ascending id order.
    using BackgroundTable = std::map<std::string, BackgroundRecord, std::less<>>;

    /// The set record with this id, or nullptr when there is none.
    static const SetRecord* setData(std::string_view id);
    /// Every set record; walking it takes the sets in ascending id order.
    static const SetTable& allSetData();

    /// The background record with this id, or nullptr when there is none.
    static const BackgroundRecord* backgroundData(std::string_view id);
    /// Every background record, in ascending id order.
    static const BackgroundTable& allBackgroundData();

    /// Set of the first-play tutorial flow of the main menu.
    static constexpr std::string_view TUTORIAL_SET_VAL = "1";
    /// Level index of the first-play tutorial flow.
    static constexpr unsigned TUTORIAL_LEVEL_VAL = 0;
    /// Reference width of the logical screen.
    static constexpr double stageWidth = 640;
    /// Reference height of the logical screen (a 2:3 screen).
    static constexpr double stageHeight = 960;

    Config() = delete;
};
