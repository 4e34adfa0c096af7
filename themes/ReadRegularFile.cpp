#include "ReadRegularFile.hpp"

#include "FileHandle.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#endif

#include <array>
#include <cstdint>

namespace {

#ifdef _WIN32
// Opening does not wait: a named pipe that is busy fails at once. A folder does not open.
FileHandle OpenForReading(const std::filesystem::path& path)
{
    return FileHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The size of what the handle opened when it is a file on a disk; nothing for pipes and devices.
std::optional<std::uint64_t> RegularFileSize(const FileHandle& file)
{
    LARGE_INTEGER size{};
    if (GetFileType(file.Get()) != FILE_TYPE_DISK || GetFileSizeEx(file.Get(), &size) == 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

// Bytes read into the buffer, 0 at the end of the file; nothing after an error.
std::optional<std::size_t> ReadSome(const FileHandle& file, char* buffer, std::size_t size)
{
    DWORD read = 0;
    if (ReadFile(file.Get(), buffer, static_cast<DWORD>(size), &read, nullptr) == 0)
        return std::nullopt;
    return read;
}
#else
// Without O_NONBLOCK, opening a FIFO waits until some process opens it for writing.
FileHandle OpenForReading(const std::filesystem::path& path)
{
    return FileHandle(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

// Asked of the descriptor, not the path: what was opened is what will be read, even when the
// path was given to another file in between.
std::optional<std::uint64_t> RegularFileSize(const FileHandle& file)
{
    struct stat info {};
    if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::size_t> ReadSome(const FileHandle& file, char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t read = ::read(file.Get(), buffer, size);
        if (read >= 0)
            return static_cast<std::size_t>(read);
        if (errno != EINTR)
            return std::nullopt;
    }
}
#endif

}  // namespace

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t limit) noexcept
{
    try {
        const FileHandle file = OpenForReading(path);
        if (!file.IsOpen())
            return std::nullopt;
        const std::optional<std::uint64_t> size = RegularFileSize(file);
        if (!size || *size > limit)
            return std::nullopt;
        // Read to the end, not to the size: the file may grow while it is read.
        std::string text;
        text.reserve(static_cast<std::size_t>(*size));
        std::array<char, 4096> buffer{};
        for (;;) {
            const std::optional<std::size_t> read = ReadSome(file, buffer.data(), buffer.size());
            if (!read || text.size() + *read > limit)
                return std::nullopt;
            if (*read == 0)
                return text;
            text.append(buffer.data(), *read);
        }
    } catch (...) {
        return std::nullopt;
    }
}
