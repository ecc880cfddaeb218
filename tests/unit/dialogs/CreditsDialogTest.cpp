// The credits page: the sheet, the inset at its design size on screens of every density, the
// header and logo fitted into their bands, the sixteen lines at their places, the Thanks button
// under the last role, closing by Thanks and by the back key, and the sheet taking the touches.
#include "DialogFixture.h"

#include "Dialogs/CreditsDialog.h"
#include "Dialogs/Transitions/DialogSlideTransition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

using dialogtest::DialogFixture;
using ::testing::ElementsAre;

// Builds the credits page and checks it in two ways. The layout tests only construct it and
// compare positions, which all follow from an inset of 560 by 660 centred on the stage. The
// behaviour tests show it through the dialog manager and send taps and back keys, then look at
// what was closed, played or let through. Two parameterised fixtures override the density and the
// stage height, so the same page is also laid out on other screens.
constexpr float INSET_WIDTH = 560;
constexpr float INSET_HEIGHT = 660;
constexpr std::uint32_t PINK = 0xF269F1;
constexpr std::uint32_t WHITE = 0xFFFFFF;

class CreditsDialogTest : public DialogFixture {};

// What one text line must look like, with x and y measured on the stage. The text is compared for
// roles only; a name just has to be there.
struct Line {
    std::string text;
    std::uint32_t color;
    float x;
    float y;
    float width;
};

