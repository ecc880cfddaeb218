/*
 * Drives S_UIButton with real touch input on the fixture's stage and checks its state, picture,
 * label and events through pressing, sliding, releasing, hovering, disabling and toggling. The
 * fixture's factory places a button and records TRIGGERED and CHANGE as strings that hold the
 * state and selection at the moment of the event, so both the order and the timing can be
 * compared. Pictures are told apart by texture pointer, not by content.
 */
#include "FrameworkFixture.h"

#include "UI/widgets/S_UIButton.h"

#include "platform/display/PixelImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// Each call makes a new texture object, which is all the picture checks rely on. The default size
// gives the button its touch area: x 100 to 200 and y 100 to 150 on the stage.
display::TexturePtr makeTexture(int width = 100, int height = 50)
{
    return display::Texture::fromPixels(display::PixelImage(width, height));
}

class ButtonTest : public FrameworkFixture {
protected:
    /// A button at (100, 100), 100 × 50, with an up, a down and a disabled picture.
    std::shared_ptr<S_UIButton> makeButton(S_UIButton::StateArgs args = {},
                                           std::optional<S_UIButton::TextArgs> text = std::nullopt)
    {
        // Fills in the down and disabled pictures when the test gave none. A test that needs a
        // button without a down picture has to build it by itself.
        if (!args.down)
            args.down = down;
        if (!args.disabled)
            args.disabled = disabled;
        auto button = std::make_shared<S_UIButton>(up, args, text);
        button->setPosition(100, 100);
        stage->addChild(button);
        // Captures a raw pointer: a shared one, held by the button's own listener, would be a
        // cycle that keeps the button alive. State and selection are read when the event fires, so
        // "triggered(up,off)" shows that the button was already up again by then.
        button->addEventListener(display::Event::TRIGGERED, [this, raw = button.get()](display::Event&) {
            events.push_back("triggered(" + raw->currentState() + (raw->isSelected() ? ",on)" : ",off)"));
        });
        button->addEventListener(display::Event::CHANGE, [this, raw = button.get()](display::Event&) {
            events.push_back(std::string("change(") + (raw->isSelected() ? "on)" : "off)"));
        });
        return button;
    }

    // Coordinates are stage coordinates. The point (150, 120) used throughout lies inside the
    // button, while (300, 120) lies 100 to the right of its edge.
    void press(std::int64_t id, float x, float y) { stage->touchProcessor().began(id, {x, y}); }
    void move(std::int64_t id, float x, float y) { stage->touchProcessor().moved(id, {x, y}); }
    void lift(std::int64_t id, float x, float y) { stage->touchProcessor().ended(id, {x, y}); }

    display::TexturePtr up = makeTexture();
    display::TexturePtr down = makeTexture();
    display::TexturePtr disabled = makeTexture();
    display::TexturePtr on = makeTexture();
    display::TexturePtr off = makeTexture();
    std::vector<std::string> events;
};

TEST_F(ButtonTest, TapGoesDownThenUpAndTriggersAfterTheStateIsSet)
{
    const auto button = makeButton();
    press(1, 150, 120);
    EXPECT_EQ(button->currentState(), S_UIButton::STATE_DOWN);
    EXPECT_EQ(button->image()->texture(), down);

    lift(1, 150, 120);
    EXPECT_EQ(button->currentState(), S_UIButton::STATE_UP);
    EXPECT_EQ(button->image()->texture(), up);
    // The "up" in the entry proves the order: a trigger sent before the state change would read
    // "triggered(down,off)".
    EXPECT_THAT(events, ElementsAre("triggered(up,off)"));
}

TEST_F(ButtonTest, PressSlideOutReleaseTriggersNothing)
{
    const auto button = makeButton();
    press(1, 150, 120);
    move(1, 300, 120);
    // The picture state is given back as soon as the finger is outside, before it is lifted.
    EXPECT_EQ(button->currentState(), S_UIButton::STATE_UP);
    lift(1, 300, 120);
    EXPECT_EQ(button->currentState(), S_UIButton::STATE_UP);
    EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, KeepDownStateOnRollOutStaysDownOutsideButStillTriggersNothing)
{
    const auto button = makeButton();
    button->setKeepDownStateOnRollOut(true);
    press(1, 150, 120);
    move(1, 300, 120);
    // With the option set, sliding out affects neither state nor outcome until the release: the
    // button stays down, then goes up without a trigger.
    EXPECT_EQ(button->currentState(), S_UIButton::STATE_DOWN);
    lift(1, 300, 120);
    EXPECT_EQ(button->currentState(), S_UIButton::STATE_UP);
    EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, MovingOutAndBackInStillTriggers)
{
    const auto button = makeButton();
    press(1, 150, 120);
    move(1, 300, 120);
    move(1, 160, 130);
    // The press is still tracked while the finger is outside, so coming back inside presses the
    // button again and the release counts.
    EXPECT_EQ(button->currentState(), S_UIButton::STATE_DOWN);
    lift(1, 160, 130);
    EXPECT_THAT(events, ElementsAre("triggered(up,off)"));
}

