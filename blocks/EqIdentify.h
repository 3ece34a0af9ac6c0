#pragma once

// The filter a stored biquad is: from the 20 register bytes back to what an
// engineer states (peaking at 1 kHz, +6 dB, Q 1.41), the other way round
// from DesignFilter.
//
// Every filter type the designer offers is tried in the designer's order:
// its parameters are worked out from the coefficients in closed form, then
// refined by least squares over all five words. A type fits when its design
// at those parameters lies within one count (2^-23) of every stored word,
// which is the rounding of the format (half a count) with room for the
// estimate; the first type that fits is the answer. Parameters are then
// taken as round as the words allow: a frequency, gain or Q rounded to fewer
// places is kept when its design gives exactly the stored words.
//
// Two sets are named without the designer: b0 = 1 and the rest 0
// (pass-through, what AllPass BQ writes) and b0 alone (a plain gain).
// Anything else is "custom".
//
// Plain C++: no Qt.

#include "EqDesign.h"

#include <string>

struct IdentifiedFilter {
    enum class Kind { Filter, PassThrough, Gain, Custom };
    Kind kind = Kind::Custom;
    FilterSpec spec;              // Kind::Filter: width as Q
    double gainDb = 0;            // Kind::Gain: 20 log10 |b0|; Kind::Filter: spec.gainDb
    double bandwidthOctaves = 0;  // Kind::Filter, second order: the width as bandwidth
    double largestErrorCounts = 0; // Kind::Filter: the largest word difference of the fit
};

// The largest difference, in counts of 2^-23, between a fitting type's
// design and the stored words.
inline constexpr double IdentifyToleranceCounts = 1.0;

IdentifiedFilter IdentifyFilter(const BiquadWords& bytes, double sampleRate);

// One line a person reads: "Peaking 1000 Hz +6.00 dB Q 1.41 (1.00 oct)",
// "Low pass 1st order 80 Hz", "High pass 80 Hz Q 0.7071" (a Q: second
// order), "Pass-through", "Gain -6.02 dB", "Custom".
std::string DescribeFilter(const IdentifiedFilter& filter);
