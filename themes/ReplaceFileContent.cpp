#include "ReplaceFileContent.hpp"

#include "FileHandle.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#endif

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// A random name beside the target, so that the rename stays on one file system; the file is
// created under it exclusively, so it is nobody else's. Dot first: file dialogs do not list it.
fs::path TemporaryName(const fs::path& target, std::random_device& random)
{
    const std::uint64_t number = (std::uint64_t{random()} << 32) ^ random();
    char name[40];
    std::snprintf(name, sizeof name, ".skorvel-save-%016llx", static_cast<unsigned long long>(number));
    return target.parent_path() / name;
}

#ifdef _WIN32
// Windows has no links that a user makes in passing.
fs::path FollowLinks(const fs::path& path)
{
    return path;
}

// What the new file must take over from the target: Windows moves the new file's own
// attributes with it, so nothing.
struct Target {};

// Nothing there yet, or a file that may be replaced: neither a folder nor read-only.
std::optional<Target> ReplaceableTarget(const fs::path& target)
{
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? std::optional<Target>(Target{}) : std::nullopt;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return std::nullopt;
    return Target{};
}

// Open, or closed when the name is taken (`taken` set) or nothing can be created there.
FileHandle CreateExclusively(const fs::path& path, bool& taken)
{
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    taken = !file.IsOpen() && GetLastError() == ERROR_FILE_EXISTS;
    return file;
}

bool TakePermissions(const FileHandle&, const Target&)
{
    return true;
}

bool WriteAll(const FileHandle& file, std::string_view content)
{
    while (!content.empty()) {
        const DWORD chunk = content.size() < 0x40000000 ? static_cast<DWORD>(content.size()) : 0x40000000;
        DWORD written = 0;
        if (WriteFile(file.Get(), content.data(), chunk, &written, nullptr) == 0 || written == 0)
            return false;
        content.remove_prefix(written);
    }
    return true;
}

bool FlushToDisk(const FileHandle& file)
{
    return FlushFileBuffers(file.Get()) != 0;
}

bool RenameOver(const fs::path& from, const fs::path& to)
{
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void Remove(const fs::path& path)
{
    DeleteFileW(path.c_str());
}
#else
// The user chose the link's name: what they expect to replace is the file they reach through
// it, and the link stays. A chain of links that does not end is left for the checks to refuse.
fs::path FollowLinks(fs::path path)
{
    std::error_code failed;
    for (int hop = 0; hop < 40 && fs::is_symlink(path, failed); ++hop)
        path = path.parent_path() / fs::read_symlink(path);
    return path;
}

// The permissions of the file to be replaced, when there is one.
struct Target {
    std::optional<mode_t> mode;
};

// Nothing there yet, or a regular file that this process may write: never a device, a FIFO or
// a folder, nor a file the user made read-only.
std::optional<Target> ReplaceableTarget(const fs::path& target)
{
    struct stat info {};
    if (stat(target.c_str(), &info) != 0)
        return errno == ENOENT ? std::optional<Target>(Target{}) : std::nullopt;
    if (!S_ISREG(info.st_mode) || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return std::nullopt;
    return Target{info.st_mode & 07777};
}

// A new file gets the permissions that the user's umask gives any new file.
FileHandle CreateExclusively(const fs::path& path, bool& taken)
{
    FileHandle file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    taken = !file.IsOpen() && errno == EEXIST;
    return file;
}

bool TakePermissions(const FileHandle& file, const Target& target)
{
    return !target.mode || fchmod(file.Get(), *target.mode) == 0;
}

bool WriteAll(const FileHandle& file, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = write(file.Get(), content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A full disk may show only here, when the written pages are given their blocks.
bool FlushToDisk(const FileHandle& file)
{
    return fsync(file.Get()) == 0;
}

bool RenameOver(const fs::path& from, const fs::path& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void Remove(const fs::path& path)
{
    unlink(path.c_str());
}
#endif

// Open, named `temporary`; closed when no new file can be made beside the target.
FileHandle CreateTemporaryBeside(const fs::path& target, fs::path& temporary)
{
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = TemporaryName(target, random);
        bool taken = false;
        FileHandle file = CreateExclusively(temporary, taken);
        if (!taken)
            return file;
    }
    return FileHandle();
}

}  // namespace

bool ReplaceFileContent(const fs::path& chosen, std::string_view content) noexcept
{
    try {
        const fs::path target = FollowLinks(chosen);
        const std::optional<Target> existing = ReplaceableTarget(target);
        if (!existing)
            return false;

        fs::path temporary;
        FileHandle file = CreateTemporaryBeside(target, temporary);
        if (!file.IsOpen())
            return false;

        const bool written = TakePermissions(file, *existing) && WriteAll(file, content) && FlushToDisk(file);
        if (file.Close() && written && RenameOver(temporary, target))
            return true;
        Remove(temporary);
        return false;
    } catch (...) {
        return false;
    }
}