TEST_F(CreditsDialogTest, PageOnAStageOfDesignSizeStandsWhereTheLayoutSays)
{
    const auto credits = std::make_shared<CreditsDialog>();

    const auto& sheet = credits->background();
    EXPECT_FLOAT_EQ(sheet->width(), 640);
    EXPECT_FLOAT_EQ(sheet->height(), 960);
    EXPECT_EQ(sheet->color(), 0x3A3A3Au);
    EXPECT_FLOAT_EQ(sheet->alpha(), 1);

    const auto& inset = credits->backgroundInset();
    EXPECT_FLOAT_EQ(inset->width(), INSET_WIDTH);
    EXPECT_FLOAT_EQ(inset->height(), INSET_HEIGHT);
    // The inset is centred: (640 - 560) / 2 = 40 and (960 - 660) / 2 = 150. The positions of the
    // lines and of the button below are counted from this corner.
    const float ix = 40;
    const float iy = 150;
    EXPECT_FLOAT_EQ(inset->x(), ix);
    EXPECT_FLOAT_EQ(inset->y(), iy);
    EXPECT_FALSE(inset->touchable());
    EXPECT_EQ(inset->smoothing(), display::TextureSmoothing::Bilinear);

    // The bands above and below the inset are 150 high: both pictures keep their own size.
    const auto& header = credits->header();
    EXPECT_EQ(header->texture(), uiPicture("creditsHeader"));
    EXPECT_FLOAT_EQ(header->scaleX(), 1);
    EXPECT_FLOAT_EQ(header->x() + header->width() / 2, 320);
    // The middle of the upper band, 150 / 2 = 75. The logo mirrors it in the lower band at 960 -
    // 75 = 885.
    EXPECT_FLOAT_EQ(header->y() + header->height() / 2, 75);
    const auto& footer = credits->footer();
    EXPECT_EQ(footer->texture(), uiPicture("makerLogo"));
    EXPECT_FLOAT_EQ(footer->scaleX(), 1);
    EXPECT_FLOAT_EQ(footer->x() + footer->width() / 2, 320);
    EXPECT_FLOAT_EQ(footer->y() + footer->height() / 2, 885);

    // The rows follow a rhythm. A name below its role comes 32 further down, and the next role 50
    // below the last row: 118, 150 and 182 for the third role and its names, then 232. Roles with
    // the name beside them are 50 apart as well, such as 18, 68 and 118.
    const std::vector<Line> roles{
        {"CEO:", PINK, ix + 20, iy + 18, 80},
        {"Producer:", PINK, ix + 20, iy + 68, 150},
        {"Programming Ninjas:", PINK, ix + 20, iy + 118, 340},
        {"Community Manager:", PINK, ix + 20, iy + 232, 350},
        {"Game Designers:", PINK, ix + 20, iy + 314, 280},
        {"Art:", PINK, ix + 20, iy + 428, 60},
        {"Sound Design:", PINK, ix + 20, iy + 478, 230},
    };
    // Names: x and y of each, with its box width, in drawing order after its role.
    const std::vector<std::vector<Line>> names{
        {{"", WHITE, ix + 108, iy + 18, 190}},
        {{"", WHITE, ix + 176, iy + 68, 200}},
        {{"", WHITE, ix + 20, iy + 150, 200}, {"", WHITE, ix + 20, iy + 182, 220}},
        {{"", WHITE, ix + 20, iy + 264, 180}},
        {{"", WHITE, ix + 20, iy + 346, 260}, {"", WHITE, ix + 20, iy + 378, 250}},
        {{"", WHITE, ix + 82, iy + 428, 210}},
        {{"", WHITE, ix + 240, iy + 478, 200}},
    };
    const auto& lines = credits->lines();
    ASSERT_EQ(lines.size(), 16u);
    std::size_t next = 0;
    // Each call checks the line that next points to and moves on by one, so the calls have to come
    // in drawing order. A line too many would make at() throw.
    auto expectLine = [&](const Line& expected, bool isRole) {
        const auto& line = lines.at(next);
        SCOPED_TRACE("line " + std::to_string(next) + " \"" + line->text() + "\"");
        // Drawing order: sheet, inset, header, then the lines.
        EXPECT_EQ(credits->getChildAt(3 + static_cast<int>(next)), line);
        ++next;
        if (isRole)
            EXPECT_EQ(line->text(), expected.text);
        else
            EXPECT_FALSE(line->text().empty());
        EXPECT_EQ(line->color(), expected.color);
        EXPECT_FLOAT_EQ(line->x(), expected.x);
        EXPECT_FLOAT_EQ(line->y(), expected.y);
        EXPECT_FLOAT_EQ(line->boxWidth(), expected.width);
        EXPECT_FLOAT_EQ(line->boxHeight(), 34);
        EXPECT_EQ(line->fontName(), "Quicksand");
        EXPECT_LE(line->fontSize(), 52) << "asked for at 52 at most, then fitted";
        EXPECT_TRUE(line->autoScale());
        EXPECT_EQ(line->hAlign(), display::HAlign::Left);
        EXPECT_EQ(line->vAlign(), display::VAlign::Center);
        // Shrunk until it fits its box on one line, and inside the inset.
        const display::Rectangle bounds = line->textBounds();
        EXPECT_LE(line->effectiveFontSize(), 52);
        // textBounds() is measured from the line's own corner, so it is compared with the size of
        // the box and not with a place on the stage. The half unit allows for rounding in the
        // measured text.
        EXPECT_LE(bounds.x + bounds.width, expected.width + 0.5f);
        EXPECT_LE(bounds.height, 34 + 0.5f);
        // The box itself has to stay on the inset too. The one that reaches furthest right is the
        // last name's, which ends at 40 + 240 + 200 = 480, while the inset ends at 600.
        EXPECT_LE(line->x() + expected.width, ix + INSET_WIDTH);
        EXPECT_LE(line->y() + 34, iy + INSET_HEIGHT);
    };
    // Seven roles and nine names make up the sixteen lines, each role followed directly by its
    // names.
    for (std::size_t role = 0; role < roles.size(); ++role) {
        expectLine(roles[role], true);
        for (const Line& name : names[role])
            expectLine(name, false);
    }
    // Three children come before the lines and sixteen are lines, so the logo is child 19 and the
    // button child 20.
    EXPECT_EQ(credits->getChildAt(19), footer);

    const auto& thanks = credits->thanksButton();
    EXPECT_EQ(credits->getChildAt(20), thanks);
    EXPECT_EQ(thanks->upTexture(), uiPicture("btnThanks"));
    EXPECT_EQ(thanks->downTexture(), uiPicture("btnThanksSelected"));
    // The caption is part of the pictures, so the button has no text of its own.
    EXPECT_EQ(thanks->textField(), nullptr);
    EXPECT_FLOAT_EQ(thanks->x() + thanks->width() / 2, 320);
    // 20 below the box of the last role: 150 + 478 + 34 + 20 = 682. The inset ends at 810, which
    // leaves the button 128 at most.
    EXPECT_FLOAT_EQ(thanks->y(), iy + 478 + 34 + 20);
    EXPECT_LE(thanks->y() + thanks->height(), iy + INSET_HEIGHT) << "Thanks stands on the inset";
}

