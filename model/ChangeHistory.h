#pragma once

#include "RegisterRecorder.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

class TConfigDataUnit;

// One register a step changed: its bytes before the step and after it.
struct TRegisterChange {
    int subAddress = 0;
    std::string name;
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
};

// One entry of the history: a step (one action of the user) or a mark where
// the device may have stopped matching the steps (RESET, REINIT, a new
// adapter).
struct THistoryEntry {
    enum class Kind { Step, Mark };
    Kind kind = Kind::Step;
    // A step: what the user did ("DAP 1 volume"); a mark: what happened ("RESET").
    std::string name;
    // In the order the step first wrote them; undo goes backwards.
    std::vector<TRegisterChange> changes;
    // The step muted every output around its writes.
    bool bracket = false;
    // Empty, or why the device may not hold what the step says: a transfer
    // failed while it was done, undone or redone.
    std::string problem;
    // Consecutive steps of one control close together in time are one step
    // (a track bar dragged through many positions).
    const void* mergeKey = nullptr;
    // The step was undone when a mark came after it: it stays undone.
    bool stranded = false;
    std::chrono::steady_clock::time_point time;
};

// How much the history keeps: entries, and bytes of register contents.
struct THistoryLimits {
    size_t steps = 500;
    size_t bytes = 4u << 20;
};

// The history of what the user's actions did to the device, for undo and
// redo. While a step is open the history is the register table's recorder:
// for each register the step writes it keeps the bytes from before the step
// (when first stored or written) and the bytes last written. Closing the step
// keeps the registers whose bytes differ; a step that changed nothing is
// dropped.
//
// Undo writes back, through the table's normal write path, each changed
// register as it was before the step, in reverse order; redo writes the
// step's bytes again in order. When the step had a mute bracket or changes
// more than one processing register, the undo or redo runs inside one, and
// the table's 0x0F then ends as the device held it before (undo) or after
// (redo) the step. Undo and redo are not steps themselves: they move in the
// history, and whatever the action running them writes is not recorded.
//
// A mark (RESET, REINIT, a new adapter) keeps every entry, but undo and redo
// do not cross it: the device was reset or may be another one, so bytes from
// before it no longer say what writing them back would restore. The entries
// before the newest mark stay listed for reading.
//
// Memory is bounded: at most `Limits::steps` entries and `Limits::bytes`
// bytes of register contents; the oldest entries go first.
class TChangeHistory : private IRegisterRecorder {
public:
    using Limits = THistoryLimits;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // The value of a register as words, for step names ("-2.00 dB"); empty
    // when the register has no such words.
    using ValueText = std::function<std::string(int subAddress, std::span<const uint8_t> bytes)>;

    // How long after one step a step of the same control still joins it.
    static constexpr std::chrono::milliseconds MergeWindow{1500};

    explicit TChangeHistory(TConfigDataUnit& table, Limits limits = {});
    ~TChangeHistory() override;
    TChangeHistory(const TChangeHistory&) = delete;
    TChangeHistory& operator=(const TChangeHistory&) = delete;

    // --- recording ---
    // Opens a step named `name`; `mergeKey` identifies the control (null: never merged).
    void BeginStep(const std::string& name, const void* mergeKey = nullptr);
    // Closes the open step and keeps it when it changed a register.
    void EndStep();
    bool StepOpen() const { return open_; }
    // RESET, REINIT or a new adapter: what the open step has done so far and
    // does from here on is not recorded (the device is read back), and undo
    // stops at this mark from now on.
    void Mark(const std::string& what);

    // --- moving ---
    struct Outcome {
        int moved = 0;       // steps undone or redone
        bool failed = false; // a transfer failed; the step it stopped in says so
    };
    bool CanUndo() const;
    bool CanRedo() const;
    Outcome Undo() { return MoveTo(position_ - (CanUndo() ? 1 : 0)); }
    Outcome Redo() { return MoveTo(position_ + (CanRedo() ? 1 : 0)); }
    // Undoes or redoes until `position` entries are done; stops at a failed
    // transfer and does not cross a mark.
    Outcome MoveTo(size_t position);

    // --- reading ---
    const std::deque<THistoryEntry>& Entries() const { return entries_; }
    // How many entries are done: Entries()[0, Position()) are done, the rest undone.
    size_t Position() const { return position_; }
    // The first entry undo and redo may reach: the one after the newest mark.
    size_t Barrier() const { return barrier_; }
    // The name a person reads: the step's name with the value it changed
    // ("DAP 1 volume -2.00 → -5.25 dB") or the number of registers
    // ("Load board.cfg: 165 registers").
    std::string DisplayName(const THistoryEntry& entry) const;
    // Bytes of register contents the history holds.
    size_t Bytes() const { return bytes_; }

    void SetValueText(ValueText text) { valueText_ = std::move(text); }
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    // Called after every change of the entries or the position.
    void SetOnChange(std::function<void()> changed) { changed_ = std::move(changed); }

    // Registers whose change sounds: everything from the bank switch on.
    static bool IsProcessingRegister(int subAddress) { return subAddress >= 0x40; }

private:
    // IRegisterRecorder
    void Storing(int subAddress, std::span<const uint8_t> current) override;
    void Written(int subAddress, std::span<const uint8_t> bytes) override;
    void Refused(int subAddress) override;
    void Bracketed() override;
    void Name(const std::string& name) override;

    struct Pending {
        int subAddress = 0;
        std::vector<uint8_t> before;
        std::vector<uint8_t> after;
        bool written = false;
        uint64_t firstWrite = 0;
    };
    Pending& PendingFor(int subAddress, std::span<const uint8_t> current);
    void ClearPending();
    // Joins the closed step into the last one when it is the same control's.
    bool MergeIntoLast(THistoryEntry& step);
    void Append(THistoryEntry entry);
    void Trim();
    static size_t SizeOf(const THistoryEntry& entry);
    // Writes one step's before (undo) or after (redo) bytes; false when a transfer failed.
    bool Apply(THistoryEntry& step, bool undo);
    void Changed();

    TConfigDataUnit& table_;
    Limits limits_;
    std::deque<THistoryEntry> entries_;
    size_t position_ = 0;
    size_t barrier_ = 0;
    size_t bytes_ = 0;

    bool open_ = false;
    // The open step records nothing more (a mark, an undo or a redo ran in it).
    bool ignoreOpen_ = false;
    std::string openName_;
    // The code that ran the step gave it a name of its own.
    bool openNamed_ = false;
    const void* openKey_ = nullptr;
    bool openBracket_ = false;
    bool openRefused_ = false;
    uint64_t writeCount_ = 0;
    std::vector<Pending> pending_;
    std::array<int16_t, 256> pendingOf_{};

    ValueText valueText_;
    Clock clock_;
    std::function<void()> changed_;
};
