// The storage file as the game reads it at start-up: the salvaging reader, then the repair of the
// player record. Whatever the bytes, the repaired record holds only usable numbers and repairs to
// itself (the record written back loads the same again).
#include "PlayerRecord.h"
#include "Utils/StorageReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void requireUsable(const nlohmann::json& table, bool listOfTimes)
{
    for (const auto& [key, value] : table.items()) {
        if (listOfTimes) {
            for (const auto& time : value)
                if (!PlayerRecord::storedNumber(time))
                    __builtin_trap();
        } else if (!PlayerRecord::storedNumber(value)) {
            __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const StorageReader::Result read = StorageReader::read(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto stored = read.record.find("userData");
    const PlayerRecord::Repair repaired =
        PlayerRecord::repair(stored != read.record.end() ? *stored : nlohmann::json());
    const nlohmann::json& record = repaired.record;
    requireUsable(record.at(PlayerRecord::LEVEL_COMPLETED), false);
    requireUsable(record.at(PlayerRecord::HIGH_SCORES), true);
    if (record.contains(PlayerRecord::HINTS) && !PlayerRecord::storedWholeNumber(record.at(PlayerRecord::HINTS)))
        __builtin_trap();
    if (PlayerRecord::repair(record).changed)
        __builtin_trap();
    return 0;
}
