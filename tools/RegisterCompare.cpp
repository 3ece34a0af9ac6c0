/*
 * Builds register images from a configuration file, from the register table or from a device
 * read-back, compares two images register by register, and turns the result into text. Each image
 * maps sub-addresses to bytes and collects read problems. It also records whether it holds every
 * register and where a device read stopped, and CompareImages uses these to judge registers that
 * only one side holds. The Formats table selects how DecodeRegister shows a readable value beside
 * the bytes for volume, biquad and gain registers. DifferenceLine and DifferencesText assemble the
 * lines that are shown or copied.
 */
#include "RegisterCompare.h"

#include "Configdataunit.h"
#include "Conversions.h"
#include "TextFile.h"
#include "Volumeunit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>

namespace {

enum class Format { Unknown, Volume, Biquad, Gains };

struct FormatRange {
    int first, last;
    Format format;
};

// The registers whose contents the tool understands.
constexpr FormatRange Formats[] = {
    {0x41, 0x48, Format::Gains},  // input mixers: eight gain words each
    {0x49, 0x50, Format::Gains},  // bass management gains
    {0x51, 0x88, Format::Biquad}, // the channels' biquads
    {0x95, 0x95, Format::Biquad}, // the loudness biquad
    {0xAA, 0xB1, Format::Gains},  // output mixers (the top nibble picks the source)
    {0xD1, 0xD9, Format::Volume}, // channel and master volumes
};

// The first range holding the sub-address wins; because the ranges do not overlap, their order
// does not change the result. Gaps such as 0x89..0x94 give Unknown and therefore no decoded value.
Format FormatOf(int subAddress) {
    for (const FormatRange& range : Formats)
        if (subAddress >= range.first && subAddress <= range.last)
            return range.format;
    return Format::Unknown;
}

std::span<const uint8_t, 4> Word(const std::vector<uint8_t>& bytes, size_t word) {
    // The caller checks the size first: word i covers bytes 4i..4i+3, so a 20-byte biquad gives
    // words 0 to 4.
    return std::span<const uint8_t, 4>(bytes.data() + 4 * word, 4);
}

std::string DbText(double db) {
    if (db >= MinusInfinityDb)
        return "-inf dB";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", db);
    std::string result = text;
    // "0.00" reads better as "0"; keep two decimals otherwise.
    if (result == "0.00" || result == "-0.00")
        result = "0";
    return result + " dB";
}

std::string Hex2(int value) {
    char text[8];
    // The value is masked to its low byte and printed in lower case, so 0x1AB gives "ab".
    std::snprintf(text, sizeof text, "%02x", value & 0xFF);
    return text;
}

std::string Side(const std::string& name, const RegisterRow& row, bool left) {
    const bool held = left ? row.inLeft : row.inRight;
    // A side without the register shows whether it was never read (the device read stopped before
    // it) or simply lacks the register.
    if (!held)
        return name + (row.unread ? ": (not read)" : ": (none)");
    const std::vector<uint8_t>& bytes = left ? row.left : row.right;
    const std::string& value = left ? row.leftValue : row.rightValue;
    return name + ": " + BytesText(bytes) + (value.empty() ? "" : " (" + value + ")");
}

std::string NameOf(const TConfigDataUnit& table, int subAddress) {
    std::string name = table.GetName(subAddress);
    // One leading '!' is dropped so that labels show the bare name; an empty name stays empty.
    if (!name.empty() && name.front() == '!')
        name.erase(0, 1);
    return name;
}

} // namespace