TEST_F(CreditsDialogTest, EveryNameIsOnePersonAndNoNameRepeats)
{
    std::vector<std::string> seen;
    for (const CreditsDialog::Credit& credit : CreditsDialog::credits())
        for (const auto& [name, width] : credit.names) {
            EXPECT_NE(name.find(' '), std::string::npos) << name << ": a first name and a family name";
            // Counted before the name is added to the list, so a first occurrence gives 0.
            EXPECT_EQ(std::count(seen.begin(), seen.end(), name), 0) << name;
            seen.push_back(name);
        }
    EXPECT_EQ(seen.size(), 9u);
}

TEST_F(CreditsDialogTest, EveryLineIsDrawnAtOneSizeAndEachRoleEndsClearOfItsName)
{
    const auto credits = std::make_shared<CreditsDialog>();
    const auto& lines = credits->lines();
    ASSERT_EQ(lines.size(), 16u);
    // Each line is scaled to fit its own box, so a box too narrow for its text would shrink that
    // line alone. Whoever changes a text or a width has to keep all sixteen at this one size.
    const float size = lines.front()->effectiveFontSize();
    EXPECT_GE(size, 30) << "still a size that reads well";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        SCOPED_TRACE("\"" + line->text() + "\"");
        EXPECT_FLOAT_EQ(line->effectiveFontSize(), size) << "no line smaller than the others";
        const display::Rectangle text = line->textBounds();
        EXPECT_LE(text.x + text.width, line->boxWidth() + 0.5f) << "inside its box";
        // A role with its name on the same line ("CEO:", "Producer:", "Art:", "Sound Design:").
        if (i + 1 < lines.size() && line->color() == PINK && lines[i + 1]->y() == line->y()) {
            const auto& name = lines[i + 1];
            // The gap is measured between the drawn texts, because the boxes may overlap: the box
            // of "Sound Design:" ends 20 + 230 = 250 into the inset, and that of its name begins
            // at 240.
            const float roleEnd = line->x() + text.x + text.width;
            const float nameStart = name->x() + name->textBounds().x;
            EXPECT_GE(nameStart - roleEnd, CreditsDialog::MIN_NAME_GAP) << "before \"" << name->text() << "\"";
        }
    }
}

TEST_F(CreditsDialogTest, ThanksPlaysTheSoundAnswersWhileShownAndCloses)
{
    std::vector<std::string> answers;
    // The callback needs the dialog before it exists, so it refers to this pointer, which is
    // filled in afterwards. A shared pointer held here would keep the page alive and defeat the
    // check that it has gone.
    std::weak_ptr<CreditsDialog> weak;
    auto credits = std::make_shared<CreditsDialog>(
        [&] { answers.push_back(manager->currentDialog() == weak.lock() ? "while shown" : "after removal"); });
    weak = credits;
    manager->displayDialog(credits, DialogManager::DIALOG_LAYER);
    EXPECT_FALSE(manager->isDarkened()) << "the page covers the stage itself";
    const auto thanks = credits->thanksButton();
    const auto inset = credits->backgroundInset()->texture();
    // Gives up the test's own share of the page, so that closing it has to destroy it. The button
    // and the texture are held separately, to be tapped and examined without the page.
    credits.reset();

    tapCentre(*thanks);
    EXPECT_THAT(answers, ElementsAre("while shown"));
    EXPECT_THAT(playedVolumes(), ElementsAre(0.75));
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(manager->activeCount(), 0);
    EXPECT_TRUE(inset->isDisposed()) << "the inset's own texture goes with the page";
    EXPECT_THAT(log, ElementsAre("scene.activating", "scene.deactivating"));
}

