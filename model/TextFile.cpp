#include "TextFile.h"

#include "TextFileJournal.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::string FinishNote(textjournal::Finish finish) {
    switch (finish) {
    case textjournal::Finish::Completed:
        return "finished a save that had been interrupted";
    case textjournal::Finish::Undone:
        return "undid a save that had been interrupted: the text from before it is back";
    case textjournal::Finish::Failed:
        return "holds a save that was interrupted; its whole text was read, but the file could not be put "
               "right";
    case textjournal::Finish::Nothing:
    case textjournal::Finish::Busy:
        break;
    }
    return {};
}

// Opens a file for reading without waiting: a FIFO, a device or a folder is
// refused (EINVAL) rather than read, since it may never end or never answer.
int OpenRegularFile(const std::string& fileName, int access) {
    const int fd = ::open(fileName.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Puts right what an interrupted save left; Failed where this process may
// not write the file.
textjournal::Finish FinishAt(const std::string& fileName) {
    const int fd = OpenRegularFile(fileName, O_RDWR);
    if (fd < 0)
        return textjournal::Finish::Failed;
    const textjournal::Finish finish = textjournal::FinishInterruptedSave(fd);
    ::close(fd);
    return finish;
}

} // namespace

std::optional<std::string> ReadTextFile(const std::string& fileName, std::string* note) {
    const int fd = OpenRegularFile(fileName, O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    // A file an interrupted save left carries its new text besides the old.
    constexpr std::size_t MaxRawBytes = 3 * MaxTextFileBytes;
    std::string raw;
    char chunk[8192];
    bool failed = false;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        failed = n < 0 || raw.size() > MaxRawBytes;
        if (n <= 0 || failed)
            break;
        raw.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    const textjournal::Resolved found = textjournal::Resolve(raw);
    if (found.text.size() > MaxTextFileBytes)
        return std::nullopt;
    if (found.interrupted) {
        const std::string finished = FinishNote(FinishAt(fileName));
        if (note)
            *note = finished;
    }
    std::string text;
    text.reserve(found.text.size());
    for (size_t i = 0; i < found.text.size(); ++i)
        if (!(found.text[i] == '\r' && i + 1 < found.text.size() && found.text[i + 1] == '\n'))
            text.push_back(found.text[i]);
    return text;
}

void FinishInterruptedSave(const std::string& fileName) {
    FinishAt(fileName);
}

namespace {

constexpr int MaxLinkSteps = 40;
constexpr const char* ScratchMark = ".qmxsave-";
constexpr std::size_t ScratchSuffixLength = 6;
constexpr int ScratchNameAttempts = 100;

bool unnamedScratch = true;

// A file descriptor closed when it goes out of scope.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The file a chain of symbolic links at `name` ends at (`name` itself when it
// is no link, whether or not it exists); nothing for a chain longer than the
// kernel would follow, which is also what a loop is.
std::optional<std::filesystem::path> EndOfLinks(const std::string& name) {
    std::filesystem::path path = name;
    for (int step = 0; step <= MaxLinkSteps; ++step) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        char text[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), text, sizeof text);
        if (length < 0 || static_cast<std::size_t>(length) == sizeof text)
            return path; // opening it reports the problem
        const std::filesystem::path link(std::string(text, static_cast<std::size_t>(length)));
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return std::nullopt;
}

// "<name>.qmxsave-" (with a leading dot when hidden), the name cut at a
// character boundary so that the stem and its suffix fit a folder entry.
std::string ScratchStem(const std::string& name, bool hidden) {
    std::size_t room = NAME_MAX - (hidden ? 1 : 0) - std::strlen(ScratchMark) - ScratchSuffixLength;
    if (name.size() > room)
        while (room > 0 && (static_cast<unsigned char>(name[room]) & 0xC0) == 0x80)
            --room;
    return (hidden ? "." : "") + name.substr(0, room) + ScratchMark;
}

bool IsScratchName(const std::string& entry, const std::string& stem) {
    if (entry.size() != stem.size() + ScratchSuffixLength || entry.compare(0, stem.size(), stem) != 0)
        return false;
    for (std::size_t i = stem.size(); i < entry.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i])))
            return false;
    return true;
}

std::string RandomSuffix() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string suffix;
    for (std::size_t i = 0; i < ScratchSuffixLength; ++i)
        suffix += letters[pick(generator)];
    return suffix;
}