TEST_F(ButtonTest, SecondFingerOnAPressedButtonChangesNothing)
{
    const auto button = makeButton();
    press(1, 150, 120);
    // The button follows the finger that pressed it first. The lift of finger 2 neither raises nor
    // triggers it; the lift of finger 1 does both.
    press(2, 120, 110);
    lift(2, 120, 110);
    EXPECT_EQ(button->currentState(), S_UIButton::STATE_DOWN);
    EXPECT_TRUE(events.empty());
    lift(1, 150, 120);
    EXPECT_THAT(events, ElementsAre("triggered(up,off)"));
}

// The selection a button has before it becomes a toggle, and the one expected after a single tap,
// which flips it.
struct ToggleCase {
    bool selectedBeforeToggle;
    bool selectedAfterTap;
};

// Names the case in test listings.
void PrintTo(const ToggleCase& c, std::ostream* os)
{
    *os << "selected " << c.selectedBeforeToggle << " before the toggle";
}

class ButtonToggleTest : public ButtonTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ButtonToggleTest, SelectionSetBeforeToggleShowsItsPictureAndTapsTriggerThenChange)
{
    const ToggleCase& c = GetParam();
    S_UIButton::StateArgs args;
    args.on = on;
    args.off = off;
    const auto button = makeButton(args);
    button->setIsSelected(c.selectedBeforeToggle);
    // Drops whatever setting the selection may have recorded, so that the list below holds the
    // later events alone.
    events.clear();
    // Toggle mode comes after the selection on purpose: the switch itself has to pick the picture
    // for a selection that already exists.
    button->setIsToggle(true);
    EXPECT_EQ(button->image()->texture(), c.selectedBeforeToggle ? on : off);

    press(1, 150, 120);
    lift(1, 150, 120);

    const std::string before = c.selectedBeforeToggle ? "on" : "off";
    const std::string after = c.selectedAfterTap ? "on" : "off";
    // TRIGGERED goes out while the old selection still stands, CHANGE once it has flipped. For a
    // button that starts selected this gives "triggered(up,on)" and then "change(off)".
    EXPECT_THAT(events, ElementsAre("triggered(up," + before + ")", "change(" + after + ")"));
    EXPECT_EQ(button->isSelected(), c.selectedAfterTap);
    EXPECT_EQ(button->image()->texture(), c.selectedAfterTap ? on : off);
}

INSTANTIATE_TEST_SUITE_P(Selections, ButtonToggleTest,
                         ::testing::Values(ToggleCase{true, false}, ToggleCase{false, true}));

TEST_F(ButtonTest, ToggleWithoutDownPictureKeepsItsOnOrOffPictureWhilePressed)
{
    S_UIButton::StateArgs args;
    args.on = on;
    args.off = off;
    // Built without makeButton, which would add a down picture.
    auto button = std::make_shared<S_UIButton>(up, args);
    button->setPosition(100, 100);
    stage->addChild(button);
    button->setIsSelected(true);
    button->setIsToggle(true);

    press(1, 150, 120);

    EXPECT_EQ(button->currentState(), S_UIButton::STATE_DOWN);
    // The state is down, but with no down picture the selection's own picture stays.
    EXPECT_EQ(button->image()->texture(), on);
}

TEST_F(ButtonTest, ToggleNeedsBothPicturesAndFailsOtherwiseWithoutChange)
{
    S_UIButton::StateArgs args;
    args.on = on;
    const auto button = makeButton(args);
    // Caught by hand because the message is checked too; FAIL is reached when nothing is thrown.
    try {
        button->setIsToggle(true);
        FAIL() << "a toggle without an off picture";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(error.what(), std::string("Invalid textures to turn button into toggle button!"));
    }
    // The refusal has to come before any change: the mode stays off and the up picture stays in
    // place.
    EXPECT_FALSE(button->isToggle());
    EXPECT_EQ(button->image()->texture(), up);
}

