/*
 * Records, step by step, the register bytes that actions change in a TConfigDataUnit table, so the
 * changes can be undone and redone on the device. BeginStep makes this object the table's
 * recorder. The table then reports each register through Storing, Written and Refused, and EndStep
 * turns those reports into one history entry, merged with the last entry or appended after it.
 * Mark adds a barrier that undo never crosses. MoveTo replays entries through Apply, which writes
 * each entry's before or after bytes back to the table. Trim keeps the history inside the step and
 * byte limits.
 */
#include "ChangeHistory.h"

#include "Configdataunit.h"
#include "MuteBracket.h"

#include <algorithm>
#include <optional>

TChangeHistory::TChangeHistory(TConfigDataUnit& table, Limits limits)
    : table_(table), limits_(limits), clock_([] { return std::chrono::steady_clock::now(); }) {
    // Every sub-address starts with no pending record; PendingFor treats a negative index as "none
    // yet".
    pendingOf_.fill(-1);
}

TChangeHistory::~TChangeHistory() {
    // Detaches only while it is still the recorder, so a recorder set later by someone else stays
    // in place.
    if (table_.Recorder() == this)
        table_.SetRecorder(nullptr);
}

// --- recording ---

void TChangeHistory::BeginStep(const std::string& name, const void* mergeKey) {
    // A BeginStep inside an open step is ignored, so nested actions fold into the outer step and
    // keep its name and merge key.
    if (open_)
        return;
    open_ = true;
    ignoreOpen_ = false;
    openName_ = name;
    openNamed_ = false;
    openKey_ = mergeKey;
    openBracket_ = false;
    openRefused_ = false;
    ClearPending();
    table_.SetRecorder(this);
}

void TChangeHistory::EndStep() {
    if (!open_)
        return;
    open_ = false;
    if (table_.Recorder() == this)
        table_.SetRecorder(nullptr);
    // Set by Mark or MoveTo: the writes of this step are dropped and no entry is made.
    if (ignoreOpen_) {
        ignoreOpen_ = false;
        ClearPending();
        return;
    }
    std::vector<const Pending*> written;
    // A register that was only announced, or was written back to the bytes it started with, leaves
    // no change in the entry.
    for (const Pending& p : pending_)
        if (p.written && p.before != p.after)
            written.push_back(&p);
    // Ordered by first write, so a redo repeats the writes in the order the device first got them;
    // Apply runs them in reverse for undo.
    std::sort(written.begin(), written.end(),
              [](const Pending* a, const Pending* b) { return a->firstWrite < b->firstWrite; });
    THistoryEntry step;
    step.name = openName_.empty() ? "Change" : openName_;
    step.bracket = openBracket_;
    // A step renamed through Name never merges, because it takes no merge key.
    step.mergeKey = openNamed_ ? nullptr : openKey_;
    step.time = clock_();
    if (openRefused_)
        step.problem = "A transfer failed: the device may not hold all of this step.";
    for (const Pending* p : written) {
        std::string name = table_.GetName(p->subAddress);
        // The map writes "!r_soft_mute"; lists show "r_soft_mute".
        if (!name.empty() && name.front() == '!')
            name.erase(0, 1);
        step.changes.push_back({p->subAddress, std::move(name), p->before, p->after});
    }
    ClearPending();
    // A step that changed nothing makes no entry and does not call the changed callback.
    if (step.changes.empty())
        return;
    if (!MergeIntoLast(step))
        Append(std::move(step));
    Changed();
}

void TChangeHistory::Mark(const std::string& what) {
    if (open_) {
        ignoreOpen_ = true;
        if (table_.Recorder() == this)
            table_.SetRecorder(nullptr);
    }
    // Undone entries become stranded and then sit below the new barrier. For example, with 5
    // entries at position 3, entries 3 and 4 are stranded, the mark goes in at 5, and position and
    // barrier both become 6.
    for (size_t i = position_; i < entries_.size(); ++i)
        entries_[i].stranded = true;
    THistoryEntry mark;
    mark.kind = THistoryEntry::Kind::Mark;
    mark.name = what;
    mark.time = clock_();
    entries_.push_back(std::move(mark));
    position_ = barrier_ = entries_.size();
    Trim();
    Changed();
}

