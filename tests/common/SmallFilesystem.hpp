// A small file system of the test's own, to fill up or make read-only: what a user's full or
// read-only disk does to a save.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

// Gives the process a mount namespace of its own, once, so that what a test mounts shows nowhere
// else and goes away with the process whatever happens to it. Why not, when the system refuses
// (mounting needs root).
inline std::optional<std::string> WhyNoPrivateMounts()
{
    static const std::optional<std::string> why = []() -> std::optional<std::string> {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("mounting a small file system needs a mount namespace of its own (root): ")
                + std::strerror(errno);
        return std::nullopt;
    }();
    return why;
}

// A 64 KiB file system over a folder, for as long as the object lives.
class SmallFilesystem {
public:
    explicit SmallFilesystem(std::filesystem::path where) : folder(std::move(where))
    {
        std::filesystem::create_directories(folder);
        if (mount("skorvel-test", folder.c_str(), "tmpfs", 0, "size=64k,mode=755") != 0)
            throw std::runtime_error("tmpfs over " + folder.string() + ": " + std::strerror(errno));
    }
    ~SmallFilesystem() { umount2(folder.c_str(), MNT_DETACH); }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    // Takes every free byte into one more file.
    void FillUp() const
    {
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }

    void MakeReadOnly() const
    {
        if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            throw std::runtime_error("read-only " + folder.string() + ": " + std::strerror(errno));
    }

private:
    const std::filesystem::path folder;
};