TEST_F(ButtonTest, UnknownStateFailsWithItsNameAndChangesNothing)
{
    const auto button = makeButton();
    try {
        button->setCurrentState("pressed");
        FAIL() << "an unknown state was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(error.what(), std::string("Invalid state: pressed."));
    }
    // The bad name must not have been stored before it was checked.
    EXPECT_EQ(button->currentState(), S_UIButton::STATE_UP);
}

TEST_F(ButtonTest, DisabledButtonIgnoresTouchesAndShowsItsDisabledLook)
{
    S_UIButton::TextArgs text;
    text.text = "Okay";
    text.color = 0x111111;
    text.disabledColor = 0x999999;
    const auto button = makeButton({}, text);
    button->setIsEnabled(false);
    EXPECT_EQ(button->image()->texture(), disabled);
    EXPECT_EQ(button->textField()->color(), 0x999999u);

    press(1, 150, 120);
    lift(1, 150, 120);
    EXPECT_EQ(button->currentState(), S_UIButton::STATE_DISABLED);
    EXPECT_TRUE(events.empty());

    // Enabling has to undo all of the disabled look: state, picture and label colour.
    button->setIsEnabled(true);
    EXPECT_EQ(button->currentState(), S_UIButton::STATE_UP);
    EXPECT_EQ(button->image()->texture(), up);
    EXPECT_EQ(button->textField()->color(), 0x111111u);
}

TEST_F(ButtonTest, ButtonDisabledDuringAPressCanBePressedAgainOnceEnabled)
{
    const auto button = makeButton();
    press(1, 150, 120);
    // The lift that follows reaches a disabled button. If finger 1 were still tracked after that,
    // finger 2 would count as a second finger and press nothing.
    button->setIsEnabled(false);
    lift(1, 150, 120);
    button->setIsEnabled(true);

    press(2, 150, 120);
    EXPECT_EQ(button->currentState(), S_UIButton::STATE_DOWN);
    lift(2, 150, 120);
    EXPECT_THAT(events, ElementsAre("triggered(up,off)"));
}

TEST_F(ButtonTest, RemovalFromTheStageEndsTheTrackingButKeepsTheState)
{
    const auto button = makeButton();
    press(1, 150, 120);
    button->removeFromParent();
    // Removal forgets the finger but leaves the state as it was. Back on the stage, the lift of
    // finger 1 triggers nothing, so the one entry below belongs to the tap of finger 2.
    EXPECT_EQ(button->currentState(), S_UIButton::STATE_DOWN);
    stage->addChild(button);
    lift(1, 150, 120);
    press(2, 150, 120);
    lift(2, 150, 120);
    EXPECT_THAT(events, ElementsAre("triggered(up,off)"));
}

TEST_F(ButtonTest, HoverShowsHoverAndATapUnderAResistingPointerEndsInHover)
{
    const display::TexturePtr hover = makeTexture();
    S_UIButton::StateArgs args;
    args.hover = hover;
    const auto button = makeButton(args);
    stage->touchProcessor().hover(0, {150, 120});
    EXPECT_EQ(button->currentState(), S_UIButton::STATE_HOVER);
    EXPECT_EQ(button->image()->texture(), hover);

    stage->touchProcessor().hover(0, {400, 400});
    EXPECT_EQ(button->currentState(), S_UIButton::STATE_UP);

    stage->touchProcessor().hover(0, {150, 120});
    // Same pointer id as the hover, as with a mouse: it stays over the button after the release.
    press(0, 150, 120);
    lift(0, 150, 120);
    // The release leads to hover instead of up, and the trigger already sees that state.
    EXPECT_THAT(events, ElementsAre("triggered(hover,off)"));
}

