#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

/// Reads the storage file's bytes as one record, keeping what can be kept of a damaged file.
class StorageReader {
public:
    /// What was read.
    struct Result {
        /// True when the bytes are exactly one well-formed record.
        bool complete = false;
        /// The record read. For a damaged file: every value that was read whole before the
        /// damage, with records and lists that were cut off holding the members read whole
        /// before the cut; an empty record when nothing could be kept or the bytes hold some
        /// other kind of value (a list, a text, a number, null).
        nlohmann::json record = nlohmann::json::object();
    };

    /// Reads the bytes. Never throws for any bytes.
    static Result read(std::string_view bytes);

    /// Records and lists nested deeper than this make the file count as damaged (no file the
    /// game writes comes near; it keeps a hostile file from exhausting the stack later).
    static constexpr std::size_t MAX_DEPTH = 256;
};
