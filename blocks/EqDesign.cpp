/*
 * Turns a filter spec into the device's 5.23 coefficient words and reads such words back.
 * DesignCoefficients takes the one-pole or the cookbook second-order raw form, and Normalise
 * divides it by a0 and inverts the denominator's signs. QuantiseCoefficient rounds each value to
 * counts of 2^-23, saturating at the signed 28-bit range, and encodes it with TextToFixed523,
 * while CountOf reads the low 28 bits back as a signed count. DesignFilter chains the check, the
 * design, a saturation test, quantisation, the b1 correction for second-order low and high pass,
 * and ReportQuantisation. ReportQuantisation compares stability and can also compare magnitude
 * responses on a FrequencyGrid.
 */
#include "EqDesign.h"

#include "Conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Signed 28-bit counts from -2^27 to 2^27 - 1 divided by 2^23 give the range -16 to 16 - 2^-23.
constexpr double CountsPerUnit = 8388608.0; // 2^23
constexpr int64_t LowestCount = -(int64_t{1} << 27);
constexpr int64_t HighestCount = (int64_t{1} << 27) - 1;

// The order of the words in BiquadWords: word i is bytes 4i to 4i+3.
constexpr const char* CoefficientNames[5] = {"b0", "b1", "b2", "a1", "a2"};

// Cookbook form: numerator b0..b2 and denominator a0..a2 with the
// denominator's signs as written, a0 not yet divided out.
struct RawBiquad {
    double b0, b1, b2, a0, a1, a2;
};

// Example: a0 = 2, a1 = -1 gives a device a1 of 0.5.
BiquadCoefficients Normalise(const RawBiquad& r) {
    return {r.b0 / r.a0, r.b1 / r.a0, r.b2 / r.a0, -r.a1 / r.a0, -r.a2 / r.a0};
}

// One-pole prototypes through the bilinear transform, K = tan(w0/2). The
// shelves are (s + A)/(s + 1/A) and (A^2 s + A)/(s + A): full gain A^2 at one
// end, unity at the other and exactly half the gain in dB at the frequency.
RawBiquad FirstOrder(FilterType type, double K, double A) {
    // Example: a low pass at a quarter of the sample rate has w0 = pi/2, so K = 1, giving {1, 1,
    // 0, 2, 0, 0}; normalised that is b0 = b1 = 0.5 and a1 = 0, so the gain at DC is 1.
    switch (type) {
    case FilterType::LowPass:
        return {K, K, 0, K + 1, K - 1, 0};
    case FilterType::HighPass:
        return {1, -1, 0, K + 1, K - 1, 0};
    case FilterType::AllPass:
        return {K - 1, K + 1, 0, K + 1, K - 1, 0};
    case FilterType::LowShelf:
        return {1 + A * K, A * K - 1, 0, 1 + K / A, K / A - 1, 0};
    case FilterType::HighShelf:
        return {A * A + A * K, A * K - A * A, 0, 1 + A * K, A * K - 1, 0};
    // Peaking, band pass and notch have no first-order form; CheckFilterSpec rejects them, and
    // here they get the pass-through set.
    default:
        return {1, 0, 0, 1, 0, 0};
    }
}