TEST_F(CreditsDialogTest, BackKeyActsAsThanksOnlyWhenNoDialogTransitionRuns)
{
    auto rising = std::make_shared<dialogtest::StubDialog>();
    manager->displayDialog(rising, DialogManager::ERROR_LAYER,
                           std::make_shared<DialogSlideTransition>("y", 0.75, false, 0, "easeInElastic"));
    // The dialog goes at once but its transition of 0.75 seconds does not, which gives a running
    // transition with no dialog of its own in the way.
    manager->removeDialog(rising);
    ASSERT_TRUE(manager->isTransitioning()) << "the rise runs on after its dialog went";

    auto credits = std::make_shared<CreditsDialog>();
    manager->displayDialog(credits, DialogManager::DIALOG_LAYER);
    // The key is reported as handled in both states, so the answer alone does not tell whether the
    // page closed; the current dialog and the sound do.
    EXPECT_EQ(backKey(), Scene::BACK_ACTION_INTERNAL);
    EXPECT_EQ(manager->currentDialog(), credits);
    EXPECT_TRUE(playedVolumes().empty());

    // 0.8 is just past the 0.75 of the transition.
    advance(0.8);
    ASSERT_FALSE(manager->isTransitioning());
    EXPECT_EQ(backKey(), Scene::BACK_ACTION_INTERNAL);
    EXPECT_EQ(manager->currentDialog(), nullptr);
    EXPECT_THAT(playedVolumes(), ElementsAre(0.75));
}

TEST_F(CreditsDialogTest, SheetTakesEveryTouchThatMissesThanks)
{
    int sceneTaps = 0;
    auto below = std::make_shared<S_UIButton>(uiPicture("btnOkay"));
    below->setPosition(10, 10);
    below->addEventListener(display::Event::TRIGGERED, [&](display::Event&) { ++sceneTaps; });
    scene->addChild(below);
    // Shows first that the button does react at this spot; without it, a count that stays at 1
    // later on would prove nothing.
    tapCentre(*below);
    ASSERT_EQ(sceneTaps, 1);

    auto credits = std::make_shared<CreditsDialog>();
    manager->displayDialog(credits, DialogManager::DIALOG_LAYER);
    tapCentre(*below);
    // Near the lower right corner of the stage, outside the inset, where only the sheet can take
    // the touch.
    tap(630, 950);
    EXPECT_EQ(sceneTaps, 1) << "a tap through the page reached the scene";
    EXPECT_EQ(manager->currentDialog(), credits) << "only Thanks closes the page";
}

/// Screens of several densities: the inset is made at the screen's density and stands at its
/// design size everywhere, so the lines laid out over it stay on it.
struct DensityCase {
    float contentScale;
};

// googletest finds this by the type of its argument and uses it to print the parameter; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const DensityCase& c, std::ostream* os) { *os << c.contentScale << " pixels a unit"; }

// Only the TEST_P tests run once for each density. Those written with TEST_F stay with the base
// fixture and its own scale.
class CreditsDensityTest : public CreditsDialogTest, public ::testing::WithParamInterface<DensityCase> {
public:
    // Reaches the fixture only if it asks after construction: a call from a base class constructor
    // would not arrive at this override.
    float contentScale() const override { return GetParam().contentScale; }
};

