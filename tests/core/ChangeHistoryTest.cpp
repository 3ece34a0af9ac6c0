// The change history against the simulated device: what a step records, and
// the exact bytes undo and redo put on the bus, with the mute bracket where
// a step needs one.

#include "ChangeHistory.h"
#include "CoreTestSupport.h"
#include "MuteBracket.h"

#include <chrono>

namespace {

using coretest::Bytes;
using coretest::DeviceRig;
using coretest::TempDir;
using coretest::Transfer;
using coretest::WriteOf;

// Register map the rig is built from: 0x0E and 0x0F are one byte each, 0x5A and 0x5B two bytes,
// 0xD1 four. The name after "!" is what a recorded change reports, as in "r_ch1_vol" for 0xD1
// below. 0x0F is the register the mute bracket drives: 0xFF while bracketed, then back to what it
// held before.
constexpr const char* Map = "#14 0x0e 1 !r_serial_format\n"
                            "#15 0x0f 1 !r_soft_mute\n"
                            "#90 0x5a 2 !r_biquad_a\n"
                            "#91 0x5b 2 !r_biquad_b\n"
                            "#209 0xd1 4 !r_ch1_vol\n";

// A table and device holding known bytes, and a history on the table whose
// clock the test moves.
struct HistoryRig {
    // The Start bytes are stored and sent before any step is open, so the history records none of
    // them. Their traffic is then taken away, so each test sees only the bus traffic it causes
    // itself.
    HistoryRig() : history(rig.table) {
        for (const auto& [sub, bytes] : Start) {
            rig.table.SetData(sub, bytes);
            rig.table.WriteRegister(sub);
        }
        rig.TakeTransfers();
        // The history reads time through this lambda, so a test moves the clock by adding to
        // `now`, which starts at the steady_clock epoch.
        history.SetClock([this] { return now; });
    }
    // One action: what `body` stores and sends, under the control `key`.
    template <class Body> void Step(const std::string& name, Body body, const void* key = nullptr) {
        // BeginStep and EndStep must pair; everything `body` sends in between becomes at most one
        // entry. With the same `key` within the merge window it may join the previous entry
        // instead.
        history.BeginStep(name, key);
        body();
        history.EndStep();
    }
    // Storing alone records nothing (see "stored, not sent" below); the WriteRegister call puts
    // the bytes on the bus, and that is what a step picks up.
    void Write(int sub, Bytes bytes) {
        rig.table.SetData(sub, bytes);
        rig.table.WriteRegister(sub);
    }

