#include "TextFileJournal.h"

#include "TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textjournal {

namespace {

// The trailer: start mark, old length, where the new text is, its length,
// its checksum, the checksum of the fields before it, end mark; numbers as
// eight bytes, least significant first.
constexpr std::size_t TrailerSize = 56;
constexpr std::string_view StartMark{"\0QMXSAV\1", 8};
constexpr std::string_view EndMark{"\1VASXMQ\0", 8};
// The trailer never straddles a page, so a save killed while writing it
// leaves it whole or not at all.
constexpr std::uint64_t PageSize = 4096;
// How long a save waits for another one of the same file (10 ms steps).
constexpr int LockAttempts = 300;

struct Trailer {
    std::uint64_t oldLength = 0;
    std::uint64_t textAt = 0;
    std::uint64_t newLength = 0;
    std::uint64_t textHash = 0;
};

std::uint64_t Hash(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

void PutNumber(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t GetNumber(std::string_view in, std::size_t at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return value;
}

std::string TrailerBytes(const Trailer& t) {
    std::string out(StartMark);
    PutNumber(out, t.oldLength);
    PutNumber(out, t.textAt);
    PutNumber(out, t.newLength);
    PutNumber(out, t.textHash);
    PutNumber(out, Hash(out));
    out.append(EndMark);
    return out;
}

// The trailer that ends a file of `fileSize` bytes whose last bytes are
// `last`, if it is one.
std::optional<Trailer> ParseTrailer(std::string_view last, std::uint64_t fileSize) {
    if (last.size() != TrailerSize || fileSize < TrailerSize || last.substr(0, 8) != StartMark ||
        last.substr(TrailerSize - 8) != EndMark || GetNumber(last, 40) != Hash(last.substr(0, 40)))
        return std::nullopt;
    const Trailer t{GetNumber(last, 8), GetNumber(last, 16), GetNumber(last, 24), GetNumber(last, 32)};
    const std::uint64_t trailerAt = fileSize - TrailerSize;
    if (t.textAt > trailerAt || t.newLength > trailerAt - t.textAt)
        return std::nullopt;
    const std::uint64_t textEnd = t.textAt + t.newLength;
    if (trailerAt - textEnd >= TrailerSize || t.oldLength > t.textAt || t.newLength > t.textAt)
        return std::nullopt;
    return t;
}

std::uint64_t TrailerPosition(std::uint64_t textEnd) {
    return textEnd % PageSize + TrailerSize > PageSize ? (textEnd / PageSize + 1) * PageSize : textEnd;
}

std::optional<std::string> ReadAt(int fd, std::uint64_t at, std::uint64_t length) {
    std::string bytes(static_cast<std::size_t>(length), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    return bytes;
}

int Truncate(int fd, std::uint64_t length) {
    if (::ftruncate(fd, static_cast<off_t>(length)) != 0)
        return errno;
    return Sync(fd);
}

std::optional<std::uint64_t> FileSize(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

// The file's own lock, released when it goes out of scope.
class FileLock {
public:
    FileLock(int fd, bool wait) : fd_(fd) {
        for (int attempt = 0; attempt < (wait ? LockAttempts : 1); ++attempt) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                locked_ = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                // A file system without locks: nothing to wait for.
                locked_ = errno == ENOLCK || errno == EINVAL;
                owned_ = false;
                return;
            }
            ::usleep(10000);
        }
    }
    ~FileLock() {
        if (locked_ && owned_)
            ::flock(fd_, LOCK_UN);
    }
    FileLock(const FileLock&) = delete;
    bool Locked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
    bool owned_ = true;
};

// FinishInterruptedSave with the file locked; errno is set on Failed.
Finish FinishLocked(int fd) {
    const std::optional<std::uint64_t> size = FileSize(fd);
    if (!size)
        return Finish::Failed;
    if (*size < TrailerSize)
        return Finish::Nothing;
    const std::optional<std::string> last = ReadAt(fd, *size - TrailerSize, TrailerSize);
    const std::optional<Trailer> t = last ? ParseTrailer(*last, *size) : std::nullopt;
    if (!t)
        return last ? Finish::Nothing : Finish::Failed;
    const std::optional<std::string> text = ReadAt(fd, t->textAt, t->newLength);
    if (!text)
        return Finish::Failed;
    const bool newTextWhole = Hash(*text) == t->textHash;
    int error = 0;
    if (newTextWhole) {
        error = WriteAt(fd, *text, 0);
        if (error == 0)
            error = Sync(fd);
        if (error == 0)
            error = Truncate(fd, t->newLength);
    } else {
        error = Truncate(fd, t->oldLength);
    }
    errno = error;
    if (error != 0)
        return Finish::Failed;
    return newTextWhole ? Finish::Completed : Finish::Undone;
}

} // namespace

int WriteAt(int fd, std::string_view bytes, std::uint64_t at) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + written, bytes.size() - written,
                                   static_cast<off_t>(at + written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

int Sync(int fd) {
    return ::fsync(fd) == 0 ? 0 : errno;
}

Resolved Resolve(std::string_view raw) {
    if (raw.size() < TrailerSize)
        return {raw};
    const std::optional<Trailer> t = ParseTrailer(raw.substr(raw.size() - TrailerSize), raw.size());
    if (!t)
        return {raw};
    const std::string_view newText = raw.substr(t->textAt, t->newLength);
    if (Hash(newText) == t->textHash)
        return {newText, true, true};
    return {raw.substr(0, t->oldLength), true, false};
}

Finish FinishInterruptedSave(int fd) {
    const FileLock lock(fd, false);
    if (!lock.Locked())
        return Finish::Busy;
    return FinishLocked(fd);
}

int WriteInPlace(int fd, const std::string& text, bool readable) {
    const FileLock lock(fd, true);
    if (!lock.Locked())
        return EWOULDBLOCK;
    // An earlier save of this file killed half-way is put right first, so
    // that what this one falls back on is a whole text.
    if (readable && FinishLocked(fd) == Finish::Failed)
        return errno;
    const std::optional<std::uint64_t> size = FileSize(fd);
    if (!size)
        return errno;
    const std::uint64_t oldLength = *size;
    const std::optional<std::string> oldText =
        readable && oldLength <= MaxTextFileBytes ? ReadAt(fd, 0, oldLength) : std::nullopt;
    const std::uint64_t textAt = std::max<std::uint64_t>(oldLength, text.size());
    const std::uint64_t trailerAt = TrailerPosition(textAt + text.size());
    // The blocks are taken first where the file system allows, so that a
    // full disk stops the save before the file is touched.
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(oldLength),
                    static_cast<off_t>(trailerAt + TrailerSize - oldLength)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;

    // 1. The journal: trailer first, then the new text, each made durable.
    int error = WriteAt(fd, TrailerBytes({oldLength, textAt, text.size(), Hash(text)}), trailerAt);
    if (error == 0)
        error = Sync(fd);
    if (error == 0)
        error = WriteAt(fd, text, textAt);
    if (error == 0)
        error = Sync(fd);
    if (error != 0) {
        Truncate(fd, oldLength); // the old text never moved
        return error;
    }
    // 2. The new text in place, the file cut to it.
    error = WriteAt(fd, text, 0);
    if (error == 0)
        error = Sync(fd);
    if (error == 0)
        error = Truncate(fd, text.size());
    if (error != 0 && oldText && WriteAt(fd, *oldText, 0) == 0)
        Truncate(fd, oldLength);
    // Without the old text, the journal stays for the next use to finish.
    return error;
}

} // namespace textjournal
