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
std::vector<std::string> gTraced;
void collect(const std::string& line) { gTraced.push_back(line); }
} // namespace

TEST(UrlPolicy, TheApplicationRefusesAndTracesOtherSchemes)
{
    headless::HeadlessApp h;
    gTraced.clear();
    runtime::Trace::setSink(&collect);
    EXPECT_FALSE(h.app().openURL("file:///home/player/secret-token"));
    runtime::Trace::setSink(nullptr);
    ASSERT_EQ(gTraced.size(), 1u);
    EXPECT_NE(gTraced[0].find("refused"), std::string::npos);
    EXPECT_NE(gTraced[0].find("\"file\""), std::string::npos);
    EXPECT_EQ(gTraced[0].find("secret-token"), std::string::npos) << "the URL itself is not traced";
}
