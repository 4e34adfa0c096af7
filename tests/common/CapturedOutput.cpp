/*
 * Sends fds 1 and 2 into a file from construction until Take, keeping duplicates of the originals
 * to restore. Take reads the file back whole.
 */
#include "CapturedOutput.hpp"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

CapturedOutput::CapturedOutput(std::string path) : path_(std::move(path))
{
    // Flushing first keeps text buffered earlier out of the capture.
    std::fflush(stdout);
    std::fflush(stderr);
    const int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        throw std::runtime_error("cannot open " + path_ + " to capture the output");
    savedOut_ = dup(1);
    savedErr_ = dup(2);
    dup2(file, 1);
    dup2(file, 2);
    // The file's own descriptor can close once 1 and 2 refer to it.
    close(file);
}

CapturedOutput::~CapturedOutput()
{
    Take();
}

std::string CapturedOutput::Take()
{
    // A negative savedOut_ means already taken, so the destructor's call does nothing.
    if (savedOut_ < 0)
        return {};
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut_, 1);
    dup2(savedErr_, 2);
    close(savedOut_);
    close(savedErr_);
    savedOut_ = savedErr_ = -1;
    std::ifstream file(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
