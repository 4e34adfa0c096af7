// What a user's disk and a hostile file system do to the plug-in's files: saves that fail part
// way or cannot start, and paths that lead to something that is no regular file.
#pragma once

#include "SmallFilesystem.hpp"
#include "TempFolder.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

// Every write past this many bytes of a file fails, as on a disk that fills up mid-write; the
// signal that would end the process is ignored, so the write reports the failure.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
    void (*savedSignal)(int) = SIG_DFL;
};

// A file's bytes as such when they are few, else their number and hash.
inline std::string FileDescription(const std::string& bytes)
{
    if (bytes.size() <= 200)
        return "file " + bytes;
    return "file of " + std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
}

// Each entry below the folder by its relative path: a file with its bytes, a folder, or a link
// with its target; so two snapshots are equal only when nothing was added, removed or changed.
inline std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink())
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[name] = "folder";
        else
            entries[name] = FileDescription(ReadFile(entry.path()));
    }
    return entries;
}

// Ways a save over a good file goes wrong.
enum class SaveFault {
    FullFilesystem,
    ReadOnlyFolder,  // both mount a small file system over the file's folder
    WriteCutShort,
    FolderAtTheName,
    LinkToDevFull,
};

inline const char* Describe(SaveFault fault)
{
    switch (fault) {
    case SaveFault::FullFilesystem:
        return "full file system";
    case SaveFault::ReadOnlyFolder:
        return "read-only folder";
    case SaveFault::WriteCutShort:
        return "write cut short";
    case SaveFault::FolderAtTheName:
        return "folder at the file's name";
    case SaveFault::LinkToDevFull:
        return "link to /dev/full";
    }
    return "?";
}

// The good file at its path, in a folder of its own, with the fault in place while this lives.
// A cut-short write stops after `writeLimit` bytes.
class ArrangedFault {
public:
    ArrangedFault(SaveFault fault, const std::filesystem::path& file, const std::string& good, rlim_t writeLimit)
    {
        namespace fs = std::filesystem;
        const fs::path folder = file.parent_path();
        fs::remove_all(folder);
        if (fault == SaveFault::FullFilesystem || fault == SaveFault::ReadOnlyFolder)
            filesystem.emplace(folder);
        else
            fs::create_directories(folder);
        WriteFile(file, good);
        switch (fault) {
        case SaveFault::FullFilesystem:
            filesystem->FillUp();
            break;
        case SaveFault::ReadOnlyFolder:
            filesystem->MakeReadOnly();
            break;
        case SaveFault::WriteCutShort:
            limit.emplace(writeLimit);
            break;
        case SaveFault::FolderAtTheName:
            fs::remove(file);
            fs::create_directories(file);
            WriteFile(file / "inside", good);
            break;
        case SaveFault::LinkToDevFull:
            fs::remove(file);
            fs::create_symlink("/dev/full", file);
            break;
        }
    }

private:
    std::optional<SmallFilesystem> filesystem;
    std::optional<FileSizeLimit> limit;
};

// A FIFO that nobody writes to: opening it for reading the usual way waits for a writer.
inline void MakeFifo(const std::filesystem::path& path)
{
    if (mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo " + path.string() + ": " + std::strerror(errno));
}

// The most of this process's memory that has been in RAM since the last reset.
inline void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

inline std::size_t PeakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;
    }
    throw std::runtime_error("/proc/self/status gave no VmHWM");
}

// For each fault: the save changes nothing in the good file's folder: the file is byte for byte
// as it was (or the folder or link at its name is left), and no other file is left beside it.
inline void ExpectFailedSavesChangeNothing(std::initializer_list<SaveFault> faults, const std::filesystem::path& file,
                                           const std::string& good, rlim_t writeLimit,
                                           const std::function<void()>& save)
{
    for (const SaveFault fault : faults) {
        const ArrangedFault arranged(fault, file, good, writeLimit);
        const auto before = FolderSnapshot(file.parent_path());
        save();
        EXPECT_EQ(FolderSnapshot(file.parent_path()), before) << Describe(fault);
    }
}
