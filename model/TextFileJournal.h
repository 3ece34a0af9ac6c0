#pragma once

// Rewriting a file where it is without a moment in which it is empty or
// partial, for the files a save cannot replace by a new one (other hard
// links, a folder this process may not write, an owner a new file could not
// be given). The complete new text is first written into the file's own
// blocks past its end, with a trailer that says where the old and the new
// text are:
//
//     [old text][zeros][new text][zeros][trailer]
//
// Only then is the new text written over the start and the file cut to it.
// A save killed on the way leaves a file whose trailer tells which of the two
// texts is whole; reading it gives that text, and the next load, save or
// listing of the file puts it right (FinishInterruptedSave). The trailer is
// binary, checksummed and must end the file exactly, so no text file is
// taken for one.

#include <cstdint>
#include <string>
#include <string_view>

namespace textjournal {

// Writes all of `bytes` at offset `at`; 0 or the errno value.
int WriteAt(int fd, std::string_view bytes, std::uint64_t at);
// Makes what was written durable; 0 or the errno value.
int Sync(int fd);

// What a file's bytes stand for.
struct Resolved {
    std::string_view text; // the text the file holds
    bool interrupted = false; // a save was interrupted: the bytes still carry its trailer
    bool newTextWhole = false; // that save's new text is whole (else its old text is)
};
Resolved Resolve(std::string_view raw);

// Writes `text` into the open file `fd` as described above. The file is
// locked meanwhile, so that a reader does not put it right under the save.
// Returns 0 or the errno value that stopped it; on failure the old text is
// back in place where it can be, else the file still carries a complete
// journal of the new text.
int WriteInPlace(int fd, const std::string& text, bool readable);

enum class Finish { Nothing, Completed, Undone, Busy, Failed };
// Puts right a file an interrupted save left (`fd` open for reading and
// writing): the new text when it is whole, else the old one. Busy when a live
// save holds the file.
Finish FinishInterruptedSave(int fd);

} // namespace textjournal