TChangeHistory::Pending& TChangeHistory::PendingFor(int subAddress, std::span<const uint8_t> current) {
    // Callers keep subAddress within 0..0xFF, so the index is always inside the 256-slot array.
    int16_t& index = pendingOf_[static_cast<size_t>(subAddress)];
    if (index < 0) {
        index = static_cast<int16_t>(pending_.size());
        Pending& p = pending_.emplace_back();
        p.subAddress = subAddress;
        // The before bytes come from the first report only; later reports in the same step keep
        // them.
        p.before.assign(current.begin(), current.end());
    }
    return pending_[static_cast<size_t>(index)];
}

void TChangeHistory::ClearPending() {
    for (const Pending& p : pending_)
        pendingOf_[static_cast<size_t>(p.subAddress)] = -1;
    pending_.clear();
}

void TChangeHistory::Storing(int subAddress, std::span<const uint8_t> current) {
    if (subAddress >= 0 && subAddress <= 0xFF)
        PendingFor(subAddress, current);
}

void TChangeHistory::Written(int subAddress, std::span<const uint8_t> bytes) {
    if (subAddress < 0 || subAddress > 0xFF)
        return;
    // With no earlier Storing, before is set to the written bytes, so the change counts only if a
    // later write alters it.
    Pending& p = PendingFor(subAddress, bytes);
    p.after.assign(bytes.begin(), bytes.end());
    if (!p.written)
        p.firstWrite = ++writeCount_;
    p.written = true;
}

void TChangeHistory::Refused(int) {
    openRefused_ = true;
}

void TChangeHistory::Bracketed() {
    openBracket_ = true;
}

void TChangeHistory::Name(const std::string& name) {
    if (!open_ || ignoreOpen_ || openNamed_)
        return;
    openName_ = name;
    openNamed_ = true;
}

// --- keeping entries ---

bool TChangeHistory::MergeIntoLast(THistoryEntry& step) {
    // A step merges only if it has a key and no problem, nothing is waiting to be redone, and the
    // last entry lies above the barrier.
    if (!step.mergeKey || !step.problem.empty() || position_ != entries_.size() || position_ <= barrier_)
        return false;
    THistoryEntry& last = entries_[position_ - 1];
    if (last.kind != THistoryEntry::Kind::Step || last.mergeKey != step.mergeKey || !last.problem.empty() ||
        last.bracket != step.bracket || step.time - last.time > MergeWindow)
        return false;
    auto find = [&last](int subAddress) {
        return std::find_if(last.changes.begin(), last.changes.end(),
                            [subAddress](const TRegisterChange& c) { return c.subAddress == subAddress; });
    };
    // Every register of the new step must already appear in the last entry; any new register makes
    // a separate entry.
    for (const TRegisterChange& change : step.changes)
        if (find(change.subAddress) == last.changes.end())
            return false;
    bytes_ -= SizeOf(last);
    for (const TRegisterChange& change : step.changes)
        find(change.subAddress)->after = change.after;
    last.time = step.time;
    // A register moved back to its start drops out. For example, a gain going from -2 to -3 and
    // back to -2 within the window leaves no change.
    std::erase_if(last.changes, [](const TRegisterChange& c) { return c.before == c.after; });
    if (last.changes.empty()) {
        // Moved back to where it started: nothing left to undo.
        entries_.pop_back();
        --position_;
    } else {
        bytes_ += SizeOf(last);
    }
    return true;
}

void TChangeHistory::Append(THistoryEntry entry) {
    // A new step ends what could be redone.
    while (entries_.size() > position_) {
        bytes_ -= SizeOf(entries_.back());
        entries_.pop_back();
    }
    bytes_ += SizeOf(entry);
    entries_.push_back(std::move(entry));
    position_ = entries_.size();
    Trim();
}

void TChangeHistory::Trim() {
    // Entries from the barrier on are all done here (a new step has just cut
    // the undone ones), so dropping the oldest never skips one to redo.
    while (entries_.size() > 1 && (entries_.size() > limits_.steps || bytes_ > limits_.bytes)) {
        bytes_ -= SizeOf(entries_.front());
        entries_.pop_front();
        position_ = position_ > 0 ? position_ - 1 : 0;
        barrier_ = barrier_ > 0 ? barrier_ - 1 : 0;
    }
}

size_t TChangeHistory::SizeOf(const THistoryEntry& entry) {
    // Counts only string and byte lengths, not container overhead.
    size_t size = entry.name.size() + entry.problem.size();
    for (const TRegisterChange& c : entry.changes)
        size += c.before.size() + c.after.size() + c.name.size();
    return size;
}

