// The mute bracket around a configuration-file load: the outputs are quiet
// while the registers change, and the mutes end as the device should hold
// them, not all open.

#include "CoreTestSupport.h"
#include "MuteBracket.h"

#include <optional>

namespace {

using coretest::Bytes;
using coretest::DeviceRig;
using coretest::TempDir;
using coretest::Transfer;
using coretest::WriteOf;

// Each map line gives a register's sub-address and byte count as the expected writes use them:
// 0x0F takes one byte, 0x5A two and 0xD9 four.
constexpr const char* Map = "#15 0x0f 1 !r_soft_mute\n"
                            "#90 0x5a 2 !r_biquad\n"
                            "#217 0xd9 4 !r_master_vol\n";

// One load scenario: the mute byte before, the file, an optional refused register, and the exact
// bus traffic and final mute byte it must produce.
struct BracketCase {
    const char* label;
    uint8_t before;                 // 0x0F in the table and device before the load
    std::string file;               // loaded inside the bracket
    std::optional<uint8_t> nack;    // a register the device refuses
    std::vector<Transfer> writes;   // everything on the bus, in order
    uint8_t tableAfter;             // 0x0F in the table afterwards
};

// In the refused-register row, 0xFF goes out, 0x5A is refused, and nothing more reaches the bus,
// so 0xD9 and the closing mute write are absent. The table then holds 0xFF, the mute the device is
// left with.
const BracketCase Cases[] = {
    {"file without mute record keeps the earlier mutes", 0x04, "X5a 01 02\nXd9 00 00 00 50\n", std::nullopt,
     {WriteOf(0x0F, {0xFF}), WriteOf(0x5A, {1, 2}), WriteOf(0xD9, {0, 0, 0, 0x50}), WriteOf(0x0F, {0x04})},
     0x04},
    {"the file's own mutes are held back and written last", 0x00, "X0f 04\nX5a 01 02\nXd9 00 00 00 50\n",
     std::nullopt,
     {WriteOf(0x0F, {0xFF}), WriteOf(0x5A, {1, 2}), WriteOf(0xD9, {0, 0, 0, 0x50}), WriteOf(0x0F, {0x04})},
     0x04},
    {"a file that unmutes does so only at the end", 0xC3, "X0f 00\nX5a 01 02\n", std::nullopt,
     {WriteOf(0x0F, {0xFF}), WriteOf(0x5A, {1, 2}), WriteOf(0x0F, {0x00})}, 0x00},
    {"a refused register leaves the device muted and the table says so", 0x00, "X0f 00\nX5a 01 02\nXd9 00 00 00 50\n",
     0x5A, {WriteOf(0x0F, {0xFF}), WriteOf(0x5A, {1, 2})}, 0xFF},
    {"a refused mute leaves the device and the table as they were", 0x04, "X5a 01 02\n", 0x0F,
     {WriteOf(0x0F, {0xFF})}, 0x04},
};

class Bracket : public ::testing::TestWithParam<BracketCase> {};

TEST_P(Bracket, MutesMeanwhileAndEndsWithTheMutesThatShouldBe) {
    const BracketCase& c = GetParam();
    DeviceRig rig(Map);
    rig.table.SetData(0x0F, Bytes{c.before});
    TempDir dir;
    const std::string name = dir.File("board.cfg");
    coretest::WriteWholeFile(name, c.file);
    // The refusal is armed before the bracket opens, so even the bracket's first mute write can be
    // the one refused.
    if (c.nack)
        rig.sim->NackSubAddress(*c.nack);
    {
        TMuteBracket bracket(rig.table);
        rig.table.LoadConfigFile(name);
    }
    EXPECT_EQ(rig.TakeTransfers(), c.writes);
    EXPECT_EQ(rig.table.GetData(0x0F), Bytes{c.tableAfter});
}

INSTANTIATE_TEST_SUITE_P(Cases, Bracket, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Only the outer bracket mutes and restores. The inner bracket and its WriteRegister(0x0F) add no
// transfer, so the bus shows 0xFF, then 7 8, then the table's 0x01.
TEST(Bracket, NestedBracketsMuteAndUnmuteOnce) {
    DeviceRig rig(Map);
    rig.table.SetData(0x0F, Bytes{0x01});
    {
        TMuteBracket outer(rig.table);
        {
            TMuteBracket inner(rig.table);
            rig.table.WriteRegister(0x0F);
        }
        rig.table.SetData(0x5A, Bytes{7, 8});
        rig.table.WriteRegister(0x5A);
    }
    EXPECT_EQ(rig.TakeTransfers(), (std::vector<Transfer>{WriteOf(0x0F, {0xFF}), WriteOf(0x5A, {7, 8}),
                                                          WriteOf(0x0F, {0x01})}));
    // Once the outer bracket has closed, a write of 0x0F goes straight to the bus with the table's
    // 0x01, with no 0xFF before it.
    rig.table.WriteRegister(0x0F);
    EXPECT_EQ(rig.TakeTransfers(), (std::vector<Transfer>{WriteOf(0x0F, {0x01})})) << "the hold ended";
}

} // namespace