// A is 10^(gainDb/40), so a peaking filter reaches A^2, the full gain in dB, at its centre; for
// types without gain A is 1.
RawBiquad SecondOrder(FilterType type, double w0, double alpha, double A) {
    const double c = std::cos(w0);
    const double rootA = std::sqrt(A);
    switch (type) {
    case FilterType::Peaking:
        return {1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A};
    case FilterType::LowShelf:
        return {A * ((A + 1) - (A - 1) * c + 2 * rootA * alpha),
                2 * A * ((A - 1) - (A + 1) * c),
                A * ((A + 1) - (A - 1) * c - 2 * rootA * alpha),
                (A + 1) + (A - 1) * c + 2 * rootA * alpha,
                -2 * ((A - 1) + (A + 1) * c),
                (A + 1) + (A - 1) * c - 2 * rootA * alpha};
    case FilterType::HighShelf:
        return {A * ((A + 1) + (A - 1) * c + 2 * rootA * alpha),
                -2 * A * ((A - 1) + (A + 1) * c),
                A * ((A + 1) + (A - 1) * c - 2 * rootA * alpha),
                (A + 1) - (A - 1) * c + 2 * rootA * alpha,
                2 * ((A - 1) - (A + 1) * c),
                (A + 1) - (A - 1) * c - 2 * rootA * alpha};
    case FilterType::LowPass:
        return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    case FilterType::HighPass:
        return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    case FilterType::BandPass: // 0 dB at the centre
        return {alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha};
    case FilterType::Notch:
        return {1, -2 * c, 1, 1 + alpha, -2 * c, 1 - alpha};
    case FilterType::AllPass:
        return {1 - alpha, -2 * c, 1 + alpha, 1 + alpha, -2 * c, 1 - alpha};
    }
    // Reached only by a value outside the enumerators.
    return {1, 0, 0, 1, 0, 0};
}

// Reads the bytes most significant first, drops the top nibble and sign-extends from bit 27:
// 0x00800000 gives 2^23, which is 1.0, and 0x08000000 gives -2^27, which is -16.0.
int64_t CountOf(std::span<const uint8_t, 4> bytes) {
    uint32_t h = 0;
    for (uint8_t b : bytes)
        h = (h << 8) | b;
    h &= 0x0FFFFFFFu;
    int64_t counts = h;
    if (counts > HighestCount)
        counts -= int64_t{1} << 28;
    return counts;
}

int64_t CountOf(const BiquadWords& bytes, int word) {
    return CountOf(std::span<const uint8_t, 4>(bytes.data() + word * 4, 4));
}

std::string Number(const char* format, double value) {
    char text[64];
    // The two formats used here, %.0f of a sample rate and %.6g, fit the 64-character buffer.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::string_view FilterTypeName(FilterType type) {
    switch (type) {
    case FilterType::Peaking:
        return "Peaking";
    case FilterType::LowShelf:
        return "Low shelf";
    case FilterType::HighShelf:
        return "High shelf";
    case FilterType::LowPass:
        return "Low pass";
    case FilterType::HighPass:
        return "High pass";
    case FilterType::BandPass:
        return "Band pass";
    case FilterType::Notch:
        return "Notch";
    case FilterType::AllPass:
        return "All-pass";
    }
    return "";
}

bool HasGain(FilterType type) {
    return type == FilterType::Peaking || type == FilterType::LowShelf || type == FilterType::HighShelf;
}

bool HasFirstOrder(FilterType type) {
    return type == FilterType::LowPass || type == FilterType::HighPass || type == FilterType::LowShelf ||
           type == FilterType::HighShelf || type == FilterType::AllPass;
}

BiquadCoefficients DesignCoefficients(const FilterSpec& spec, double sampleRate) {
    const double w0 = 2 * std::numbers::pi * spec.frequency / sampleRate;
    // +6 dB gives A = 10^0.15, about 1.413.
    const double A = HasGain(spec.type) ? std::pow(10.0, spec.gainDb / 40.0) : 1.0;
    if (spec.order == 1)
        return Normalise(FirstOrder(spec.type, std::tan(w0 / 2), A));
    const double s = std::sin(w0);
    // Example: Q 0.7071 at a quarter of the sample rate has sin(w0) = 1 and alpha about 0.7071.
    const double alpha = spec.widthKind == WidthKind::Q
                             ? s / (2 * spec.width)
                             : s * std::sinh(std::numbers::ln2 / 2 * spec.width * w0 / s);
    return Normalise(SecondOrder(spec.type, w0, alpha, A));
}