    // 0x0F starts at 0x04 rather than 0xFF, so a bracket's closing write of 0x04 can be told apart
    // from its opening mute.
    static inline const std::vector<std::pair<int, Bytes>> Start = {
        {0x0E, {0x05}}, {0x0F, {0x04}}, {0x5A, {1, 2}}, {0x5B, {3, 4}}, {0xD1, {0, 0, 0, 0x48}}};
    DeviceRig rig{Map};
    TChangeHistory history;
    std::chrono::steady_clock::time_point now{};
};

// One parameterised case: a step body plus the exact transfers expected when that single step is
// undone and then redone.
struct MoveCase {
    const char* label;
    std::function<void(HistoryRig&)> step; // run as one step
    std::vector<Transfer> undo;            // the bus during undo
    std::vector<Transfer> redo;            // the bus during redo
};

// Undo writes a step's registers in reverse and redo in forward order. In the third case 0x0E
// appears once, at the place of its first write, so undo gives 0xD1 then 0x0E and redo gives 0x0E
// (its last value, 0x07) then 0xD1.
const MoveCase MoveCases[] = {
    {"one register: written back alone, no bracket",
     [](HistoryRig& r) {
         r.Write(0xD1, {0, 0, 0, 0x50});
     },
     {WriteOf(0xD1, {0, 0, 0, 0x48})},
     {WriteOf(0xD1, {0, 0, 0, 0x50})}},
    {"two processing registers: bracketed, reverse order on undo",
     [](HistoryRig& r) {
         r.Write(0x5A, {9, 9});
         r.Write(0x5B, {8, 8});
     },
     {WriteOf(0x0F, {0xFF}), WriteOf(0x5B, {3, 4}), WriteOf(0x5A, {1, 2}), WriteOf(0x0F, {0x04})},
     {WriteOf(0x0F, {0xFF}), WriteOf(0x5A, {9, 9}), WriteOf(0x5B, {8, 8}), WriteOf(0x0F, {0x04})}},
    {"a register written twice: its bytes from before the step and its last ones, in the order first written",
     [](HistoryRig& r) {
         r.Write(0x0E, {0x06});
         r.Write(0xD1, {0, 0, 0, 0x60});
         r.Write(0x0E, {0x07});
     },
     {WriteOf(0xD1, {0, 0, 0, 0x48}), WriteOf(0x0E, {0x05})},
     {WriteOf(0x0E, {0x07}), WriteOf(0xD1, {0, 0, 0, 0x60})}},
    {"a bracketed step that sets its own mutes: undo ends with the mutes from before",
     [](HistoryRig& r) {
         // The step's own write of 0x00 to 0x0F is not replayed on its own. Undo opens with 0xFF
         // and closes with 0x0F's value from before the step (0x04), while redo closes with the
         // step's value (0x00).
         TMuteBracket bracket(r.rig.table);
         r.Write(0x0F, {0x00});
         r.Write(0x5A, {7, 7});
     },
     {WriteOf(0x0F, {0xFF}), WriteOf(0x5A, {1, 2}), WriteOf(0x0F, {0x04})},
     {WriteOf(0x0F, {0xFF}), WriteOf(0x5A, {7, 7}), WriteOf(0x0F, {0x00})}},
    {"a bracketed step of one register keeps its bracket",
     [](HistoryRig& r) {
         // Unlike the first case, one register still gets the 0xFF/0x04 bracket, because the step
         // itself was recorded under a TMuteBracket.
         TMuteBracket bracket(r.rig.table);
         r.Write(0x5B, {5, 5});
     },
     {WriteOf(0x0F, {0xFF}), WriteOf(0x5B, {3, 4}), WriteOf(0x0F, {0x04})},
     {WriteOf(0x0F, {0xFF}), WriteOf(0x5B, {5, 5}), WriteOf(0x0F, {0x04})}},
};

class Move : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Move, UndoWritesTheBytesFromBeforeAndRedoTheStepsOwn) {
    const MoveCase& c = GetParam();
    HistoryRig r;
    // Runs the case body as one step with no control key, so no merging can happen.
    r.Step("step", [&] { c.step(r); });
    ASSERT_EQ(r.history.Entries().size(), 1u);
    // Drops the step's own traffic so only undo traffic is compared next.
    r.rig.TakeTransfers();

    // `moved` counts the entries passed over, here the single one.
    EXPECT_EQ(r.history.Undo().moved, 1);
    EXPECT_EQ(r.rig.TakeTransfers(), c.undo);
    // After undo every Start register must hold its Start bytes again, in the table as well as on
    // the bus.
    for (const auto& [sub, bytes] : HistoryRig::Start)
        EXPECT_EQ(r.rig.table.GetData(sub), bytes) << std::hex << sub;
    EXPECT_FALSE(r.history.CanUndo());

    EXPECT_EQ(r.history.Redo().moved, 1);
    EXPECT_EQ(r.rig.TakeTransfers(), c.redo);
    EXPECT_FALSE(r.history.CanRedo());
    EXPECT_EQ(r.history.Entries().size(), 1u) << "undo and redo are no steps";
}

