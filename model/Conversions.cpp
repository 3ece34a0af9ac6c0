/*
 * Converts between decimal text, the device's fixed-point register bytes and two-hex-digit byte
 * edit fields. Writing goes text to DecimalPrefix, then strtold_l in the C locale, then a scale by
 * 2^23 with saturation to a count, then packing most significant byte first. Reading goes the
 * other way: FixedCounts masks off the skipped leading nibbles and sign-extends, and FixedToText
 * prints eight places. The byte-edit functions join these steps to the per-byte text fields.
 */
#include "Conversions.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

// One count, the smallest step of the 23-bit fraction; text values are multiplied by it and word
// values divided by it.
constexpr long double FractionScale = 8388608.0L; // 2^23

// Made once on first use and then shared, so strtold_l reads "." as the separator whatever the
// process locale is.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
    // The characters 9 to 13 are tab, newline, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The longest prefix of `text` (after white space) that is a plain decimal
// number, or an empty view when there is none.
std::string_view DecimalPrefix(std::string_view text) {
    // Leading white space is skipped before `start`, so the returned view holds only the number
    // and points into `text`; ParseWholeDecimal depends on that to find what follows.
    size_t p = 0;
    while (p < text.size() && IsSpace(text[p]))
        ++p;
    const size_t start = p;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        ++p;
    size_t digits = 0;
    while (p < text.size() && IsDigit(text[p]))
        ++p, ++digits;
    if (p < text.size() && text[p] == '.') {
        ++p;
        while (p < text.size() && IsDigit(text[p]))
            ++p, ++digits;
    }
    // A sign or "." without any digit is no number, so "-" and "." give an empty view.
    if (digits == 0)
        return {};
    // The exponent is kept only when a digit follows: "1e+" stops after "1", and "  -1.5e3x" gives
    // "-1.5e3".
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        size_t q = p + 1;
        if (q < text.size() && (text[q] == '+' || text[q] == '-'))
            ++q;
        if (q < text.size() && IsDigit(text[q])) {
            while (q < text.size() && IsDigit(text[q]))
                ++q;
            p = q;
        }
    }
    return text.substr(start, p - start);
}

long double ParseLongDecimal(std::string_view text) {
    // Copied into a std::string because strtold_l needs a terminated string; an empty prefix gives
    // 0 without calling it.
    const std::string number(DecimalPrefix(text));
    if (number.empty())
        return 0.0L;
    return strtold_l(number.c_str(), nullptr, CLocale());
}

// Scales a decimal text to counts of 2^-23, saturating at the format's
// limits and truncating toward zero.
int64_t TextToCounts(std::string_view text, int64_t lowest, int64_t highest) {
    // For example "0.5" gives 4194304 counts and "-1e-9" truncates to 0. "16" gives 2^27, one past
    // the 5.23 limit, so it saturates to 2^27-1. A huge_val product saturates the same way.
    const long double product = ParseLongDecimal(text) * FractionScale;
    if (product > static_cast<long double>(highest))
        return highest;
    if (product < static_cast<long double>(lowest))
        return lowest;
    return static_cast<int64_t>(product);
}

template <size_t N> std::array<uint8_t, N> CountsToBytes(int64_t counts) {
    std::array<uint8_t, N> bytes{};
    // The unsigned copy keeps the two's-complement bits, so a negative count fills the unused top
    // bits with sign copies: -1 in four bytes gives ff ff ff ff.
    const uint64_t word = static_cast<uint64_t>(counts);
    for (size_t i = 0; i < N; ++i)
        bytes[i] = static_cast<uint8_t>(word >> (8 * (N - 1 - i)));
    return bytes;
}

// The significant bits (all bytes less `skippedNibbles` leading nibbles) as
// a two's-complement count of 2^-23.
int64_t FixedCounts(std::span<const uint8_t> bytes, int skippedNibbles) {
    uint64_t h = 0;
    for (uint8_t b : bytes)
        h = (h << 8) | b;
    // 5.23 skips one nibble, leaving 28 bits; 25.23 skips four, leaving 48.
    const int bits = static_cast<int>(bytes.size()) * 8 - 4 * skippedNibbles;
    h &= (uint64_t{1} << bits) - 1;
    int64_t counts = static_cast<int64_t>(h);
    // A masked word above the largest positive value, 2^(bits-1)-1, is negative. For example, the
    // 28-bit word 0x0FFFFFFF becomes -1.
    if (h > (uint64_t{1} << (bits - 1)) - 1)
        counts -= int64_t{1} << bits;
    return counts;
}

// The count as a decimal with eight places, rounded away from zero. A place
// (1e-8) is finer than a count (2^-23, about 1.19e-7), and the reader
// truncates toward zero, so reading the text gives back the same count: a
// value shown and entered again never changes its bytes.
std::string FixedToText(std::span<const uint8_t> bytes, int skippedNibbles) {
    const int64_t counts = FixedCounts(bytes, skippedNibbles);
    // The magnitude is taken in unsigned arithmetic so that negating cannot overflow.
    const uint64_t magnitude = counts < 0 ? uint64_t(0) - static_cast<uint64_t>(counts) : static_cast<uint64_t>(counts);
    constexpr uint64_t Places = 100000000; // 10^8
    constexpr uint64_t FractionMask = (uint64_t{1} << 23) - 1;
    uint64_t whole = magnitude >> 23;
    const uint64_t scaled = (magnitude & FractionMask) * Places; // below 2^50
    // Adding the mask before the shift rounds up. One count gives 100000000 scaled and a fraction
    // of 12, shown as "0.00000012". Reading that back gives 1.006 counts, which truncates to 1.
    uint64_t fraction = (scaled + FractionMask) >> 23;           // rounded up
    if (fraction == Places) {
        ++whole;
        fraction = 0;
    }
    char text[48];
    char* p = text;
    if (counts < 0)
        *p++ = '-';
    p = std::to_chars(p, text + sizeof text, whole).ptr;
    *p++ = '.';
    char digits[8];
    // Fills the eight places from the right so that leading zeros stay: a fraction of 12 is
    // written as "00000012".
    for (int i = 7; i >= 0; --i, fraction /= 10)
        digits[i] = static_cast<char>('0' + fraction % 10);
    std::copy(digits, digits + 8, p);
    return std::string(text, p + 8);
}

