// Whatever the process writes to its standard output and error (fds 1 and 2) while one of these
// lives goes into a file instead, for checks that a plug-in prints nothing.
#pragma once

#include <string>

class CapturedOutput {
public:
    // `path` is a scratch file, replaced on every capture.
    explicit CapturedOutput(std::string path);
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    // Puts fds 1 and 2 back and gives what was written meanwhile; "" once already taken.
    std::string Take();

private:
    std::string path_;
    int savedOut_ = -1;
    int savedErr_ = -1;
};