// A mouse click ends in hover, which keeps the down picture of a button without a hover picture;
// the pointer moving off the button, or the window losing focus, brings the up picture back.
TEST_F(ButtonTest, AClickedButtonShowsItsUpPictureOnceThePointerHasLeftIt)
{
    const auto button = makeButton();
    // Both rounds use one button, so the second also shows that the first left it in a usable up
    // state. The events add up to one trigger per round.
    for (const bool focusLost : {false, true}) {
        stage->touchProcessor().hover(0, {150, 120});
        press(0, 150, 120);
        lift(0, 150, 120);
        EXPECT_EQ(button->currentState(), S_UIButton::STATE_HOVER);
        EXPECT_EQ(button->image()->texture(), down) << "no hover picture: the down one stays";
        if (focusLost)
            stage->touchProcessor().cancelAll();
        else
            stage->touchProcessor().hover(0, {400, 400});
        EXPECT_EQ(button->currentState(), S_UIButton::STATE_UP) << (focusLost ? "focus lost" : "pointer moved off");
        EXPECT_EQ(button->image()->texture(), up);
    }
    EXPECT_THAT(events, ElementsAre("triggered(hover,off)", "triggered(hover,off)"));
}

TEST_F(ButtonTest, DownPictureSetWhileUpShowsOnlyOncePressed)
{
    const auto button = makeButton();
    const display::TexturePtr newDown = makeTexture();
    button->setDownTexture(newDown);
    // Setting the picture of a state that is not current must leave the visible one alone.
    EXPECT_EQ(button->image()->texture(), up);
    press(1, 150, 120);
    EXPECT_EQ(button->image()->texture(), newDown);
}

TEST_F(ButtonTest, LabelFillsTheImageInsideItsPaddingsAndTakesNoTouches)
{
    S_UIButton::TextArgs text;
    text.text = "PLAY";
    text.pLeft = 10;
    text.pTop = 5;
    text.pRight = 10;
    text.pBottom = 25;
    S_UIButton::StateArgs args;
    // Stretches the image from 100 to 200 wide, and the label's box is measured against the
    // stretched width.
    args.scaleX = 2.0f;
    const auto button = makeButton(args, text);
    const display::TextFieldPtr& label = button->textField();
    ASSERT_NE(label, nullptr);
    // Index 1 puts the label in front of the image.
    EXPECT_EQ(button->getChildIndex(label.get()), 1);
    // Width is 200 less the paddings 10 + 10, giving 180; height is 50 less 5 + 25, giving 20.
    EXPECT_FLOAT_EQ(label->boxWidth(), 200 - 20);
    EXPECT_FLOAT_EQ(label->boxHeight(), 50 - 30);
    EXPECT_FLOAT_EQ(label->x(), 10);
    EXPECT_FLOAT_EQ(label->y(), 5);
    // An untouchable label lets a finger on the text reach the button's image below it.
    EXPECT_FALSE(label->touchable());
    // The arguments name neither font nor size, so these are the defaults.
    EXPECT_EQ(label->fontName(), "Verdana");
    EXPECT_FLOAT_EQ(label->fontSize(), 20);

    // A padding changed later lays the label out again: 200 - (30 + 10) leaves 160, starting at x
    // 30.
    button->setPaddingLeft(30);
    EXPECT_FLOAT_EQ(label->boxWidth(), 200 - 40);
    EXPECT_FLOAT_EQ(label->x(), 30);
}

TEST_F(ButtonTest, LabelColoursFallBackDownColourThenColourAndFollowTheState)
{
    S_UIButton::TextArgs text;
    text.text = "Okay";
    text.color = 0x222222;
    text.hoverColor = 0x444444;
    const auto button = makeButton({}, text);
    EXPECT_EQ(button->textField()->color(), 0x222222u);
    press(1, 150, 120);
    EXPECT_EQ(button->textField()->color(), 0x222222u) << "down colour falls back to colour";
    // Sets the state directly while the finger is still down. A hover colour was given, so nothing
    // falls back here.
    button->setCurrentState(S_UIButton::STATE_HOVER);
    EXPECT_EQ(button->textField()->color(), 0x444444u);
}

TEST_F(ButtonTest, AutoScaleIsOffWithTextArgsThatOmitItAndOnForALabelMadeLater)
{
    S_UIButton::TextArgs text;
    text.text = "A";
    const auto labelled = makeButton({}, text);
    EXPECT_FALSE(labelled->textField()->autoScale());

    const auto plain = makeButton();
    EXPECT_EQ(plain->textField(), nullptr);
    // This button was made without text arguments and has no label. The first text creates one,
    // with auto scale on, unlike the label made from arguments that leave the setting out.
    plain->setText("Later");
    ASSERT_NE(plain->textField(), nullptr);
    EXPECT_TRUE(plain->textField()->autoScale());
    EXPECT_EQ(plain->textField()->text(), "Later");
}

} // namespace