template <size_t N> std::array<uint8_t, N> ReadByteEdits(std::span<const std::string, N> fields) {
    std::array<uint8_t, N> bytes{};
    for (size_t i = 0; i < N; ++i)
        bytes[i] = ByteEditValue(fields[i]);
    // This clears the top nibble of the returned first byte. The value read from the bytes stays
    // the same, because FixedCounts ignores that nibble in both formats.
    bytes[0] &= 0x0F;
    return bytes;
}

template <size_t N>
void WriteByteEdits(const std::array<uint8_t, N>& bytes, std::span<std::string, N> fields) {
    for (size_t i = 0; i < N; ++i)
        fields[i] = ByteEditText(bytes[i]);
}

} // namespace

uint8_t HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    return 0;
}

double ParseDecimal(std::string_view text) {
    return static_cast<double>(ParseLongDecimal(text));
}

std::optional<double> ParseWholeDecimal(std::string_view text) {
    const std::string_view number = DecimalPrefix(text);
    if (number.empty())
        return std::nullopt;
    // `rest` is the index just past the number in `text`. Any later character that is not white
    // space, as in "1x", rejects the whole text.
    const size_t rest = static_cast<size_t>(number.data() - text.data()) + number.size();
    for (size_t p = rest; p < text.size(); ++p)
        if (!IsSpace(text[p]))
            return std::nullopt;
    return static_cast<double>(ParseLongDecimal(number));
}

std::string FormatShortest(double value) {
    // -0.0 compares equal to 0.0, so this assignment turns it into +0.
    if (value == 0.0)
        value = 0.0; // never "-0"
    char text[64];
    // std::to_chars without a format or precision gives the shortest text that reads back as the
    // same double.
    const auto end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

Fixed523 TextToFixed523(std::string_view text) {
    // The limits are the 28-bit signed range in counts, from -2^27 to 2^27-1.
    return CountsToBytes<4>(TextToCounts(text, -(int64_t{1} << 27), (int64_t{1} << 27) - 1));
}

Fixed2523 TextToFixed2523(std::string_view text) {
    // The limits are the 48-bit signed range in counts.
    return CountsToBytes<8>(TextToCounts(text, -(int64_t{1} << 47), (int64_t{1} << 47) - 1));
}

double Fixed523Value(std::span<const uint8_t, 4> bytes) {
    return static_cast<double>(FixedCounts(bytes, 1)) / 8388608.0;
}

double Fixed2523Value(std::span<const uint8_t, 8> bytes) {
    return static_cast<double>(FixedCounts(bytes, 4)) / 8388608.0;
}

std::string Fixed523ToText(std::span<const uint8_t, 4> bytes) {
    return FixedToText(bytes, 1);
}

std::string Fixed2523ToText(std::span<const uint8_t, 8> bytes) {
    return FixedToText(bytes, 4);
}

double Fixed523ToDb(std::span<const uint8_t, 4> bytes) {
    const double x = std::fabs(Fixed523Value(bytes));
    // Takes 20·log10 of the magnitude, so a gain of 0.5 or -0.5 gives about -6.02. A zero gain
    // gives MinusInfinityDb instead of -inf.
    return x == 0.0 ? MinusInfinityDb : 20.0 * std::log10(x);
}

uint8_t ByteEditValue(std::string_view field) {
    // For example "a" gives 0xa0, "7g" gives 0x70, and "" gives 0.
    const uint8_t high = field.size() >= 1 ? HexDigitValue(field[0]) : 0;
    const uint8_t low = field.size() >= 2 ? HexDigitValue(field[1]) : 0;
    return static_cast<uint8_t>(high * 16 + low);
}

std::string ByteEditText(uint8_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    // High nibble first, so 0x0F is shown as "0f".
    return {digits[value >> 4], digits[value & 0x0F]};
}

Fixed523 TextToByteEdits4(std::string_view text, std::span<std::string, 4> fields) {
    const Fixed523 bytes = TextToFixed523(text);
    WriteByteEdits<4>(bytes, fields);
    return bytes;
}

// `result` is overwritten with the eight-place text of the bytes read from the fields.
Fixed523 ByteEditsToText4(std::span<const std::string, 4> fields, std::string& result) {
    const Fixed523 bytes = ReadByteEdits<4>(fields);
    result = Fixed523ToText(bytes);
    return bytes;
}

Fixed2523 TextToByteEdits8(std::string_view text, std::span<std::string, 8> fields) {
    const Fixed2523 bytes = TextToFixed2523(text);
    WriteByteEdits<8>(bytes, fields);
    return bytes;
}

Fixed2523 ByteEditsToText8(std::span<const std::string, 8> fields, std::string& result) {
    const Fixed2523 bytes = ReadByteEdits<8>(fields);
    result = Fixed2523ToText(bytes);
    return bytes;
}
