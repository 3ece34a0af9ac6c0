/*
 * Writes one channel's biquad registers as EQ file text and reads a sample-rate comment back out
 * of such text. EqFileText emits the comment lines, then one name line and one keyed byte line for
 * each biquad the table defines. SampleRateComment builds the line that SavedSampleRate later
 * searches for.
 */
#include "EqFile.h"

#include "Conversions.h"
#include "Equnit.h"

#include <charconv>
#include <string_view>

std::string EqFileText(const TConfigDataUnit& table, int channelNumber,
                       const std::vector<std::string>& comments) {
    std::string text;
    for (const std::string& comment : comments)
        text += "/ " + comment + "\n";
    for (int biquad = 0; biquad < TEQ::BiquadCount; ++biquad) {
        // channelNumber is 1-based, while BiquadSubAddress takes a 0-based channel.
        const int subAddress = TEQ::BiquadSubAddress(channelNumber - 1, biquad);
        // A biquad with no size in the table gets neither a name line nor a record.
        if (table.GetSize(subAddress) <= 0)
            continue;
        // The name line must read back as a comment, whatever the map says.
        const std::string name = table.GetName(subAddress);
        text += (name.starts_with('!') ? name : "!" + name) + "\n";
        text += "Q" + std::to_string(biquad + 1) + " ";
        for (uint8_t byte : table.GetData(subAddress))
            text += ByteEditText(byte) + " ";
        text += "\n";
    }
    return text;
}

namespace {
constexpr std::string_view RatePrefix = "Sample rate: ";
}

std::string SampleRateComment(int sampleRate) {
    return std::string(RatePrefix) + std::to_string(sampleRate) + " Hz";
}

std::optional<int> SavedSampleRate(const std::string& fileText) {
    size_t start = 0;
    while (start < fileText.size()) {
        size_t end = fileText.find('\n', start);
        // A last line without a newline runs to the end of the text. Setting start past the end
        // then ends the loop.
        if (end == std::string::npos)
            end = fileText.size();
        std::string_view line(fileText.data() + start, end - start);
        start = end + 1;
        // A comment line: "/", a space, then the words.
        if (!line.starts_with('/'))
            continue;
        line.remove_prefix(1);
        while (!line.empty() && line.front() == ' ')
            line.remove_prefix(1);
        if (!line.starts_with(RatePrefix))
            continue;
        line.remove_prefix(RatePrefix.size());
        int rate = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), rate);
        // Example: "/ Sample rate: 48000 Hz" gives 48000. A zero rate, or a number not followed by
        // " Hz", is skipped and the search goes on. A trailing "\r" still passes, because only the
        // start of the rest is checked.
        if (error == std::errc() && rate > 0 && std::string_view(rest, line.data() + line.size()).starts_with(" Hz"))
            return rate;
    }
    return std::nullopt;
}

SaveOutcome SaveEqFile(TConfigDataUnit& table, const std::string& fileName, int channelNumber,
                       const std::vector<std::string>& comments) {
    return table.SaveTextConfirmed(fileName, EqFileText(table, channelNumber, comments));
}
