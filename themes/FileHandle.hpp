// An open file of the operating system's own kind (a descriptor on Linux, a handle on
// Windows), closed when it goes out of scope unless it was closed before.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

class FileHandle {
public:
#ifdef _WIN32
    using Native = HANDLE;
    static inline const Native kNone = INVALID_HANDLE_VALUE;
#else
    using Native = int;
    static constexpr Native kNone = -1;
#endif

    FileHandle() = default;
    explicit FileHandle(Native opened) : native(opened) {}
    ~FileHandle() { (void)Close(); }
    FileHandle(FileHandle&& other) noexcept : native(other.native) { other.native = kNone; }
    FileHandle& operator=(FileHandle&&) = delete;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool IsOpen() const { return native != kNone; }
    Native Get() const { return native; }

    // Whether the system closed it without an error; a file written through it may report a
    // failed write only here. Closed either way.
    bool Close()
    {
        if (!IsOpen())
            return true;
#ifdef _WIN32
        const bool closed = CloseHandle(native) != 0;
#else
        const bool closed = close(native) == 0;
#endif
        native = kNone;
        return closed;
    }

private:
    Native native = kNone;
};
