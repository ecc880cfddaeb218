#include "Utils/StorageReader.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

/*
 * Salvaging a damaged storage file.
 *
 * The parser reports values one by one; this handler builds the record as they come, so when the
 * parser stops at damage (a file cut off by a crash of an older writer, bytes overwritten), the
 * record holds everything read before that point: whole values, and the records and lists that
 * were still open, each with the members it had. Texts, literals and keys only arrive once they
 * are complete. A number is the one value that can arrive cut short: "123" cut to "12" still reads
 * as a number when the file ends right after it, or when zero bytes follow it (a file whose end
 * never reached the disk; the parser takes a zero byte for the end of the input). So a number
 * that the damage follows directly, without the space, comma or bracket that ends a number, is
 * dropped.
 */
class SalvagingHandler : public json::json_sax_t {
public:
    explicit SalvagingHandler(std::string_view bytes) : mBytes(bytes) {}

    bool null() override { return put(nullptr, false); }
    bool boolean(bool value) override { return put(value, false); }
    bool number_integer(number_integer_t value) override { return put(value, true); }
    bool number_unsigned(number_unsigned_t value) override { return put(value, true); }
    bool number_float(number_float_t value, const string_t&) override { return put(value, true); }
    bool string(string_t& value) override { return put(std::move(value), false); }
    bool binary(binary_t& value) override { return put(json::binary(std::move(value)), false); }

    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& key) override
    {
        mKey = std::move(key);
        mLastWasNumber = false;
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override
    {
        mFailed = true;
        // `position` counts the bytes read, the one the parser stopped at included.
        const std::size_t stop = std::min(position > 0 ? position - 1 : 0, mBytes.size());
        const bool cutShort =
            stop > 0 && isNumberChar(mBytes[stop - 1]) && (stop == mBytes.size() || !endsNumber(mBytes[stop]));
        if (mLastWasNumber && cutShort)
            dropLast();
        return false;
    }

    bool failed() const { return mFailed; }
    json& root() { return mRoot; }

private:
    static bool endsNumber(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == '}' || c == ']';
    }

    static bool isNumberChar(char c)
    {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    }

    json* insert(json value)
    {
        mLastParent = nullptr;
        if (mStack.empty()) {
            mRoot = std::move(value);
            return &mRoot;
        }
        json* parent = mStack.back();
        mLastParent = parent;
        if (parent->is_object()) {
            mLastKey = mKey;
            json& slot = (*parent)[mKey];
            slot = std::move(value);
            return &slot;
        }
        parent->push_back(std::move(value));
        return &parent->back();
    }

    bool put(json value, bool isNumber)
    {
        insert(std::move(value));
        mLastWasNumber = isNumber;
        return true;
    }

    bool open(json container)
    {
        if (mStack.size() >= StorageReader::MAX_DEPTH) {
            mFailed = true;
            return false;
        }
        // Children are only added to the innermost open container, so pointers to the open
        // containers stay valid: nothing is appended to a list while one of its members is open.
        mStack.push_back(insert(std::move(container)));
        mLastWasNumber = false;
        return true;
    }

    bool close()
    {
        mStack.pop_back();
        mLastWasNumber = false;
        return true;
    }

    void dropLast()
    {
        if (mLastParent == nullptr) {
            mRoot = nullptr;
        } else if (mLastParent->is_object()) {
            mLastParent->erase(mLastKey);
        } else if (!mLastParent->empty()) {
            mLastParent->erase(mLastParent->size() - 1);
        }
    }

    std::string_view mBytes;
    json mRoot;
    std::vector<json*> mStack;
    std::string mKey;
    json* mLastParent = nullptr;
    std::string mLastKey;
    bool mLastWasNumber = false;
    bool mFailed = false;
};

} // namespace

StorageReader::Result StorageReader::read(std::string_view bytes)
{
    Result result;
    SalvagingHandler handler(bytes);
    bool parsed = false;
    try {
        parsed = json::sax_parse(bytes.begin(), bytes.end(), &handler);
    } catch (const json::exception&) {
        parsed = false;
    }
    json& root = handler.root();
    if (!root.is_object())
        return result;
    result.complete = parsed && !handler.failed();
    result.record = std::move(root);
    return result;
}