// Parameter names are built from the index because the labels contain spaces, which gtest does not
// allow in test names.
INSTANTIATE_TEST_SUITE_P(Cases, Move, ::testing::ValuesIn(MoveCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ChangeHistory, RecordsOnlyWhatChangedAndWasSent) {
    HistoryRig r;
    // The bytes sent equal the ones already held, so nothing changed and no entry is made.
    r.Step("same bytes", [&] { r.Write(0x5A, {1, 2}); });
    r.Step("stored, not sent", [&] { r.rig.table.SetData(0x5A, Bytes{6, 6}); });
    // Puts 0x5A back to its sent bytes, so the table matches the device again before the next
    // step.
    r.rig.table.SetData(0x5A, Bytes{1, 2});
    // 0x5B ends where it began, so the net change is empty and this step leaves no entry either.
    r.Step("there and back", [&] {
        r.Write(0x5B, {0, 0});
        r.Write(0x5B, {3, 4});
    });
    EXPECT_TRUE(r.history.Entries().empty());

    r.Step("volume", [&] {
        // The first NameChange inside a step replaces the name given to Step; later ones are
        // ignored.
        r.rig.table.NameChange("DAP 1 volume");
        r.rig.table.NameChange("a later name does not replace the first");
        r.Write(0xD1, {0, 0, 0, 0x50});
    });
    ASSERT_EQ(r.history.Entries().size(), 1u);
    const THistoryEntry& step = r.history.Entries()[0];
    EXPECT_EQ(step.name, "DAP 1 volume");
    ASSERT_EQ(step.changes.size(), 1u);
    EXPECT_EQ(step.changes[0].subAddress, 0xD1);
    EXPECT_EQ(step.changes[0].name, "r_ch1_vol");
    EXPECT_EQ(step.changes[0].before, (Bytes{0, 0, 0, 0x48}));
    EXPECT_EQ(step.changes[0].after, (Bytes{0, 0, 0, 0x50}));
    // No bracket: a single register that was not written under a TMuteBracket.
    EXPECT_FALSE(step.bracket);
    // Outside a step nothing is recorded.
    r.Write(0xD1, {0, 0, 0, 0x51});
    EXPECT_EQ(r.history.Entries().size(), 1u);
}

TEST(ChangeHistory, NamesSayTheValueOrTheNumberOfRegisters) {
    HistoryRig r;
    // Only 0xD1 gets a value text, 18 - bytes[3] / 4 dB: 0x48 is 72, 72 / 4 = 18, giving 0 dB;
    // 0x50 is 80, 80 / 4 = 20, giving -2 dB. Every other register gets an empty string, so its
    // entry shows the bare name.
    r.history.SetValueText([](int sub, std::span<const uint8_t> bytes) {
        return sub == 0xD1 ? std::to_string(18 - bytes[3] / 4) + " dB" : std::string();
    });
    r.Step("DAP 1 volume", [&] { r.Write(0xD1, {0, 0, 0, 0x50}); });
    r.Step("EQ Ch1 BQ1 APPLY", [&] { r.Write(0x5A, {5, 5}); });
    r.Step("Load board.cfg", [&] {
        r.Write(0x5A, {6, 6});
        r.Write(0x5B, {6, 6});
        r.Write(0x0E, {6});
    });
    const auto& entries = r.history.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(r.history.DisplayName(entries[0]), "DAP 1 volume 0 \u2192 -2 dB");
    EXPECT_EQ(r.history.DisplayName(entries[1]), "EQ Ch1 BQ1 APPLY");
    // With more than one register changed, the name gets the register count instead of a value.
    EXPECT_EQ(r.history.DisplayName(entries[2]), "Load board.cfg: 3 registers");
}

TEST(ChangeHistory, AControlMovedInQuickSuccessionIsOneStep) {
    HistoryRig r;
    int bar = 0, other = 0;
    r.Step(
        "bar",
        [&] {
            r.Write(0xD1, {0, 0, 0, 0x49});
        },
        &bar);
    // Same key, 300 ms later: this step merges into the first. It keeps the first "before" (0x48)
    // and takes the newest "after" (0x4A).
    r.now += std::chrono::milliseconds(300);
    r.Step(
        "bar",
        [&] {
            r.Write(0xD1, {0, 0, 0, 0x4A});
        },
        &bar);
    ASSERT_EQ(r.history.Entries().size(), 1u);
    EXPECT_EQ(r.history.Entries()[0].changes[0].before, (Bytes{0, 0, 0, 0x48}));
    EXPECT_EQ(r.history.Entries()[0].changes[0].after, (Bytes{0, 0, 0, 0x4A}));

    // Just past MergeWindow, so the next "bar" step becomes a new entry.
    r.now += TChangeHistory::MergeWindow + std::chrono::milliseconds(1);
    r.Step(
        "bar",
        [&] {
            r.Write(0xD1, {0, 0, 0, 0x4B});
        },
        &bar);
    // A different key starts its own entry even though it writes the same register.
    r.Step(
        "other",
        [&] {
            r.Write(0xD1, {0, 0, 0, 0x4C});
        },
        &other);
    // Same key and inside the window, but another register, so no merge. The entries are now:
    // merged bar, bar 0x4B, other, and this one.
    r.Step(
        "bar",
        [&] {
            r.Write(0x5A, {1, 1});
        },
        &bar); // another register
    EXPECT_EQ(r.history.Entries().size(), 4u);

    // Dragged back to where the step started: nothing left of it.
    r.Step(
        "bar",
        [&] {
            r.Write(0x5A, {1, 2});
        },
        &bar);
    EXPECT_EQ(r.history.Entries().size(), 3u);
    EXPECT_EQ(r.history.Position(), 3u);
}

TEST(ChangeHistory, ANewStepEndsWhatCouldBeRedone) {
    HistoryRig r;
    r.Step("a", [&] { r.Write(0x5A, {5, 5}); });
    r.Step("b", [&] { r.Write(0x5B, {6, 6}); });
    r.history.Undo();
    // Entry "b" is undone and can be redone until a new step is made.
    ASSERT_TRUE(r.history.CanRedo());
    // Recording "c" discards "b", so "c" takes index 1.
    r.Step("c", [&] { r.Write(0x0E, {9}); });
    ASSERT_EQ(r.history.Entries().size(), 2u);
    EXPECT_EQ(r.history.Entries()[1].name, "c");
    EXPECT_FALSE(r.history.CanRedo());
    r.rig.TakeTransfers();
    // Moving to 0 undoes "c" and then "a". "b" was already undone, so 0x5B is not written.
    EXPECT_EQ(r.history.MoveTo(0).moved, 2);
    EXPECT_EQ(r.rig.TakeTransfers(), (std::vector<Transfer>{WriteOf(0x0E, {0x05}), WriteOf(0x5A, {1, 2})}));
}

// The Undo and the write after it happen inside an open step, yet neither becomes an entry. The
// history keeps only "a", now undone, at position 0.
TEST(ChangeHistory, UndoInsideAnActionIsNoStepOfThatAction) {
    HistoryRig r;
    r.Step("a", [&] { r.Write(0x5A, {5, 5}); });
    r.Step("undo", [&] {
        r.history.Undo();
        // A refresh's write-back after the undo.
        r.Write(0x0E, {0x09});
    });
    EXPECT_EQ(r.history.Entries().size(), 1u);
    EXPECT_EQ(r.history.Position(), 0u);
}

TEST(ChangeHistory, AFailedTransferStopsTheUndoAndTheStepSaysSo) {
    HistoryRig r;
    r.Step("three", [&] {
        r.Write(0x0E, {0x01});
        r.Write(0x5A, {5, 5});
        r.Write(0xD1, {0, 0, 0, 0x50});
    });
    r.rig.TakeTransfers();
    // 0x5A is refused from here on, so undo stops at it.
    r.rig.sim->NackSubAddress(0x5A);
    // The step changed three registers, and undo sends them in reverse: 0xD1, then 0x5A (refused),
    // so 0x0E and the closing 0x0F write are never sent.
    const TChangeHistory::Outcome outcome = r.history.Undo();
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.moved, 0);
    // Bracketed (two processing registers); the refused write ends the
    // traffic and the device stays muted.
    EXPECT_EQ(r.rig.TakeTransfers(),
              (std::vector<Transfer>{WriteOf(0x0F, {0xFF}), WriteOf(0xD1, {0, 0, 0, 0x48}),
                                     WriteOf(0x5A, {1, 2})}));
    // The mute stays at 0xFF because the bracket's closing write was never sent.
    EXPECT_EQ(r.rig.table.GetData(0x0F), Bytes{0xFF});
    // Position 1 means the step still counts as done, since it was not fully undone.
    EXPECT_EQ(r.history.Position(), 1u);
    EXPECT_EQ(r.history.Entries()[0].problem,
              "Undo stopped: 1 of 3 registers written; the device may hold part of this step.");
}

