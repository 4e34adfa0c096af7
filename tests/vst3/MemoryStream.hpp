// The host's state stream: bytes in memory, handed over in pieces when a pacing is given, the
// way some hosts' streams take or give fewer bytes than asked for.
#pragma once

#include "HostObject.hpp"
#include "travesty/bstream.h"

#include <cstdint>
#include <functional>
#include <vector>

class MemoryStream {
public:
    // Each read or write moves at most the next size of `pieces`, taken in turn; none means
    // everything asked for.
    explicit MemoryStream(std::vector<int32_t> pieces = {}, std::vector<char> bytes = {});

    v3_bstream** Handle() { return object_.Handle(); }
    const std::vector<char>& Bytes() const { return bytes_; }

    // What the read that gives the last bytes reports in place of their count, as a careless host's
    // stream may: more than was asked for, or a negative count.
    void ReportOnLastRead(std::function<int32_t(int32_t asked)> count) { lastReadReports_ = std::move(count); }

private:
    using Object = HostObject<v3_bstream, MemoryStream>;
    static const Object::Table kTable;

    int32_t NextPiece(int32_t asked);

    static v3_result V3_API Read(void* self, void* buffer, int32_t size, int32_t* done);
    static v3_result V3_API Write(void* self, void* buffer, int32_t size, int32_t* done);
    static v3_result V3_API Seek(void* self, int64_t position, int32_t mode, int64_t* result);
    static v3_result V3_API Tell(void* self, int64_t* position);

    Object object_{kTable, *this, v3_bstream_iid};
    std::vector<int32_t> pieces_;
    std::size_t nextPiece_ = 0;
    std::vector<char> bytes_;
    std::size_t position_ = 0;
    std::function<int32_t(int32_t asked)> lastReadReports_;
};
