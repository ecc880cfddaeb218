/*
 * Checks which URLs may leave the application, first on UrlPolicy alone and then through
 * Application::openURL. There the policy decides first: a refused URL returns false and never
 * reaches an opener, while an accepted one goes to the opener or, in a headless run without one,
 * to the trace. The tests that watch the trace share one global list of lines.
 */
#include "HeadlessApp.h"

#include "platform/runtime/Trace.h"
#include "platform/runtime/UrlPolicy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using runtime::UrlPolicy;

TEST(UrlPolicy, OnlyHttpAndHttpsWithAHostAreOpened)
{
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme is compared without regard to case. A host is still missing when only "@" follows
    // the slashes, and a space or line break anywhere makes the URL unfit.
    const Case cases[] = {
        {"https://example.org/page?x=1", true},
        {"HTTP://example.org", true},
        {"http://user@example.org/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"ftp://example.org", false},
        {"https:/example.org", false},
        {"https://", false},
        {"https://@/", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"example.org", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlPolicy::isOpenable(c.url), c.openable) << c.url;
}

namespace {
// Lines of an earlier test stay here, so a test clears the list before it sets collect as the
// sink.
std::vector<std::string> gTraced;
void collect(const std::string& line) { gTraced.push_back(line); }
} // namespace

TEST(UrlPolicy, TheApplicationRefusesAndTracesOtherSchemes)
{
    headless::HeadlessApp h;
    gTraced.clear();
    runtime::Trace::setSink(&collect);
    EXPECT_FALSE(h.app().openURL("file:///home/player/secret-token"));
    // The sink is taken off before the checks because a failed ASSERT leaves the test at once and
    // would otherwise keep collect installed for later tests.
    runtime::Trace::setSink(nullptr);
    ASSERT_EQ(gTraced.size(), 1u);
    EXPECT_NE(gTraced[0].find("refused"), std::string::npos);
    EXPECT_NE(gTraced[0].find("\"file\""), std::string::npos);
    EXPECT_EQ(gTraced[0].find("secret-token"), std::string::npos) << "the URL itself is not traced";
}

TEST(UrlPolicy, UserInformationIsFoundOnlyInTheAuthority)
{
    struct Case {
        const char* url;
        bool userInfo;
    };
    // The authority ends at the first "/", "?" or "#", so an "@" after one of these is plain text.
    // A mailto address has an "@" but no authority at all.
    for (const Case c : {Case{"https://user:pw@example.org/", true}, Case{"http://user@example.org", true},
                         Case{"https://example.org/mail@home", false}, Case{"https://example.org?to=a@b", false},
                         Case{"https://example.org#a@b", false}, Case{"mailto:someone@example.org", false}})
        EXPECT_EQ(UrlPolicy::hasUserInfo(c.url), c.userInfo) << c.url;
}

// A headless run never starts the desktop's browser: the URL goes to the trace. An opener that
// a test sets gets what the policy lets through, and only that.
TEST(UrlPolicy, AHeadlessRunTracesTheURLAndAnOpenerTakesTheSystemsPlace)
{
    headless::HeadlessApp h;
    gTraced.clear();
    runtime::Trace::setSink(&collect);
    EXPECT_TRUE(h.app().openURL("https://example.org/share?text=hi"));
    std::vector<std::string> opened;
    h.app().setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(h.app().openURL("https://example.org/store"));
    EXPECT_FALSE(h.app().openURL("javascript:alert(1)"));
    runtime::Trace::setSink(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/store"});
    ASSERT_FALSE(gTraced.empty());
    // The first line dates from before the opener was set, when the accepted URL was traced in
    // full.
    EXPECT_EQ(gTraced[0], std::string(runtime::Application::OPEN_URL_TRACE) + "https://example.org/share?text=hi");
}