std::optional<std::string> CheckFilterSpec(const FilterSpec& spec, double sampleRate) {
    // The comparisons are negated so that NaN, for which every comparison is false, fails them
    // too.
    if (!(sampleRate > 0) || !std::isfinite(sampleRate))
        return "The sample rate is not known";
    const double nyquist = sampleRate / 2;
    if (!(spec.frequency > 0) || !std::isfinite(spec.frequency))
        return "The frequency must be above 0 Hz";
    // At 48000 Hz the frequency must be below 24000 Hz.
    if (spec.frequency >= nyquist)
        return "The frequency must be below half the sample rate (" + Number("%.0f", nyquist) + " Hz)";
    if (spec.order != 1 && spec.order != 2)
        return "The order must be 1 or 2";
    if (spec.order == 1 && !HasFirstOrder(spec.type))
        return std::string(FilterTypeName(spec.type)) + " has no first-order form";
    // The width is checked only for second order, the only place it is used.
    if (spec.order == 2 && (!(spec.width > 0) || !std::isfinite(spec.width)))
        return spec.widthKind == WidthKind::Q ? "Q must be above 0" : "The bandwidth must be above 0 octaves";
    if (HasGain(spec.type) && !std::isfinite(spec.gainDb))
        return "The gain is not a number";
    return std::nullopt;
}

QuantisedWord QuantiseCoefficient(double value) {
    QuantisedWord word;
    // Rounds to the nearest count, ties to even in the default mode, for example 0.5 to 4194304.
    // NaN is tested on its own because it fails both bound comparisons, and it saturates high.
    double counts = std::nearbyint(value * CountsPerUnit);
    if (std::isnan(counts) || counts > static_cast<double>(HighestCount)) {
        counts = static_cast<double>(HighestCount);
        word.saturated = true;
    } else if (counts < static_cast<double>(LowestCount)) {
        counts = static_cast<double>(LowestCount);
        word.saturated = true;
    }
    // counts / 2^23 is a binary fraction of at most 23 places, so this text
    // is its exact decimal value and the text conversion's truncation has
    // nothing left to cut.
    char text[64];
    const auto end =
        std::to_chars(text, text + sizeof text, counts / CountsPerUnit, std::chars_format::fixed, 23);
    word.bytes = TextToFixed523(std::string_view(text, static_cast<size_t>(end.ptr - text)));
    return word;
}

BiquadWords QuantiseBiquad(const BiquadCoefficients& c) {
    const double values[5] = {c.b0, c.b1, c.b2, c.a1, c.a2};
    BiquadWords bytes{};
    // Coefficient i goes to bytes 4i to 4i+3.
    for (int i = 0; i < 5; ++i) {
        const QuantisedWord word = QuantiseCoefficient(values[i]);
        for (int j = 0; j < 4; ++j)
            bytes[static_cast<size_t>(i * 4 + j)] = word.bytes[static_cast<size_t>(j)];
    }
    return bytes;
}

double StoredWordValue(std::span<const uint8_t, 4> bytes) {
    return static_cast<double>(CountOf(bytes)) / CountsPerUnit;
}

BiquadCoefficients StoredCoefficients(const BiquadWords& bytes) {
    double v[5];
    for (int i = 0; i < 5; ++i)
        v[i] = static_cast<double>(CountOf(bytes, i)) / CountsPerUnit;
    return {v[0], v[1], v[2], v[3], v[4]};
}

bool StoredBiquadIsStable(const BiquadWords& bytes) {
    // One unit is 2^23 counts, and the test stays on integers, so no rounding can blur a pole near
    // the circle. Example: a device a1 of 1.9 and a2 of -0.95 give A1 = -1.9 and A2 = 0.95, and
    // 1.9 < 1.95, so the biquad is stable.
    const int64_t one = int64_t{1} << 23;
    const int64_t A1 = -CountOf(bytes, 3);
    const int64_t A2 = -CountOf(bytes, 4);
    return (A2 < one && A2 > -one) && (A1 < one + A2 && -A1 < one + A2);
}

BiquadWords AllPassBytes() {
    BiquadWords bytes{};
    // 0x80 in byte 1 is the count 2^23, which makes b0 exactly 1.0.
    bytes[1] = 0x80;
    return bytes;
}

