/*
 * Computes the bass-management crossover response from the register table. ReadCrossover copies
 * each lane's seven stored biquads and the eight gain words into a Crossover. OutputsAt combines
 * them by the diagram's equations at one frequency, and ResponseCurves samples OutputsAt over a
 * logarithmic grid, giving the magnitude and phase of each output and of their sum.
 */
#include "BassManResponse.h"

#include "Configdataunit.h"
#include "EqDesign.h"
#include "Equnit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace BassManResponse {

namespace {

// The first biquad register of each lane: the device's channels 1 and 2
// (DAP Ch1, Ch2) and its channels 7 and 8 (r_ch7_bq, r_ch8_bq in the map),
// where the presets keep the crossover filters.
constexpr std::array<int, 4> LaneFirstBiquad = {0x51, 0x58, 0x6D, 0x74};

// Multiplies the responses of biquads first to last inclusive, starting from 1. For example, 2 to
// 6 gives BQ3-7, and first greater than last gives 1.
std::complex<double> Cascade(const std::array<BiquadCoefficients, 7>& biquads, int first, int last,
                             double frequency, double rate) {
    std::complex<double> h(1.0, 0.0);
    for (int i = first; i <= last; ++i)
        h *= BiquadResponse(biquads[static_cast<size_t>(i)], frequency, rate);
    return h;
}

// Only a 4-byte register is decoded. Any other size, including an empty one, gives 0, which cuts
// that gain's path.
double Word523(const std::vector<uint8_t>& bytes) {
    return bytes.size() == 4 ? StoredWordValue(std::span<const uint8_t, 4>(bytes.data(), 4)) : 0.0;
}

} // namespace

Crossover ReadCrossover(const TConfigDataUnit& table, bool highRate) {
    Crossover crossover;
    crossover.highRate = highRate;
    for (size_t lane = 0; lane < Lanes.size(); ++lane) {
        const std::vector<BiquadCoefficients> stored = TEQ::StoredBiquads(table, LaneFirstBiquad[lane]);
        std::copy(stored.begin(), stored.end(), crossover.biquads[lane].begin());
    }
    for (int g = 0; g < GainCount; ++g)
        crossover.gains[static_cast<size_t>(g)] = Word523(table.GetData(FirstGainRegister + g));
    return crossover;
}

std::string SourceName(Source source) {
    switch (source) {
    case Source::Ch1:
        return "Input Ch1";
    case Source::Ch2:
        return "Input Ch2";
    case Source::Ch7:
        return "Input Ch7";
    case Source::Ch8:
        return "Input Ch8";
    case Source::AllAlike:
        return "All inputs alike";
    }
    // Reached only for a value outside the enumeration.
    return {};
}

std::array<std::complex<double>, 4> OutputsAt(const Crossover& c, Source source, double f, double rate) {
    const auto input = [source](Source lane) {
        // Gives 1 for the chosen lane, or for every lane with AllAlike. For example, Source::Ch7
        // makes x7 1 and the other inputs 0.
        return source == Source::AllAlike || source == lane ? 1.0 : 0.0;
    };
    const double x1 = input(Source::Ch1), x2 = input(Source::Ch2), x7 = input(Source::Ch7),
                 x8 = input(Source::Ch8);
    const auto& b = c.biquads;
    // At the high rates there are no gains: Ch7's output is 0, and Ch8 carries only its own input.
    if (c.highRate)
        return {x1 * Cascade(b[0], 0, 6, f, rate), x2 * Cascade(b[1], 0, 6, f, rate), 0.0,
                x8 * Cascade(b[3], 0, 6, f, rate)};
    // The Ch7 and Ch8 inputs, scaled by 0x4B and 0x4E, are added to both Ch1 and Ch2 before their
    // cascades.
    const double feedTo12 = c.Gain(0x4B) * x7 + c.Gain(0x4E) * x8;
    const double s8 = x8 + c.Gain(0x49) * x1 + c.Gain(0x4A) * x2;
    // BQ1-2 scaled by the inline gain 0x4D, plus the bypass gain 0x4C, all followed by BQ3-7.
    const std::complex<double> ch7 =
        Cascade(b[2], 2, 6, f, rate) * (c.Gain(0x4D) * Cascade(b[2], 0, 1, f, rate) + c.Gain(0x4C)) * x7;
    const std::complex<double> ch8 =
        Cascade(b[3], 2, 6, f, rate) * (c.Gain(0x50) * Cascade(b[3], 0, 1, f, rate) + c.Gain(0x4F)) * s8;
    return {Cascade(b[0], 0, 6, f, rate) * (x1 + feedTo12), Cascade(b[1], 0, 6, f, rate) * (x2 + feedTo12), ch7,
            ch8};
}

Curves ResponseCurves(const Crossover& crossover, Source source, int sampleRateHz, int points) {
    Curves curves;
    const double top = sampleRateHz / 2.0;
    // A rate of 2 Hz or less, or fewer than 2 points, gives empty curves.
    if (!(top > 1.0) || points < 2)
        return curves;
    curves.frequencies.resize(static_cast<size_t>(points));
    for (int k = 0; k < points; ++k)
        curves.frequencies[static_cast<size_t>(k)] = std::pow(top, static_cast<double>(k) / (points - 1));
    for (auto& v : curves.outputDb)
        v.resize(curves.frequencies.size());
    for (auto& v : curves.outputPhase)
        v.resize(curves.frequencies.size());
    curves.sumDb.resize(curves.frequencies.size());
    curves.sumPhase.resize(curves.frequencies.size());
    const auto degrees = [](std::complex<double> h) { return std::arg(h) * 180.0 / std::numbers::pi; };
    for (size_t k = 0; k < curves.frequencies.size(); ++k) {
        const auto outputs = OutputsAt(crossover, source, curves.frequencies[k], sampleRateHz);
        std::complex<double> sum(0.0, 0.0);
        for (size_t o = 0; o < outputs.size(); ++o) {
            curves.outputDb[o][k] = MagnitudeDb(outputs[o]);
            curves.outputPhase[o][k] = degrees(outputs[o]);
            // Set once any frequency gives a nonzero output. At the high rates Ch7 is never
            // reached.
            curves.reached[o] = curves.reached[o] || outputs[o] != 0.0;
            sum += outputs[o];
        }
        // The outputs are summed as complex values, so phase differences between them can cancel
        // or add.
        curves.sumDb[k] = MagnitudeDb(sum);
        curves.sumPhase[k] = degrees(sum);
    }
    return curves;
}

} // namespace BassManResponse
