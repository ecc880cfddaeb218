#pragma once

#include "platform/assets/EmbeddedFile.h"

#include <array>
#include <span>
#include <string_view>

/// The files compiled into the game: texture atlases with their descriptors, the backgrounds, the
/// bitmap-font descriptor, the music tracks and the sound effects. Start-up queues all of them into
/// the asset manager, where each is registered under its name; the constants below are those names,
/// and the names of the pictures that live as regions on the splash and panel pages.
class EmbeddedAssets {
public:
    /// Atlas pictures and their descriptors (registered as the atlases "UI_Layer", "Game_Layer").
    static constexpr std::string_view UI_Layer = "UI_Layer";
    static constexpr std::string_view UI_AtlasXML = "UI_AtlasXML";
    static constexpr std::string_view Game_Layer = "Game_Layer";
    static constexpr std::string_view Game_AtlasXML = "Game_AtlasXML";
    /// The page of the splash, loading and Play screens (registered as the atlas "Splash_Layer";
    /// the game lets it go once Play is pressed) and the page of the help, tutorial and hint
    /// pictures (the atlas "Panel_Layer").
    static constexpr std::string_view Splash_Layer = "Splash_Layer";
    static constexpr std::string_view Splash_AtlasXML = "Splash_AtlasXML";
    static constexpr std::string_view Panel_Layer = "Panel_Layer";
    static constexpr std::string_view Panel_AtlasXML = "Panel_AtlasXML";

    /// Pictures drawn together, on a shared page: found by their names among the atlas regions
    /// (the first three on "Splash_Layer", the others on "Panel_Layer"). They are no files of their
    /// own.
    static constexpr std::string_view PlayBtn = "PlayBtn";
    static constexpr std::string_view SplashLogo = "SplashLogo";
    static constexpr std::string_view BackgroundInset = "BackgroundInset";
    static constexpr std::string_view HintPopupTop = "HintPopupTop";
    static constexpr std::string_view HintPopupMiddle = "HintPopupMiddle";
    static constexpr std::string_view HintPopupBottom = "HintPopupBottom";
    static constexpr std::string_view tutorialPanel1Top = "tutorialPanel1Top";
    static constexpr std::string_view tutorialPanel1Middle = "tutorialPanel1Middle";
    static constexpr std::string_view tutorialPanel1Bottom = "tutorialPanel1Bottom";
    static constexpr std::string_view tutorialPanel2Top = "tutorialPanel2Top";
    static constexpr std::string_view tutorialPanel2Bottom = "tutorialPanel2Bottom";
    static constexpr std::string_view tutorialPanel2Hand = "tutorialPanel2Hand";
    /// Every picture above, in that order.
    static constexpr std::array<std::string_view, 12> PAGE_PICTURES = {
        PlayBtn,           SplashLogo,           BackgroundInset,
        HintPopupTop,      HintPopupMiddle,      HintPopupBottom,
        tutorialPanel1Top, tutorialPanel1Middle, tutorialPanel1Bottom,
        tutorialPanel2Top, tutorialPanel2Bottom, tutorialPanel2Hand,
    };

    /// Background pictures, each cut by `Background2_AtlasXML` into "Background_Layer1" and
    /// "Background_Layer2".
    static constexpr std::string_view Background_Layer2_10 = "Background_Layer2_10";
    static constexpr std::string_view Background_Layer2_11 = "Background_Layer2_11";
    static constexpr std::string_view Background_Layer2_12 = "Background_Layer2_12";
    static constexpr std::string_view Background_Layer2_13 = "Background_Layer2_13";
    static constexpr std::string_view Background_Layer2_14 = "Background_Layer2_14";

    /// Descriptors and data.
    static constexpr std::string_view FontXml = "FontXml";
    static constexpr std::string_view Background2_AtlasXML = "Background2_AtlasXML";
    static constexpr std::string_view CollisionEffectConfig = "CollisionEffectConfig";

    /// Music tracks.
    static constexpr std::string_view Music_Set1 = "Music_Set1";
    static constexpr std::string_view Music_Set2 = "Music_Set2";
    static constexpr std::string_view Menu_Music = "Menu_Music";

    /// Sound effects.
    static constexpr std::string_view SFX_Placement = "SFX_Placement";
    static constexpr std::string_view SFX_PopOut = "SFX_PopOut";
    static constexpr std::string_view SFX_Pickup = "SFX_Pickup";
    static constexpr std::string_view SFX_Drop = "SFX_Drop";
    static constexpr std::string_view SFX_Shake = "SFX_Shake";
    static constexpr std::string_view SFX_Hint = "SFX_Hint";
    static constexpr std::string_view SFX_MenuSelect = "SFX_MenuSelect";
    static constexpr std::string_view SFX_Transition_MoveLeft = "SFX_Transition_MoveLeft";
    static constexpr std::string_view SFX_Transition_MoveRight = "SFX_Transition_MoveRight";
    static constexpr std::string_view SFX_Victory = "SFX_Victory";
    static constexpr std::string_view SFX_Incorrect = "SFX_Incorrect";

    /// Every file name above (the page pictures are regions, no files): the pack holds exactly these files.
    static constexpr std::array<std::string_view, 30> NAMES = {
        UI_Layer,
        UI_AtlasXML,
        Game_Layer,
        Game_AtlasXML,
        Splash_Layer,
        Splash_AtlasXML,
        Panel_Layer,
        Panel_AtlasXML,
        Background_Layer2_10,
        Background_Layer2_11,
        Background_Layer2_12,
        Background_Layer2_13,
        Background_Layer2_14,
        FontXml,
        Background2_AtlasXML,
        CollisionEffectConfig,
        Music_Set1,
        Music_Set2,
        Menu_Music,
        SFX_Placement,
        SFX_PopOut,
        SFX_Pickup,
        SFX_Drop,
        SFX_Shake,
        SFX_Hint,
        SFX_MenuSelect,
        SFX_Transition_MoveLeft,
        SFX_Transition_MoveRight,
        SFX_Victory,
        SFX_Incorrect,
    };

    /// Every embedded file, in a fixed order; the bytes live for the whole run.
    static std::span<const assets::EmbeddedFile> files();
    /// The embedded file of that name, or nullptr.
    static const assets::EmbeddedFile* find(std::string_view name);

    EmbeddedAssets() = delete;
};