FilterDesign DesignFilter(const FilterSpec& spec, double sampleRate, bool measureDeviation) {
    FilterDesign design;
    design.bytes = AllPassBytes();
    if (const std::optional<std::string> problem = CheckFilterSpec(spec, sampleRate)) {
        design.error = *problem;
        return design;
    }
    design.designed = DesignCoefficients(spec, sampleRate);
    const double values[5] = {design.designed.b0, design.designed.b1, design.designed.b2, design.designed.a1,
                              design.designed.a2};
    // Each value is tested on its own so the error names the first coefficient that is out of
    // range.
    for (int i = 0; i < 5; ++i)
        if (!std::isfinite(values[i]) || QuantiseCoefficient(values[i]).saturated) {
            design.error = std::string(CoefficientNames[i]) + " = " + Number("%.6g", values[i]) +
                           " is beyond what the device can hold (-16 to +16); lower the gain";
            return design;
        }
    design.bytes = QuantiseBiquad(design.designed);
    if (spec.order == 2 && (spec.type == FilterType::LowPass || spec.type == FilterType::HighPass)) {
        // b1 is exactly -+2 b0 here, but rounded on its own it need not stay
        // so, and the double zero at DC (high pass) or at half the sample
        // rate (low pass) would leave the unit circle: a 25 Hz high pass at
        // 192 kHz would pass DC only 15 dB down. Derive b1 from the stored b0.
        const double b0 = StoredCoefficients(design.bytes).b0;
        // b0 is already a whole number of counts, so 2 b0 is an even count and is stored exactly
        // unless it saturates.
        const QuantisedWord b1 = QuantiseCoefficient(spec.type == FilterType::HighPass ? -2 * b0 : 2 * b0);
        // Overwrites word 1, b1, at bytes 4 to 7.
        std::copy(b1.bytes.begin(), b1.bytes.end(), design.bytes.begin() + 4);
    }
    // The report reads the final bytes, so it includes the b1 correction.
    design.report = ReportQuantisation(design.designed, design.bytes, sampleRate, measureDeviation);
    if (!design.report.storedStable)
        design.warnings.push_back(design.report.designedStable
                                      ? "Unstable after quantisation to 5.23: a pole lies on or outside the "
                                        "unit circle"
                                      : "Unstable filter: a pole lies on or outside the unit circle");
    return design;
}

QuantisationReport ReportQuantisation(const BiquadCoefficients& designed, const BiquadWords& stored,
                                      double sampleRate, bool measureDeviation) {
    QuantisationReport report;
    const double values[5] = {designed.b0, designed.b1, designed.b2, designed.a1, designed.a2};
    // Saturation is tested here too because ReportQuantisation can also be called on its own.
    for (int i = 0; i < 5; ++i)
        if (!std::isfinite(values[i]) || QuantiseCoefficient(values[i]).saturated)
            report.saturated.push_back(CoefficientNames[i]);
    report.designedStable = IsStableBiquad(designed);
    report.storedStable = StoredBiquadIsStable(stored);
    if (!measureDeviation)
        return report;

    // The grid is built for the sample rate truncated to whole hertz.
    const FrequencyGrid grid(static_cast<int>(sampleRate));
    std::vector<double> designedDb, storedDb;
    const BiquadCoefficients storedCoefficients = StoredCoefficients(stored);
    CascadeResponse(grid, std::span(&designed, 1), designedDb);
    CascadeResponse(grid, std::span(&storedCoefficients, 1), storedDb);
    // NaN and levels below -120 dB count as -120 dB: a notch's -infinity against a stored -95 dB
    // gives a deviation of 25 dB, not infinity.
    const auto floored = [](double db) {
        return std::isnan(db) ? DeviationFloorDb : std::max(db, DeviationFloorDb);
    };
    for (int k = 0; k < grid.Size(); ++k) {
        const double deviation = std::fabs(floored(designedDb[static_cast<size_t>(k)]) -
                                           floored(storedDb[static_cast<size_t>(k)]));
        // The strict comparison keeps the lowest frequency of equal worst deviations.
        if (deviation > report.maxDeviationDb) {
            report.maxDeviationDb = deviation;
            report.worstFrequency = grid.Frequencies()[static_cast<size_t>(k)];
        }
    }
    return report;
}