TEST(ChangeHistory, AStepWhoseWriteFailedIsKeptAndSaysSo) {
    HistoryRig r;
    // 0x5B is refused before the step, so its write fails while it is recorded.
    r.rig.sim->NackSubAddress(0x5B);
    r.Step("refused", [&] { r.Write(0x5B, {6, 6}); });
    ASSERT_EQ(r.history.Entries().size(), 1u);
    EXPECT_FALSE(r.history.Entries()[0].problem.empty());
}

TEST(ChangeHistory, UndoDoesNotCrossAResetButKeepsTheStepsForReading) {
    HistoryRig r;
    r.Step("a", [&] { r.Write(0x5A, {5, 5}); });
    r.Step("b", [&] { r.Write(0x5B, {6, 6}); });
    // "b" is undone, so it sits past the current position when the Mark is added.
    r.history.Undo();
    r.Step("reset", [&] {
        // Mark adds an entry of kind Mark. The write that follows inside the same step is not
        // recorded.
        r.history.Mark("RESET");
        r.Write(0x0E, {0x00}); // the reset's own traffic is no step
    });
    const auto& entries = r.history.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].kind, THistoryEntry::Kind::Mark);
    // "b", which could have been redone, is flagged stranded. "a", which was done before the mark,
    // is not flagged, yet it still cannot be undone across the mark.
    EXPECT_TRUE(entries[1].stranded);
    EXPECT_FALSE(entries[0].stranded);
    EXPECT_FALSE(r.history.CanUndo());
    EXPECT_FALSE(r.history.CanRedo());
    r.rig.TakeTransfers();
    // Moving before the mark passes no entries and puts nothing on the bus.
    EXPECT_EQ(r.history.MoveTo(0).moved, 0);
    EXPECT_TRUE(r.rig.TakeTransfers().empty());

    // Unlike an ordinary new step after an undo, this keeps the stranded "b": the list grows to
    // four.
    r.Step("c", [&] { r.Write(0x5A, {7, 7}); });
    EXPECT_EQ(entries.size(), 4u);
    r.rig.TakeTransfers();
    EXPECT_EQ(r.history.Undo().moved, 1);
    EXPECT_FALSE(r.history.CanUndo());
    // Undoing "c" restores 0x5A to {5, 5}, the bytes "a" left, and stops there at the mark.
    EXPECT_EQ(r.rig.TakeTransfers(), (std::vector<Transfer>{WriteOf(0x5A, {5, 5})}));
}

