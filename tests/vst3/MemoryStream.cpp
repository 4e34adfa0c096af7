/*
 * Backs a v3_bstream with one byte vector and one position shared by reads and writes. Both pass
 * their count through NextPiece, which cuts it to the next pacing size in turn. A read that
 * delivers the last bytes may report a count from ReportOnLastRead in place of the real one.
 */
#include "MemoryStream.hpp"

#include <algorithm>

const MemoryStream::Object::Table MemoryStream::kTable = {Object::kUnknown, {Read, Write, Seek, Tell}};

MemoryStream::MemoryStream(std::vector<int32_t> pieces, std::vector<char> bytes)
    : pieces_(std::move(pieces)), bytes_(std::move(bytes))
{
}

int32_t MemoryStream::NextPiece(int32_t asked)
{
    if (pieces_.empty())
        return asked;
    const int32_t piece = pieces_[nextPiece_];
    // Sizes repeat: with pieces {3, 5}, asks of 10 get 3, 5, 3 and so on.
    nextPiece_ = (nextPiece_ + 1) % pieces_.size();
    return std::min(asked, piece);
}

v3_result V3_API MemoryStream::Read(void* self, void* buffer, int32_t size, int32_t* done)
{
    MemoryStream& s = Object::From(self);
    if (size < 0)
        return Result(V3_INVALID_ARG);
    // At the end left is 0, so a further read moves and reports nothing.
    const auto left = static_cast<int32_t>(s.bytes_.size() - s.position_);
    const int32_t count = s.NextPiece(std::min(size, left));
    std::copy_n(s.bytes_.data() + s.position_, count, static_cast<char*>(buffer));
    s.position_ += static_cast<std::size_t>(count);
    if (done != nullptr)
        *done = count > 0 && s.position_ == s.bytes_.size() && s.lastReadReports_ ? s.lastReadReports_(size) : count;
    return V3_OK;
}

v3_result V3_API MemoryStream::Write(void* self, void* buffer, int32_t size, int32_t* done)
{
    MemoryStream& s = Object::From(self);
    if (size < 0)
        return Result(V3_INVALID_ARG);
    const int32_t count = s.NextPiece(size);
    const char* from = static_cast<const char*>(buffer);
    // Grows the buffer only when writing past its end; bytes already at the position are
    // overwritten.
    s.bytes_.resize(std::max(s.bytes_.size(), s.position_ + static_cast<std::size_t>(count)));
    std::copy(from, from + count, s.bytes_.begin() + static_cast<std::ptrdiff_t>(s.position_));
    s.position_ += static_cast<std::size_t>(count);
    if (done != nullptr)
        *done = count;
    return V3_OK;
}

// The kit reads and writes its state straight through.
v3_result V3_API MemoryStream::Seek(void*, int64_t, int32_t, int64_t*)
{
    return Result(V3_NOT_IMPLEMENTED);
}

v3_result V3_API MemoryStream::Tell(void*, int64_t*)
{
    return Result(V3_NOT_IMPLEMENTED);
}
