// Reading a stored biquad back as the filter it is: every filter the
// designer makes, at the rates the device runs at, must come back as
// designed; words no designer makes are "custom".

#include "EqIdentify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Designed {
    FilterType type;
    int order;
    double frequency, gainDb, q;
};

// Across the types, the orders and the audio band: low bass where the 5.23
// words hold the frequency most coarsely at the high rates, the middle, and
// the top.
const Designed DesignedFilters[] = {
    {FilterType::Peaking, 2, 1000, 6, 1.41},       {FilterType::Peaking, 2, 63, -4.5, 2},
    {FilterType::Peaking, 2, 8000, -12, 0.7},      {FilterType::Peaking, 2, 250, 2.25, 4.3},
    {FilterType::LowShelf, 2, 120, 5, 0.7071},     {FilterType::HighShelf, 2, 6000, -3, 0.8},
    {FilterType::LowShelf, 1, 300, 4, 0},          {FilterType::HighShelf, 1, 4000, -6, 0},
    {FilterType::LowPass, 2, 80, 0, 0.7071},       {FilterType::HighPass, 2, 100, 0, 0.5},
    {FilterType::LowPass, 1, 2000, 0, 0},          {FilterType::HighPass, 1, 40, 0, 0},
    {FilterType::BandPass, 2, 1500, 0, 3},         {FilterType::Notch, 2, 50, 0, 5},
    {FilterType::AllPass, 2, 700, 0, 0.9},         {FilterType::AllPass, 1, 300, 0, 0},
    {FilterType::HighShelf, 2, 12500, 1.5, 0.5},   {FilterType::LowPass, 2, 18000, 0, 1.2},
};
const int Rates[] = {44100, 48000, 96000, 192000};

std::string Name(const Designed& d, int rate) {
    return std::string(FilterTypeName(d.type)) + " order " + std::to_string(d.order) + " " +
           std::to_string(d.frequency) + " Hz " + std::to_string(d.gainDb) + " dB Q " + std::to_string(d.q) +
           " at " + std::to_string(rate);
}

TEST(EqIdentify, EveryDesignedFilterComesBackAsDesignedAtEveryRate) {
    for (int rate : Rates)
        for (const Designed& d : DesignedFilters) {
            SCOPED_TRACE(Name(d, rate));
            FilterSpec spec;
            spec.type = d.type;
            spec.order = d.order;
            spec.frequency = d.frequency;
            spec.gainDb = d.gainDb;
            spec.width = d.order == 2 ? d.q : 0.7071;
            const FilterDesign design = DesignFilter(spec, rate, false);
            ASSERT_EQ(design.error, "");

            const IdentifiedFilter found = IdentifyFilter(design.bytes, rate);
            ASSERT_EQ(found.kind, IdentifiedFilter::Kind::Filter) << DescribeFilter(found);
            EXPECT_EQ(found.spec.type, d.type) << DescribeFilter(found);
            EXPECT_EQ(found.spec.order, d.order) << DescribeFilter(found);
            EXPECT_DOUBLE_EQ(found.spec.frequency, d.frequency) << DescribeFilter(found);
            if (HasGain(d.type))
                EXPECT_DOUBLE_EQ(found.spec.gainDb, d.gainDb) << DescribeFilter(found);
            if (d.order == 2)
                EXPECT_DOUBLE_EQ(found.spec.width, d.q) << DescribeFilter(found);
            EXPECT_LE(found.largestErrorCounts, IdentifyToleranceCounts);
            // What the designer makes of the answer is the stored biquad.
            EXPECT_EQ(DesignFilter(found.spec, rate, false).bytes, design.bytes);
        }
}

// A filter given by bandwidth is the same filter as one given by Q; the
// identification states both.
TEST(EqIdentify, StatesTheBandwidthOfAPeakingFilter) {
    FilterSpec spec;
    spec.type = FilterType::Peaking;
    spec.frequency = 2000;
    spec.gainDb = -6;
    spec.width = 1.0;
    spec.widthKind = WidthKind::Bandwidth;
    const FilterDesign design = DesignFilter(spec, 48000, false);
    const IdentifiedFilter found = IdentifyFilter(design.bytes, 48000);
    ASSERT_EQ(found.kind, IdentifiedFilter::Kind::Filter);
    EXPECT_NEAR(found.bandwidthOctaves, 1.0, 1e-4);
    EXPECT_EQ(DescribeFilter(found).substr(0, 28), "Peaking 2000 Hz -6.00 dB Q 1");
    EXPECT_NE(DescribeFilter(found).find("(1 oct)"), std::string::npos) << DescribeFilter(found);
}

BiquadWords Words(std::initializer_list<uint8_t> bytes) {
    BiquadWords words{};
    std::copy(bytes.begin(), bytes.end(), words.begin());
    return words;
}

TEST(EqIdentify, NamesPassThroughGainsAndWhatNoDesignerMakes) {
    struct Case {
        const char* what;
        BiquadWords words;
        IdentifiedFilter::Kind kind;
        std::string text;
    };
    // A peaking filter with one word moved by three counts is no longer any
    // designed filter.
    FilterSpec peaking;
    peaking.frequency = 1000;
    peaking.gainDb = 6;
    peaking.width = 1.41;
    BiquadWords nudged = DesignFilter(peaking, 48000, false).bytes;
    nudged[3] = static_cast<uint8_t>(nudged[3] + 3);

    const Case cases[] = {
        {"pass-through", AllPassBytes(), IdentifiedFilter::Kind::PassThrough, "Pass-through"},
        {"half gain", Words({0x00, 0x40}), IdentifiedFilter::Kind::Gain, "Gain -6.02 dB"},
        {"silence", Words({}), IdentifiedFilter::Kind::Gain, "Gain 0 (silence)"},
        // b0 0.3, b1 0.2, b2 0.1, a1 0.5, a2 -0.3: a numerator no type has.
        {"hand-made",
         Words({0x00, 0x26, 0x66, 0x66, 0x00, 0x19, 0x99, 0x9a, 0x00, 0x0c, 0xcc, 0xcd, 0x00, 0x40, 0x00, 0x00,
                0xff, 0xd9, 0x99, 0x9a}),
         IdentifiedFilter::Kind::Custom, "Custom"},
        {"nudged peaking", nudged, IdentifiedFilter::Kind::Custom, "Custom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IdentifiedFilter found = IdentifyFilter(c.words, 48000);
        EXPECT_EQ(found.kind, c.kind);
        EXPECT_EQ(DescribeFilter(found), c.text);
    }
}

TEST(EqIdentify, DescribesEachKindOfFilterOnOneLine) {
    const struct {
        FilterSpec spec;
        const char* text;
    } cases[] = {
        {{FilterType::LowPass, 1, 80, 0, 0.7071, WidthKind::Q}, "Low pass 1st order 80 Hz"},
        {{FilterType::HighShelf, 2, 6000, -3, 0.8, WidthKind::Q}, "High shelf 6000 Hz -3.00 dB Q 0.8"},
        {{FilterType::Notch, 2, 50, 0, 5, WidthKind::Q}, "Notch 50 Hz Q 5 (0.288 oct)"},
    };
    for (const auto& c : cases) {
        const IdentifiedFilter found = IdentifyFilter(DesignFilter(c.spec, 48000, false).bytes, 48000);
        EXPECT_EQ(DescribeFilter(found), c.text);
    }
}

} // namespace
