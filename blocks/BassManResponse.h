#pragma once

// The crossover the bass-management diagram makes of the registers the
// device holds: for each output of the diagram, the cascade of its biquads
// with the gains of the paths that reach it, summed where the diagram sums.
// Plain C++: no Qt; it reads the register table and writes nothing.
//
// The diagram (widgets/MixerArtwork), with x1, x2, x7, x8 the inputs of the
// lanes Ch1, Ch2, Ch7, Ch8 and the gains named by their registers:
//     Ch1 = BQ1-7 of Ch1 [x1 + g4B x7 + g4E x8]
//     Ch2 = BQ1-7 of Ch2 [x2 + g4B x7 + g4E x8]
//     Ch7 = BQ3-7 of Ch7 [g4D BQ1-2 of Ch7 [x7] + g4C x7]
//     Ch8 = BQ3-7 of Ch8 [g50 BQ1-2 of Ch8 [s8] + g4F s8],  s8 = x8 + g49 x1 + g4A x2
// At 176.4 and 192 kHz the three-channel diagram has no Ch7 and no gains:
// Ch1, Ch2 and Ch8 are each the cascade of their seven biquads.
// The diagram's lanes are the device's channels 1, 2, 7 and 8: biquads from
// 0x51, 0x58, 0x6D (r_ch7_bq) and 0x74 (r_ch8_bq). The equaliser panel, which
// shows only DAP channels 1 to 4, cannot show the last two.

#include "EqResponse.h"

#include <array>
#include <complex>
#include <string>
#include <vector>

class TConfigDataUnit;

namespace BassManResponse {

// The lanes of the diagram, in its order, and the gains (0x49..0x50).
inline constexpr std::array<int, 4> Lanes = {1, 2, 7, 8};
inline constexpr int FirstGainRegister = 0x49, GainCount = 8;

struct Crossover {
    bool highRate = false;
    // Each lane's seven biquads (lane index as in Lanes).
    std::array<std::array<BiquadCoefficients, 7>, 4> biquads{};
    // 0x49 .. 0x50 as numbers (count / 2^23).
    std::array<double, GainCount> gains{};
    double Gain(int subAddress) const { return gains[static_cast<size_t>(subAddress - FirstGainRegister)]; }
};

// What the table holds; a register the map lacks counts as pass-through
// (biquad) or 0 (gain).
Crossover ReadCrossover(const TConfigDataUnit& table, bool highRate);

// Which inputs carry the signal: one lane's input, or all four alike.
enum class Source { Ch1, Ch2, Ch7, Ch8, AllAlike };
inline constexpr std::array<Source, 5> AllSources = {Source::Ch1, Source::Ch2, Source::Ch7, Source::Ch8,
                                                     Source::AllAlike};
std::string SourceName(Source source);

// The complex response of each output (lane index as in Lanes) to the
// source at one frequency.
std::array<std::complex<double>, 4> OutputsAt(const Crossover& crossover, Source source, double frequencyHz,
                                              double sampleRateHz);

// The curves on a logarithmic grid from 1 Hz to half the sample rate:
// each output's magnitude in dB and phase in degrees, and their sum.
struct Curves {
    std::vector<double> frequencies;
    std::array<std::vector<double>, 4> outputDb, outputPhase;
    std::array<bool, 4> reached{}; // whether any path leads from the source to the output
    std::vector<double> sumDb, sumPhase;
};
Curves ResponseCurves(const Crossover& crossover, Source source, int sampleRateHz, int points = 1200);

} // namespace BassManResponse