std::string Counted(long long count, const std::string& noun) {
    // Every count except exactly 1 takes the plural: 0 gives "0 registers".
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string BytesText(const std::vector<uint8_t>& bytes) {
    std::string text;
    // Bytes are joined by single spaces in ByteEditText's form, and an empty vector gives an empty
    // string.
    for (uint8_t byte : bytes)
        text += (text.empty() ? "" : " ") + ByteEditText(byte);
    return text;
}

std::string DecodeRegister(int subAddress, const std::vector<uint8_t>& bytes) {
    switch (FormatOf(subAddress)) {
    case Format::Volume: {
        // Each case returns empty when the byte count does not fit its format, so a register of
        // the wrong size shows its bytes only.
        if (bytes.size() != 4)
            return {};
        const int step = TVolume::StepOfWord(bytes);
        const std::string text = TVolume::VolumeText(step);
        // Steps at or above MaxStep show VolumeText alone, with no dB unit.
        return step >= TVolume::MaxStep ? text : text + " dB";
    }
    case Format::Biquad: {
        if (bytes.size() != 20)
            return {};
        static const char* const names[] = {"b0", "b1", "b2", "a1", "a2"};
        std::string text;
        for (size_t i = 0; i < 5; ++i)
            text += (i ? " " : "") + std::string(names[i]) + " " +
                    FormatShortest(ParseDecimal(Fixed523ToText(Word(bytes, i))));
        return text;
    }
    case Format::Gains: {
        // Any non-zero multiple of four bytes is accepted, so a one-word register and an
        // eight-word mixer decode the same way, as one dB value per word separated by commas.
        if (bytes.empty() || bytes.size() % 4 != 0)
            return {};
        std::string text;
        for (size_t i = 0; i < bytes.size() / 4; ++i)
            text += (i ? ", " : "") + DbText(Fixed523ToDb(Word(bytes, i)));
        return text;
    }
    case Format::Unknown:
        break;
    }
    return {};
}

RegisterImage FileImage(const TConfigDataUnit& table, const std::string& fileName, const std::string& title) {
    RegisterImage image;
    image.title = title;
    const std::optional<std::string> text = ReadTextFile(fileName);
    if (!text) {
        image.problems.push_back("Cannot read " + fileName);
        return image;
    }
    ConfigRecordList list = table.ReadRecords(*text, std::nullopt);
    // Records are stored in a map by sub-address, so a register the file holds twice keeps its
    // later bytes.
    for (ConfigRecord& record : list.records)
        image.registers[record.subAddress] = std::move(record.bytes);
    // The complete flag stays false because a file need not hold every register, and CompareImages
    // relies on that.
    image.problems = std::move(list.problems);
    return image;
}

RegisterImage TableImage(const TConfigDataUnit& table) {
    RegisterImage image;
    image.title = "Register table";
    image.complete = true;
    // Every sub-address the map gives a size is taken, which is why the image is marked complete.
    for (int s = 0; s <= 0xFF; ++s)
        if (table.GetSize(s) > 0)
            image.registers[s] = table.GetData(s);
    return image;
}

RegisterImage DeviceImage(TConfigDataUnit& table, const std::vector<int>& subAddresses) {
    RegisterImage image;
    image.title = "Device";
    image.complete = true;
    for (int s : subAddresses) {
        // Registers the map gives no size are skipped instead of being read.
        if (table.GetSize(s) <= 0)
            continue;
        std::optional<std::vector<uint8_t>> bytes = table.ReadBack(s);
        if (!bytes) {
            image.problems.push_back("The device could not be read from register 0x" + Hex2(s) + " on");
            // Reading stops here. CompareImages treats this sub-address and every higher one as
            // unread, which matches the ascending list that the other overload builds.
            image.failedAt = s;
            break;
        }
        image.registers[s] = std::move(*bytes);
    }
    return image;
}

RegisterImage DeviceImage(TConfigDataUnit& table) {
    std::vector<int> all;
    for (int s = 0; s <= 0xFF; ++s)
        if (table.GetSize(s) > 0)
            all.push_back(s);
    return DeviceImage(table, all);
}

RegisterComparison CompareImages(const TConfigDataUnit& table, const RegisterImage& left,
                                 const RegisterImage& right) {
    RegisterComparison comparison;
    std::vector<int> subAddresses;
    // Left's keys come sorted from the map, but right-only keys are appended after them, so the
    // whole list is sorted again.
    for (const auto& [s, bytes] : left.registers)
        subAddresses.push_back(s);
    for (const auto& [s, bytes] : right.registers)
        if (!left.registers.contains(s))
            subAddresses.push_back(s);
    std::sort(subAddresses.begin(), subAddresses.end());

    for (int s : subAddresses) {
        RegisterRow row;
        row.subAddress = s;
        row.name = NameOf(table, s);
        if (auto found = left.registers.find(s); found != left.registers.end()) {
            row.inLeft = true;
            row.left = found->second;
            row.leftValue = DecodeRegister(s, row.left);
        }
        if (auto found = right.registers.find(s); found != right.registers.end()) {
            row.inRight = true;
            row.right = found->second;
            row.rightValue = DecodeRegister(s, row.right);
        }
        const size_t count = std::max(row.left.size(), row.right.size());
        row.byteDiffers.resize(count);
        for (size_t i = 0; i < count; ++i)
            row.byteDiffers[i] = i >= row.left.size() || i >= row.right.size() || row.left[i] != row.right[i];
        // This names the side that lacks the register and is only used when exactly one side holds
        // it.
        const RegisterImage& missing = row.inLeft ? right : left;
        if (row.inLeft && row.inRight) {
            row.differs = row.left != row.right;
        } else if (missing.failedAt >= 0 && s >= missing.failedAt) {
            // Not read is not known to differ.
            row.unread = true;
        } else {
            // A file leaves out what the table and the device always hold.
            const RegisterImage& holder = row.inLeft ? left : right;
            const RegisterImage& lacker = row.inLeft ? right : left;
            // A register that only a complete side holds is no difference when the other side is
            // incomplete. For table against file, a register only in the table gives !(true &&
            // true) = false. A register only in the file gives true, and so does a register that
            // only one of two files holds.
            row.differs = !(holder.complete && !lacker.complete);
        }
        // Unread rows never add to the count, because their differs flag stays false.
        if (row.differs)
            ++comparison.differences;
        comparison.rows.push_back(std::move(row));
    }
    return comparison;
}

std::string RegisterLabel(const RegisterRow& row) {
    // For example, "0x41" followed by its name, or just "0xd1" when the map gives no name.
    return "0x" + Hex2(row.subAddress) + (row.name.empty() ? "" : " " + row.name);
}

std::string DifferenceLine(const RegisterRow& row, const std::string& leftName,
                           const std::string& rightName) {
    return RegisterLabel(row) + "  " + Side(leftName, row, true) + "  " + Side(rightName, row, false);
}

std::string DifferencesText(const RegisterComparison& comparison, const RegisterImage& left,
                            const RegisterImage& right) {
    std::string text = "Left: " + left.title + "\nRight: " + right.title + "\n";
    // Each image's read problems come before the count, each prefixed by that image's title.
    for (const RegisterImage* image : {&left, &right})
        for (const std::string& problem : image->problems)
            text += image->title + ": " + problem + "\n";
    // The verb agrees with the count: "1 register differs", "3 registers differ".
    text += Counted(comparison.differences, "register") + (comparison.differences == 1 ? " differs\n" : " differ\n");
    for (const RegisterRow& row : comparison.rows)
        if (row.differs)
            text += DifferenceLine(row, "Left", "Right") + "\n";
    return text;
}