TEST(ChangeHistory, MemoryIsBoundedByStepsAndBytes) {
    DeviceRig rig(Map);
    // The options are read here as a step limit of 3 and a byte limit of 1 MiB. This history has
    // no clock set and its steps have no key.
    TChangeHistory history(rig.table, {3, 1u << 20});
    for (uint8_t v = 1; v <= 5; ++v) {
        history.BeginStep("step " + std::to_string(v));
        rig.table.SetData(0x5A, Bytes{v, v});
        rig.table.WriteRegister(0x5A);
        history.EndStep();
    }
    // Five steps with a limit of three: the two oldest are dropped, so "step 3" is first and the
    // position is after all three.
    ASSERT_EQ(history.Entries().size(), 3u);
    EXPECT_EQ(history.Entries().front().name, "step 3");
    EXPECT_EQ(history.Position(), 3u);

    // Same step count, but a 40-byte limit. Each step records four bytes before and four after of
    // 0xD1, so only some of the five fit.
    TChangeHistory small(rig.table, {100, 40});
    for (uint8_t v = 1; v <= 5; ++v) {
        small.BeginStep("s");
        rig.table.SetData(0xD1, Bytes{0, 0, 0, v});
        rig.table.WriteRegister(0xD1);
        small.EndStep();
    }
    EXPECT_LE(small.Bytes(), 40u);
    EXPECT_GE(small.Entries().size(), 1u);
    EXPECT_LT(small.Entries().size(), 5u);
    // What is left can still be undone to its start.
    rig.TakeTransfers();
    const size_t kept = small.Entries().size();
    EXPECT_EQ(small.MoveTo(0).moved, static_cast<int>(kept));
    // Each step raised the last byte of 0xD1 by one, from 1 to 5, so undoing `kept` steps leaves 5
    // - kept; for example, two kept steps leave 3.
    EXPECT_EQ(rig.table.GetData(0xD1), (Bytes{0, 0, 0, static_cast<uint8_t>(5 - kept)}));
}

} // namespace
