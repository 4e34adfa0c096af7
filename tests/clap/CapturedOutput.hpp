// Everything written to stdout and stderr while a capture lives, the module's prints included:
// both descriptors go to a file until the text is taken.
#pragma once

#include <cstdio>
#include <string>

class CapturedOutput {
public:
    CapturedOutput();
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    // Ends the capture and gives what was written.
    std::string Take();

private:
    void Restore();

    std::FILE* file = nullptr;
    int savedOut = -1;
    int savedErr = -1;
};
