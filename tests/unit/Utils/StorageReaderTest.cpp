/*
 * Checks that StorageReader saves what it can from a damaged JSON record. Each case gives the
 * bytes, whether they count as complete, and the record that must remain. The record is an object
 * even when nothing could be kept.
 */
#include "Utils/StorageReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nlohmann::json;

namespace {

TEST(StorageReaderTest, KeepsWhatWasReadWholeBeforeTheDamage)
{
    struct Case {
        std::string bytes;
        bool complete;
        std::string kept;
    };
    // A value is kept once its end has been seen: a number needs a following delimiter, a string
    // its closing quote. Containers are kept as soon as they open, with the members finished so
    // far. The explicit lengths carry the zero bytes into the string, since construction from a
    // plain literal would stop at the first one.
    const std::vector<Case> cases = {
        {R"({"a":1,"b":[true,null,2.5],"c":{"d":"e"}})", true, R"({"a":1,"b":[true,null,2.5],"c":{"d":"e"}})"},
        {R"(  {"a":1}  )", true, R"({"a":1})"},
        {R"({"a":1,"b":2)", false, R"({"a":1})"},        // "2" may have been "25"
        {R"({"a":1,"b":2 )", false, R"({"a":1,"b":2})"}, // a space ended the number
        {R"({"a":1,"b":-)", false, R"({"a":1})"},
        // Zero bytes where the rest of the file never reached the disk: "1" may have been "12".
        {std::string("{\"a\":1,\"hints\":1\0\0\0", 19), false, R"({"a":1})"},
        {std::string("{\"a\":1,\"hints\":1.5\0", 19), false, R"({"a":1})"},
        {std::string("{\"a\":1,\"hints\":1 \0", 18), false, R"({"a":1,"hints":1})"},
        {std::string("{\"a\":1,\"hints\":[2,\0", 19), false, R"({"a":1,"hints":[2]})"},
        {R"({"a":1,"b":2x)", false, R"({"a":1})"},
        {R"({"a":[1,2,{"x":tru)", false, R"({"a":[1,2,{}]})"},
        {R"({"a":"unfinished)", false, R"({})"},
        {R"({"a":{"b":{"c":[)", false, R"({"a":{"b":{"c":[]}}})"},
        {R"({"a":1,})", false, R"({"a":1})"},
        {R"({"a":1}{"b":2})", false, R"({"a":1})"},
        {"{\"a\":\"\xff\"}", false, R"({})"},
        {"[1,2]", false, "{}"},
        {"null", false, "{}"},
        {"", false, "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const StorageReader::Result result = StorageReader::read(c.bytes);
        EXPECT_EQ(result.complete, c.complete);
        EXPECT_EQ(result.record, json::parse(c.kept));
    }
}

TEST(StorageReaderTest, NestingBeyondTheLimitCountsAsDamage)
{
    // The brackets balance, so depth is the sole reason for the damage.
    const std::size_t depth = StorageReader::MAX_DEPTH + 10;
    const std::string bytes = "{\"deep\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
    const StorageReader::Result result = StorageReader::read(bytes);
    EXPECT_FALSE(result.complete);
    EXPECT_TRUE(result.record.contains("deep"));

    // A hundred levels must still be read in full.
    const std::string fine = "{\"deep\":" + std::string(100, '[') + std::string(100, ']') + "}";
    EXPECT_TRUE(StorageReader::read(fine).complete);
}

} // namespace