// Removes the scratch files that killed saves left in the folder, named
// with one of the `stems`: those no live process holds locked (every save
// locks its scratch file before it has a name and until it is gone).
void RemoveStaleScratchFiles(int folder, const std::vector<std::string>& stems) {
    const int listingFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = listingFd >= 0 ? ::fdopendir(listingFd) : nullptr;
    if (listing == nullptr) {
        if (listingFd >= 0)
            ::close(listingFd);
        return;
    }
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(listing))
        if (std::any_of(stems.begin(), stems.end(),
                        [&](const std::string& stem) { return IsScratchName(entry->d_name, stem); }))
            candidates.emplace_back(entry->d_name);
    ::closedir(listing);
    for (const std::string& candidate : candidates) {
        const Descriptor fd(
            ::openat(folder, candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status {};
        if (fd.Valid() && ::fstat(fd.Get(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folder, candidate.c_str(), 0);
    }
}

// The results below are errno values, 0 for success.

int WriteAll(int fd, const std::string& text) {
    return textjournal::WriteAt(fd, text, 0);
}

using textjournal::Sync;

// A folder that could only be opened as a path (no read permission) cannot
// be synced, and some file systems cannot sync folders; neither fails a save.
int SyncFolder(int folder) {
    return ::fsync(folder) == 0 || errno == EBADF || errno == EINVAL ? 0 : errno;
}

// Names an unnamed file in the folder; EEXIST when the name is taken.
int LinkUnnamed(int fd, int folder, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT)
        return errno;
    // Without /proc only a privileged process can link a descriptor.
    return ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// Gives the new file the old one's owner and group; false where this
// process may not (a user cannot give a file away or to a foreign group).
bool GiveOwner(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    return (now.st_uid == old.st_uid && now.st_gid == old.st_gid) ||
           ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

} // namespace

// The file the new text is written to in the target's folder: unnamed while
// the file system allows it, locked so that other saves leave it alone, and
// removed with its name unless it replaced the target or is kept.
class SafeFileWriter::ScratchFile {
public:
    ScratchFile(int folder, const std::string& target) : folder_(folder), stem_(ScratchStem(target, true)) {}
    ~ScratchFile() {
        if (!name_.empty())
            ::unlinkat(folder_, name_.c_str(), 0);
    }
    ScratchFile(const ScratchFile&) = delete;

    int Fd() const { return fd_.Get(); }

    int Create(mode_t mode) {
        if (unnamedScratch) {
            fd_ = Descriptor(::openat(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
            if (fd_.Valid()) {
                ::flock(fd_.Get(), LOCK_EX | LOCK_NB); // nobody else can have it yet
                return 0;
            }
            // Old kernels answer EISDIR, file systems without unnamed files EOPNOTSUPP.
            if (errno != EOPNOTSUPP && errno != EISDIR)
                return errno;
        }
        for (int attempt = 0; attempt < ScratchNameAttempts; ++attempt) {
            const std::string name = stem_ + RandomSuffix();
            fd_ = Descriptor(
                ::openat(folder_, name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, mode));
            if (!fd_.Valid() && errno != EEXIST)
                return errno;
            if (fd_.Valid() && LockNamed()) {
                name_ = name;
                return 0;
            }
        }
        return EEXIST;
    }

    // Gives an unnamed scratch file its scratch name.
    int Name() {
        for (int attempt = 0; name_.empty() && attempt < ScratchNameAttempts; ++attempt) {
            const std::string name = stem_ + RandomSuffix();
            const int error = LinkUnnamed(fd_.Get(), folder_, name);
            if (error == 0)
                name_ = name;
            else if (error != EEXIST)
                return error;
        }
        return name_.empty() ? EEXIST : 0;
    }

    // Puts the scratch file in the target's place and syncs the folder. An
    // unnamed file for a new target is linked as the target at once.
    int Replace(const std::string& target, bool newFile) {
        if (newFile && name_.empty()) {
            const int error = LinkUnnamed(fd_.Get(), folder_, target);
            if (error == 0)
                return SyncFolder(folder_);
            if (error != EEXIST)
                return error;
            // made meanwhile by someone else: replaced, as the save asked
        }
        if (const int error = Name())
            return error;
        if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0)
            return errno;
        name_.clear();
        return SyncFolder(folder_);
    }

private:
    // Locks a named scratch file just made. Between making and locking it,
    // another save may have taken it for stale: then it is gone or going,
    // and another name is tried. Where the file system has no locks, no
    // save can take it for stale.
    bool LockNamed() {
        struct stat status {};
        if (::flock(fd_.Get(), LOCK_EX | LOCK_NB) != 0)
            return errno != EWOULDBLOCK;
        return ::fstat(fd_.Get(), &status) == 0 && status.st_nlink > 0;
    }

    int folder_;
    std::string stem_;
    Descriptor fd_;
    std::string name_;
};

void SafeFileWriter::UseUnnamedScratchFiles(bool use) {
    unnamedScratch = use;
}

SafeFileWriter::SafeFileWriter(const std::string& fileName) {
    const std::optional<std::filesystem::path> target =
        fileName.empty() ? std::nullopt : EndOfLinks(fileName);
    if (!target) {
        error_ = fileName.empty() ? ENOENT : ELOOP;
        return;
    }
    name_ = target->filename().string();
    const std::filesystem::path folder = target->parent_path().empty() ? "." : target->parent_path();
    folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0 && errno == EACCES)
        folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0 || name_.empty()) {
        error_ = folder_ < 0 ? errno : EISDIR;
        return;
    }
    // Opening the file is the test whether this process may write it.
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    file_ = ::openat(folder_, name_.c_str(), O_RDWR | flags);
    readable_ = file_ >= 0;
    if (file_ < 0 && errno == EACCES)
        file_ = ::openat(folder_, name_.c_str(), O_WRONLY | flags);
    struct stat status {};
    if (file_ < 0)
        error_ = errno == ENOENT ? 0 : errno;
    else if (::fstat(file_, &status) != 0)
        error_ = errno;
    else if (!S_ISREG(status.st_mode))
        error_ = EINVAL;
}

SafeFileWriter::~SafeFileWriter() {
    if (file_ >= 0)
        ::close(file_);
    if (folder_ >= 0)
        ::close(folder_);
}

bool SafeFileWriter::Commit() {
    if (error_ != 0)
        return false;
    const std::string text = text_.str();
    if (!Finish(file_ < 0 ? CreateFile(text) : ReplaceFile(text)))
        return false;
    // Only now: a scratch file a killed save left may be the one complete
    // file there was.
    RemoveStaleScratchFiles(folder_, {ScratchStem(name_, true), ScratchMark});
    // Older versions kept the old text of a file rewritten in place in the
    // temporary folder, where a crash left it for good.
    std::error_code ignored;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(ignored);
    const Descriptor temporaryFolder(
        ::open(temporary.empty() ? "/tmp" : temporary.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (temporaryFolder.Valid())
        RemoveStaleScratchFiles(temporaryFolder.Get(), {ScratchStem(name_, false)});
    return true;
}

bool SafeFileWriter::Finish(int error) {
    error_ = error;
    return error == 0;
}

int SafeFileWriter::CreateFile(const std::string& text) {
    ScratchFile scratch(folder_, name_);
    int error = scratch.Create(0666);
    if (error == 0)
        error = WriteAll(scratch.Fd(), text);
    if (error == 0)
        error = Sync(scratch.Fd());
    return error != 0 ? error : scratch.Replace(name_, true);
}

int SafeFileWriter::ReplaceFile(const std::string& text) {
    struct stat old {};
    if (::fstat(file_, &old) != 0)
        return errno;
    ScratchFile scratch(folder_, name_);
    // Private until it has the old file's owner and permissions.
    int error = scratch.Create(0600);
    if (error == EACCES || error == EPERM || error == EROFS)
        return RewriteInPlace(text); // the folder may not be written
    if (error == 0)
        error = WriteAll(scratch.Fd(), text);
    if (error != 0)
        return error;
    if (old.st_nlink > 1 || !GiveOwner(scratch.Fd(), old))
        return RewriteInPlace(text);
    if (::fchmod(scratch.Fd(), old.st_mode & 07777) != 0)
        return errno;
    error = Sync(scratch.Fd());
    return error != 0 ? error : scratch.Replace(name_, false);
}

// Writes the text into the target itself, the new text kept whole in the
// file's own blocks until it is in place (see TextFileJournal.h).
int SafeFileWriter::RewriteInPlace(const std::string& text) {
    return textjournal::WriteInPlace(file_, text, readable_);
}
