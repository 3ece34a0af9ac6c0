/*
 * Converts between the compressors' register bytes and the values the panel shows, keeping the
 * register table as the only store. The mode is read by comparing both control registers against
 * fixed control words, and written by storing and sending both control registers and then each
 * channel register. Energy and attack/decay bytes are only stored, never sent here, and every read
 * is padded to a fixed length. Static helpers turn a time constant into alpha and back, and format
 * numbers with a dot whatever the locale.
 */
#include "Compressionunit.h"

#include "Configdataunit.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

using Word = std::array<uint8_t, 4>;
using Pair = std::array<uint8_t, 8>;

// Control word of each mode, and the two 5.23 words (through, compressed) of
// every channel register: "No DRC" passes the signal straight through.
constexpr std::array<Word, 3> ControlWords = {
    {{0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x15, 0x55}, {0x00, 0x00, 0x2A, 0xAA}}};
// In a 5.23 word 0x00800000 is 1.0: the through pair holds 1.0 in its first word and 0 in its
// second, the compressed pair the other way round.
constexpr Pair ChannelThrough = {0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr Pair ChannelCompressed = {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00};

} // namespace

TCompression::TCompression(TConfigDataUnit& table) : table_(table) {}

std::vector<uint8_t> TCompression::Bytes(int subAddress, size_t count) const {
    std::vector<uint8_t> bytes = table_.GetData(subAddress);
    // A register holding fewer bytes than asked, or none, is padded with zeros, so callers can
    // always read count bytes.
    bytes.resize(count, 0);
    return bytes;
}

int TCompression::GetControlMode() const {
    const std::vector<uint8_t> first = Bytes(Drc1ControlRegister, 4);
    const std::vector<uint8_t> second = Bytes(Drc2ControlRegister, 4);
    // Only the two compressing words are tested; anything else, including registers that disagree
    // with each other, falls through to NoDrc.
    for (int mode : {PreVolume, PostVolume}) {
        const Word& word = ControlWords[static_cast<size_t>(mode)];
        if (std::equal(word.begin(), word.end(), first.begin()) &&
            std::equal(word.begin(), word.end(), second.begin()))
            return mode;
    }
    return NoDrc;
}

void TCompression::SetControlMode(int mode) {
    // An out-of-range mode becomes NoDrc, which also keeps the ControlWords index within its three
    // entries.
    if (mode < NoDrc || mode > PostVolume)
        mode = NoDrc;
    // Both control registers go out before the eight channel registers, and each register is
    // stored and then written at once.
    for (int control : {Drc1ControlRegister, Drc2ControlRegister}) {
        table_.SetData(control, ControlWords[static_cast<size_t>(mode)]);
        table_.WriteRegister(control);
    }
    for (int channel = FirstChannelRegister; channel <= LastChannelRegister; ++channel) {
        table_.SetData(channel, mode == NoDrc ? ChannelThrough : ChannelCompressed);
        table_.WriteRegister(channel);
    }
}


void TCompression::StoreEnergy(int subAddress, std::span<const uint8_t, 8> bytes) {
    table_.SetData(subAddress, bytes);
}

void TCompression::StoreAttackDecay(int subAddress, std::span<const uint8_t, 16> bytes) {
    table_.SetData(subAddress, bytes);
}

std::vector<uint8_t> TCompression::ShowEnergy(int subAddress) const {
    return Bytes(subAddress, 8);
}

std::vector<uint8_t> TCompression::ShowAttackDecay(int subAddress) const {
    return Bytes(subAddress, 16);
}

double TCompression::CalcAlpha(double timeConstantMs, double sampleRateHz) {
    // Example: 10 ms at 48000 Hz is 480 samples, so alpha = 1 - e^(-1/480), about 0.002081.
    const double samples = timeConstantMs * sampleRateHz * 0.001;
    return 1.0 - std::exp(-1.0 / samples);
}

std::optional<double> TCompression::TimeConstantMs(double alpha, double sampleRateHz) {
    if (!(alpha > 0.0 && alpha < 1.0) || !(sampleRateHz > 0.0))
        return std::nullopt;
    // log1p keeps precision for small alphas; alpha 0.002081 gives back about 480 samples, which
    // is 10 ms at 48000 Hz.
    const double samples = -1.0 / std::log1p(-alpha);
    return samples * 1000.0 / sampleRateHz;
}

// Texts use "." whatever the locale: std::to_chars and std::from_chars never
// look at it.
std::string TCompression::AlphaText(double alpha) {
    if (std::isnan(alpha))
        return "NAN";
    if (std::isinf(alpha))
        return alpha > 0 ? "INF" : "-INF";
    // Round to 15 significant digits first; the decimals past them are zeros.
    char text[400];
    // Scientific form with 14 digits after the point holds 15 significant digits; reading it back
    // yields the rounded value used below.
    auto end = std::to_chars(text, text + sizeof text, alpha, std::chars_format::scientific, 14).ptr;
    double value = 0.0;
    std::from_chars(text, end, value);
    // From 1e15 upward the result stays in scientific notation.
    if (std::fabs(value) >= 1e15)
        return std::string(
            text, std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14).ptr);
    const int exponent = value == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Decimals for 15 significant digits: 0.0206 has exponent -2 and needs 16, while 123.4 has
    // exponent 2 and needs 12.
    const int significantDecimals = std::max(0, 14 - exponent);
    end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                        std::min(significantDecimals, 18))
              .ptr;
    std::string result(text, end);
    // Pads up to 18 decimals, so 123.4 gets its 12 decimals and then 6 more zeros; values that
    // needed more than 18 were already cut to 18.
    if (significantDecimals < 18)
        result.append(static_cast<size_t>(18 - significantDecimals), '0');
    return result;
}

std::string TCompression::GeneralText(double value) {
    char text[64];
    // Turns -0.0 into 0.0, so the text is "0" and not "-0".
    const auto end =
        std::to_chars(text, text + sizeof text, value == 0.0 ? 0.0 : value, std::chars_format::general, 15)
            .ptr;
    return std::string(text, end);
}