TEST_P(CreditsDensityTest, InsetIsMadeAtTheScreenDensityAndStandsAtItsDesignSize)
{
    const auto credits = std::make_shared<CreditsDialog>();
    const auto& inset = credits->backgroundInset();
    // Texture and image carry the same factor. At a density of 2 the width of 560 is 280 times 2,
    // so an image left unscaled would stand at half its design size.
    EXPECT_FLOAT_EQ(inset->texture()->scale(), GetParam().contentScale);
    EXPECT_FLOAT_EQ(inset->scaleX(), GetParam().contentScale);
    EXPECT_FLOAT_EQ(inset->scaleY(), GetParam().contentScale);
    // Compared with a tolerance, because a size such as 560 / 1.6875 has no exact value as a
    // float.
    EXPECT_NEAR(inset->width(), INSET_WIDTH, 0.01);
    EXPECT_NEAR(inset->height(), INSET_HEIGHT, 0.01);
    const auto& thanks = credits->thanksButton();
    EXPECT_LE(thanks->y() + thanks->height(), inset->y() + inset->height());
    EXPECT_LE(thanks->y() + thanks->height(), credits->footer()->y()) << "Thanks overlaps the logo";
}

// 540 / 640 = 0.84375 is the one density below 1, and 1080 / 640 = 1.6875 the one above 1 that is
// not a whole number.
INSTANTIATE_TEST_SUITE_P(Screens, CreditsDensityTest,
                         ::testing::Values(DensityCase{540.0f / 640}, DensityCase{1}, DensityCase{1080.0f / 640},
                                           DensityCase{2}, DensityCase{3}));

/// Stages of several heights: the header and the logo fit their bands with 5 to spare and never
/// grow beyond their own size.
struct BandCase {
    int stageHeight;
    // The factor expected for the header and the logo alike.
    float scale;
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << "stage height " << c.stageHeight; }

class CreditsBandTest : public CreditsDialogTest, public ::testing::WithParamInterface<BandCase> {
public:
    int stageHeight() const override { return GetParam().stageHeight; }
};

TEST_P(CreditsBandTest, HeaderAndLogoFitTheirBands)
{
    const BandCase& c = GetParam();
    const auto credits = std::make_shared<CreditsDialog>();
    const float height = static_cast<float>(c.stageHeight);
    // What the inset leaves, split evenly above and below: 96.5 on a stage of 853, 150 on 960 and
    // 238.5 on 1137.
    const float band = (height - INSET_HEIGHT) / 2;
    EXPECT_FLOAT_EQ(credits->background()->height(), height);
    EXPECT_FLOAT_EQ(credits->backgroundInset()->y(), band);
    for (const auto& picture : {credits->header(), credits->footer()}) {
        // On the stage of 853 the factor is 91.5 / 120 = 0.7625. The picture is then 91.5 high in
        // a band of 96.5, which leaves 2.5 above and below it once centred.
        EXPECT_FLOAT_EQ(picture->scaleX(), c.scale);
        EXPECT_FLOAT_EQ(picture->scaleY(), c.scale);
        EXPECT_FLOAT_EQ(picture->x() + picture->width() / 2, 320);
    }
    const auto& header = credits->header();
    const auto& footer = credits->footer();
    // Each picture is centred in its own band: on the stage of 853 the centres are at 48.25 and
    // 853 - 48.25 = 804.75.
    EXPECT_FLOAT_EQ(header->y() + header->height() / 2, band / 2);
    EXPECT_FLOAT_EQ(footer->y() + footer->height() / 2, height - band / 2);
    EXPECT_GE(header->y(), 0);
    EXPECT_LE(header->y() + header->height(), band);
    EXPECT_GE(footer->y(), height - band);
    EXPECT_LE(footer->y() + footer->height(), height);
}

// The header is 120 high and the logo 120 high: a 853 stage (3:4) leaves bands of 96.5, which
// hold them at (853 - 660 - 10) / 2 / 120; a 1137 stage (9:16) leaves room to spare.
INSTANTIATE_TEST_SUITE_P(Stages, CreditsBandTest,
                         ::testing::Values(BandCase{853, (853.0f - 660 - 10) / 2 / 120}, BandCase{960, 1},
                                           BandCase{1137, 1}));

} // namespace
