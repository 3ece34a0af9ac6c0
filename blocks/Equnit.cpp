/*
 * Maps each DAP channel and biquad to its register and turns stored register bytes into
 * coefficients, using pass-through for registers the table lacks. It moves biquads between
 * byte-edit texts and the register table, where each register is stored and then written. It also
 * names delivered EQ curves from a file path, and loads EQ files at a per-channel record base.
 */
#include "Equnit.h"

#include "Conversions.h"

#include <algorithm>

namespace {

// Register of each channel's BQ1. Ch2 starts right after Ch1's seven (0x51 + 7 = 0x58), while Ch3
// and Ch4 start at 0x7B and 0x82.
constexpr int FirstBiquad[TEQ::ChannelCount] = {0x51, 0x58, 0x7B, 0x82};

struct EqCurve {
    const char* name;
    std::array<const char*, 5> files;
};

// Searched in this order; the first curve with a hit names the file.
const EqCurve Curves[] = {
    {"Country",
     {"COUNTRY32.EQ46XX", "COUNTRY44.EQ46XX", "COUNTRY48.EQ46XX", "COUNTRY96.EQ46XX", "COUNTRY192.EQ46XX"}},
    {"H Rock",
     {"HEAVYROCK32.EQ46XX", "HEAVYROCK44.EQ46XX", "HEAVYROCK48.EQ46XX", "HEAVYROCK96.EQ46XX",
      "HEAVYROCK192.EQ46XX"}},
    {"Jazz", {"JAZZ32.EQ46XX", "JAZZ44.EQ46XX", "JAZZ48.EQ46XX", "JAZZ96.EQ46XX", "JAZZ192.EQ46XX"}},
    {"L Rock",
     {"LITEROCK32.EQ46XX", "LITEROCK44.EQ46XX", "LITEROCK48.EQ46XX", "LITEROCK96.EQ46XX",
      "LITEROCK192.EQ46XX"}},
    {"Rap", {"RAP32.EQ46XX", "RAP44.EQ46XX", "RAP48.EQ46XX", "RAP96.EQ46XX", "RAP192.EQ46XX"}},
};

} // namespace

std::vector<BiquadCoefficients> TEQ::StoredChannel(const TConfigDataUnit& table, int channel) {
    return StoredBiquads(table, BiquadSubAddress(channel, 0));
}

std::vector<BiquadCoefficients> TEQ::StoredBiquads(const TConfigDataUnit& table, int firstSubAddress) {
    std::vector<BiquadCoefficients> biquads;
    for (int i = 0; i < BiquadCount; ++i) {
        const std::vector<uint8_t> data = table.GetData(firstSubAddress + i);
        BiquadWords bytes = AllPassBytes();
        // A register whose data is not exactly 20 bytes stays pass-through.
        if (data.size() == bytes.size())
            std::copy(data.begin(), data.end(), bytes.begin());
        // The :: prefix calls the free function, not TEQ's member of the same name.
        biquads.push_back(::StoredCoefficients(bytes));
    }
    return biquads;
}

int TEQ::BiquadSubAddress(int channel, int biquad) {
    // Examples: (2, 3) gives 0x7B + 3 = 0x7E; (5, 9) falls back to 0x51.
    const int row = channel >= 1 && channel <= 3 ? channel : 0;
    const int column = biquad >= 0 && biquad < BiquadCount ? biquad : 0;
    return FirstBiquad[row] + column;
}

// Each base plus 0x51 gives that channel's first register: 7 + 0x51 = 0x58, 42 + 0x51 = 0x7B, 49 +
// 0x51 = 0x82.
int TEQ::ChannelBase(int channelNumber) {
    switch (channelNumber) {
    case 2:
        return 7;
    case 3:
        return 42;
    case 4:
        return 49;
    default:
        return 0;
    }
}

std::string TEQ::EqName(const std::string& path) {
    // This is a substring match in table order, e.g. any path containing "JAZZ48.EQ46XX" gives
    // "Jazz".
    for (const EqCurve& curve : Curves)
        for (const char* file : curve.files)
            if (path.find(file) != std::string::npos)
                return curve.name;
    return "N/A";
}

void TEQ::ShowBiquad(int subAddress, BiquadFields& fields) const {
    const std::vector<uint8_t> bytes = table_.GetData(subAddress);
    // A register with fewer bytes than fields fills only its first bytes.
    const size_t count = std::min(bytes.size(), fields.size());
    for (size_t i = 0; i < count; ++i)
        fields[i] = ByteEditText(bytes[i]);
}

void TEQ::ApplyBiquad(int subAddress, const BiquadFields& fields) {
    std::array<uint8_t, BiquadBytes> bytes{};
    for (size_t i = 0; i < fields.size(); ++i)
        bytes[i] = ByteEditValue(fields[i]);
    // The table is updated before the register write is sent.
    table_.SetData(subAddress, bytes);
    table_.WriteRegister(subAddress);
}

TEQ::BiquadFields TEQ::AllPassFields() {
    BiquadFields fields;
    fields.fill("00");
    // Byte 1 holds bits 23:16 of b0, so b0 = 0x00800000 = 2^23, which is 1.0 in 5.23.
    fields[1] = "80";
    return fields;
}

std::span<const std::string, 4> TEQ::Row(const BiquadFields& fields, int row) {
    // The row is clamped to 0..4; row 3 (a1), for example, is fields 12..15.
    return std::span<const std::string, 4>(fields.data() + 4 * std::clamp(row, 0, CoefficientCount - 1), 4);
}

BiquadCoefficients TEQ::StoredCoefficients(int subAddress) const {
    BiquadFields fields;
    // The fields are cleared first, so any byte the register lacks reads as zero.
    fields.fill("00");
    ShowBiquad(subAddress, fields);
    double value[CoefficientCount];
    for (int row = 0; row < CoefficientCount; ++row) {
        std::string text;
        ByteEditsToText4(Row(fields, row), text);
        value[row] = ParseDecimal(text);
    }
    return {value[0], value[1], value[2], value[3], value[4]};
}

TEQ::LoadResult TEQ::LoadEqFile(const std::string& shownPath, const std::string& fileToOpen,
                                int channelNumber) {
    LoadResult result;
    result.eqName = EqName(shownPath);
    result.report = table_.LoadKeyedFile(fileToOpen, ChannelBase(channelNumber));
    return result;
}
