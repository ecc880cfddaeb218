#pragma once

#include "Utils/DiskFileSystem.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

/// Thrown by `FaultyFileSystem` to stand for the process dying at that step.
struct SimulatedCrash : std::runtime_error {
    SimulatedCrash() : std::runtime_error("simulated crash") {}
};

/// The disk, with one fault injected at a chosen step, and a count of the writes that reached it.
class FaultyFileSystem : public DiskFileSystem {
public:
    enum class Fault {
        None,
        /// The write stops half-way with "no space left on device".
        DiskFull,
        /// The process dies after the temporary file was written, before the rename.
        CrashBeforeRename,
        /// The rename answers an error.
        RenameFails,
        /// Nothing can be examined under `unusablePrefix` (an unmounted card).
        UnusableDirectory,
        /// The process dies while a second name is given to a file (the previous copy is made).
        CrashAtLink,
    };

    Fault fault = Fault::None;
    std::filesystem::path unusablePrefix;
    int writes = 0;
    int renames = 0;
    /// Every path a file was written at, in order.
    std::vector<std::filesystem::path> written;

    std::error_code exists(const std::filesystem::path& path, bool& exists) override
    {
        if (unusable(path))
            return {EIO, std::system_category()};
        return DiskFileSystem::exists(path, exists);
    }

    std::error_code createDirectories(const std::filesystem::path& path) override
    {
        if (unusable(path))
            return {EIO, std::system_category()};
        return DiskFileSystem::createDirectories(path);
    }

    std::error_code writeFile(const std::filesystem::path& path, std::string_view bytes) override
    {
        ++writes;
        written.push_back(path);
        if (fault == Fault::DiskFull) {
            DiskFileSystem::writeFile(path, bytes.substr(0, bytes.size() / 2));
            return {ENOSPC, std::system_category()};
        }
        return DiskFileSystem::writeFile(path, bytes);
    }

    std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        ++renames;
        if (fault == Fault::CrashBeforeRename)
            throw SimulatedCrash();
        if (fault == Fault::RenameFails)
            return {EACCES, std::system_category()};
        return DiskFileSystem::rename(from, to);
    }

    std::error_code link(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        if (fault == Fault::CrashAtLink)
            throw SimulatedCrash();
        return DiskFileSystem::link(from, to);
    }

private:
    bool unusable(const std::filesystem::path& path) const
    {
        return fault == Fault::UnusableDirectory && path.string().starts_with(unusablePrefix.string());
    }
};