// --- moving ---

bool TChangeHistory::CanUndo() const {
    return position_ > barrier_;
}

bool TChangeHistory::CanRedo() const {
    return position_ < entries_.size();
}

TChangeHistory::Outcome TChangeHistory::MoveTo(size_t position) {
    Outcome outcome;
    // Undo and redo move in the history; the action running them is not a step.
    if (open_)
        ignoreOpen_ = true;
    if (table_.Recorder() == this)
        table_.SetRecorder(nullptr);
    // A target below the barrier or past the end is pulled back to the nearest bound.
    position = std::clamp(position, barrier_, entries_.size());
    if (position == position_)
        return outcome;
    // Moving stops at the first entry that fails; position_ stays after the last entry that was
    // applied in full.
    while (position_ > position && !outcome.failed) {
        if (Apply(entries_[position_ - 1], true)) {
            --position_;
            ++outcome.moved;
        } else {
            outcome.failed = true;
        }
    }
    while (position_ < position && !outcome.failed) {
        if (Apply(entries_[position_], false)) {
            ++position_;
            ++outcome.moved;
        } else {
            outcome.failed = true;
        }
    }
    Changed();
    return outcome;
}

bool TChangeHistory::Apply(THistoryEntry& step, bool undo) {
    const auto processing =
        std::count_if(step.changes.begin(), step.changes.end(),
                      [](const TRegisterChange& c) { return IsProcessingRegister(c.subAddress); });
    std::optional<TMuteBracket> mute;
    // The mute bracket opens for a bracketed step, or when the step writes more than one
    // processing register.
    if (step.bracket || processing > 1)
        mute.emplace(table_);
    const size_t count = step.changes.size();
    size_t done = 0;
    // If the table already reports a failed transfer, nothing is written and the entry records 0
    // of count.
    bool ok = table_.TransferOk();
    for (size_t k = 0; ok && k < count; ++k) {
        // Undo writes the changes in reverse order so that each register ends at its earliest
        // before bytes.
        const TRegisterChange& change = step.changes[undo ? count - 1 - k : k];
        table_.SetData(change.subAddress, undo ? change.before : change.after);
        table_.WriteRegister(change.subAddress);
        ok = table_.TransferOk();
        if (ok)
            ++done;
    }
    // Closing the bracket sends the 0x0F the table now holds: the step's own
    // before or after bytes, or, when the step left 0x0F alone, the one the
    // device held around it.
    mute.reset();
    ok = ok && table_.TransferOk();
    if (!ok)
        step.problem = std::string(undo ? "Undo" : "Redo") + " stopped: " + std::to_string(done) + " of " +
                       std::to_string(count) + " registers written; the device may hold part of this step.";
    else if (step.problem.find(" stopped: ") != std::string::npos)
        step.problem.clear(); // a stopped undo or redo has now been done whole
    return ok;
}

void TChangeHistory::Changed() {
    if (changed_)
        changed_();
}

// --- reading ---

std::string TChangeHistory::DisplayName(const THistoryEntry& entry) const {
    if (entry.kind == THistoryEntry::Kind::Mark)
        return entry.name;
    // An entry with several changes is shown by its name and register count, for example "Change:
    // 3 registers".
    if (entry.changes.size() > 1)
        return entry.name + ": " + std::to_string(entry.changes.size()) + " registers";
    if (entry.changes.size() == 1 && valueText_) {
        const TRegisterChange& c = entry.changes.front();
        std::string before = valueText_(c.subAddress, c.before);
        const std::string after = valueText_(c.subAddress, c.after);
        if (!before.empty() && !after.empty()) {
            // "-2.00 dB → -5.25 dB" reads as "-2.00 → -5.25 dB".
            const size_t unit = after.rfind(' ');
            // With "-2.00 dB" and "-5.25 dB", unit is 5 and the suffix " dB" is 3 long. before
            // ends with it and is longer than 3, so it is cut to "-2.00".
            if (unit != std::string::npos && before.size() > after.size() - unit &&
                before.compare(before.size() - (after.size() - unit), std::string::npos, after, unit) == 0)
                before.erase(before.size() - (after.size() - unit));
            return entry.name + " " + before + " \u2192 " + after;
        }
    }
    return entry.name;
}
