/*
 * Sends the process's stdout and stderr descriptors into one temporary file, puts the saved
 * descriptors back when the text is taken or the capture ends, and then reads the file from its
 * start.
 */
#include "CapturedOutput.hpp"

#include <unistd.h>

#include <stdexcept>

CapturedOutput::CapturedOutput()
{
    file = std::tmpfile();
    if (file == nullptr)
        throw std::runtime_error("no temporary file");
    // Text still buffered from before the capture is flushed to the real outputs first, so it does
    // not end up in the file.
    std::fflush(stdout);
    std::fflush(stderr);
    savedOut = dup(STDOUT_FILENO);
    savedErr = dup(STDERR_FILENO);
    dup2(fileno(file), STDOUT_FILENO);
    dup2(fileno(file), STDERR_FILENO);
}

CapturedOutput::~CapturedOutput()
{
    Restore();
    if (file != nullptr)
        std::fclose(file);
}

void CapturedOutput::Restore()
{
    if (savedOut < 0)
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, STDOUT_FILENO);
    dup2(savedErr, STDERR_FILENO);
    close(savedOut);
    close(savedErr);
    savedOut = savedErr = -1;
}

std::string CapturedOutput::Take()
{
    Restore();
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        text.push_back(static_cast<char>(c));
    return text;
}
