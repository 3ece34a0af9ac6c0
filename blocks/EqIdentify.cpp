/*
 * Reads a stored biquad back as the filter the designer would have made: a type, order, frequency,
 * gain and Q. Words with no feedback and no b1 or b2 are a pass-through or a plain gain. Otherwise
 * each designer candidate is tried in turn: Estimate inverts the textbook formulas for a starting
 * point, and Fit::Refine fits the parameters by least squares in counts. The first fit within
 * IdentifyToleranceCounts is accepted. RoundParameters then looks for the roundest parameters
 * whose design reproduces the exact words, and DescribeFilter turns the result into one line.
 */
#include "EqIdentify.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// Residuals are multiplied by this, so they read in steps of the stored 2^-23 resolution.
constexpr double CountsPerUnit = 8388608.0; // 2^23
constexpr double Infinity = std::numeric_limits<double>::infinity();

// The free parameters of a type: natural log of the frequency, the gain in
// dB, the natural log of Q; each may be held at a value.
enum Parameter { Frequency, Gain, Width, ParameterCount };

struct Candidate {
    FilterType type;
    int order;
};

// The designer's order: each type in its second-order form, then its
// first-order form.
std::vector<Candidate> Candidates() {
    std::vector<Candidate> all;
    for (FilterType type : AllFilterTypes) {
        all.push_back({type, 2});
        if (HasFirstOrder(type))
            all.push_back({type, 1});
    }
    return all;
}

// The fixed order b0, b1, b2, a1, a2 indexes the stored values, the designed values and each
// residual alike.
std::array<double, 5> Values(const BiquadCoefficients& c) {
    return {c.b0, c.b1, c.b2, c.a1, c.a2};
}

// One fit in progress: which parameters the candidate has, which of them are
// held, and the stored coefficients it is held to.
class Fit {
public:
    Fit(Candidate candidate, const BiquadWords& bytes, double sampleRate)
        : candidate_(candidate), bytes_(bytes), stored_(Values(StoredCoefficients(bytes))),
          sampleRate_(sampleRate) {
        // Frequency is always a parameter, gain only for types with gain, and width only in second
        // order. A first-order candidate therefore fits one or two parameters.
        used_[Frequency] = true;
        used_[Gain] = HasGain(candidate.type);
        used_[Width] = candidate.order == 2;
    }

    bool Used(int p) const { return used_[static_cast<size_t>(p)]; }
    double Value(int p) const { return x_[static_cast<size_t>(p)]; }
    void Set(int p, double value) {
        x_[static_cast<size_t>(p)] = value;
        // Any new value drops the kept natural value; SetNatural restores it right after.
        natural_[static_cast<size_t>(p)].reset();
    }
    // A rounded frequency or Q, kept as written rather than through its logarithm.
    void SetNatural(int p, double value) {
        // Frequency and Q are held as logarithms so Refine's steps are relative; gain is already
        // in dB and is held as is.
        Set(p, p == Gain ? value : std::log(value));
        natural_[static_cast<size_t>(p)] = value;
    }
    void Hold(int p, bool held) { held_[static_cast<size_t>(p)] = held; }

    FilterSpec Spec(const std::array<double, ParameterCount>& x) const {
        FilterSpec spec;
        spec.type = candidate_.type;
        spec.order = candidate_.order;
        const auto natural = [&](int p) {
            const auto i = static_cast<size_t>(p);
            // The kept value is used only while x is the current point, so Refine's perturbed
            // points go through exp. Example: a frequency set to 1000 returns exactly 1000, not
            // exp(log(1000)), which may differ in the last bit.
            return natural_[i] && x[i] == x_[i] ? *natural_[i] : p == Gain ? x[i] : std::exp(x[i]);
        };
        spec.frequency = natural(Frequency);
        // Parameters the candidate lacks take 0 dB and Q 0.7071.
        spec.gainDb = used_[Gain] ? natural(Gain) : 0.0;
        spec.width = used_[Width] ? natural(Width) : 0.7071;
        spec.widthKind = WidthKind::Q;
        return spec;
    }
    FilterSpec Spec() const { return Spec(x_); }

    // Each coefficient's difference from the stored word, in counts;
    // nothing for parameters the device cannot hold.
    std::optional<std::array<double, 5>> Residuals(const std::array<double, ParameterCount>& x) const {
        const FilterSpec spec = Spec(x);
        // A spec CheckFilterSpec flags yields no residuals, which the callers treat as infinite
        // cost.
        if (CheckFilterSpec(spec, sampleRate_))
            return std::nullopt;
        const std::array<double, 5> designed = Values(DesignCoefficients(spec, sampleRate_));
        std::array<double, 5> r{};
        for (size_t i = 0; i < r.size(); ++i) {
            r[i] = (designed[i] - stored_[i]) * CountsPerUnit;
            // A non-finite designed value also ends the evaluation, so NaN never enters the sums.
            if (!std::isfinite(r[i]))
                return std::nullopt;
        }
        return r;
    }

    // A fit is accepted on its largest single coefficient error, not on the summed squares that
    // Refine minimises.
    double LargestError() const {
        const auto r = Residuals(x_);
        if (!r)
            return Infinity;
        double largest = 0;
        for (double v : *r)
            largest = std::max(largest, std::fabs(v));
        return largest;
    }

    // Whether the design at the present parameters gives exactly the stored words.
    bool DesignsTheStoredWords() const {
        const FilterDesign design = DesignFilter(Spec(), sampleRate_, false);
        return design.error.empty() && design.bytes == bytes_;
    }

    // Levenberg-Marquardt over the free parameters, least squares in counts.
    void Refine() {
        // Held and absent parameters keep their values. At most three parameters are free, which
        // sizes the 3-by-3 matrices below.
        std::vector<int> free;
        for (int p = 0; p < ParameterCount; ++p)
            if (used_[static_cast<size_t>(p)] && !held_[static_cast<size_t>(p)])
                free.push_back(p);
        if (free.empty())
            return;
        const size_t n = free.size();
        auto cost = [this](const std::array<double, ParameterCount>& x) {
            const auto r = Residuals(x);
            if (!r)
                return Infinity;
            double sum = 0;
            for (double v : *r)
                sum += v * v;
            return sum;
        };
        double current = cost(x_);
        // If even the starting point cannot be evaluated, the parameters are left as they are.
        if (!std::isfinite(current))
            return;
        double lambda = 1e-3;
        // Stops after 60 steps, or once the summed squares fall to 1e-12, which is an exact fit in
        // counts.
        for (int iteration = 0; iteration < 60 && current > 1e-12; ++iteration) {
            const auto r0 = Residuals(x_);
            if (!r0)
                return;
            // Central differences; the steps are small against every parameter's scale.
            std::vector<std::array<double, 5>> jacobian(n);
            bool usable = true;
            for (size_t j = 0; j < n && usable; ++j) {
                // 1e-6 is a relative step of about one part per million for frequency and Q, held
                // as logarithms, and 1e-6 dB for gain.
                const double h = 1e-6;
                auto plus = x_, minus = x_;
                plus[static_cast<size_t>(free[j])] += h;
                minus[static_cast<size_t>(free[j])] -= h;
                const auto rp = Residuals(plus), rm = Residuals(minus);
                // A perturbed point that cannot be evaluated gives no slope, and the refinement
                // ends at the best point so far.
                if (!rp || !rm) {
                    usable = false;
                    break;
                }
                for (size_t i = 0; i < 5; ++i)
                    jacobian[j][i] = ((*rp)[i] - (*rm)[i]) / (2 * h);
            }
            if (!usable)
                return;
            // The normal equations JᵀJ and Jᵀr of the linearised problem, filled only in their
            // first n rows and columns.
            double jtj[3][3] = {}, jtr[3] = {};
            for (size_t a = 0; a < n; ++a) {
                for (size_t i = 0; i < 5; ++i)
                    jtr[a] += jacobian[a][i] * (*r0)[i];
                for (size_t b = 0; b < n; ++b)
                    for (size_t i = 0; i < 5; ++i)
                        jtj[a][b] += jacobian[a][i] * jacobian[b][i];
            }
            bool improved = false;
            for (int attempt = 0; attempt < 12 && !improved; ++attempt) {
                double m[3][4] = {};
                for (size_t a = 0; a < n; ++a) {
                    for (size_t b = 0; b < n; ++b)
                        m[a][b] = jtj[a][b];
                    // Marquardt damping scales each diagonal by lambda. The floor keeps the
                    // diagonal positive for a parameter with no slope.
                    m[a][a] += lambda * std::max(jtj[a][a], 1e-12);
                    m[a][n] = -jtr[a];
                }
                // Gaussian elimination with partial pivoting; n is at most 3.
                bool singular = false;
                // Each pivot row clears its column in every other row, not just the rows below. At
                // the end each row holds only its diagonal, and the step is m[a][n] / m[a][a].
                for (size_t col = 0; col < n; ++col) {
                    size_t pivot = col;
                    for (size_t row = col + 1; row < n; ++row)
                        if (std::fabs(m[row][col]) > std::fabs(m[pivot][col]))
                            pivot = row;
                    if (std::fabs(m[pivot][col]) < 1e-300) {
                        singular = true;
                        break;
                    }
                    std::swap(m[col], m[pivot]);
                    for (size_t row = 0; row < n; ++row)
                        if (row != col) {
                            const double factor = m[row][col] / m[col][col];
                            for (size_t k = col; k <= n; ++k)
                                m[row][k] -= factor * m[col][k];
                        }
                }
                if (singular) {
                    // A singular system is retried with more damping, which strengthens the
                    // diagonal.
                    lambda *= 10;
                    continue;
                }
                auto trial = x_;
                for (size_t a = 0; a < n; ++a)
                    trial[static_cast<size_t>(free[a])] += m[a][n] / m[a][a];
                const double next = cost(trial);
                // A step is kept only if it lowers the cost. Success relaxes the damping toward
                // Gauss-Newton; failure raises it toward a short gradient step, up to 12 tries.
                if (next < current) {
                    x_ = trial;
                    current = next;
                    lambda = std::max(lambda / 10, 1e-12);
                    improved = true;
                } else {
                    lambda *= 10;
                }
            }
            // If none of the twelve tries improves the cost, the refinement stops at the current
            // point.
            if (!improved)
                return;
        }
    }

private:
    Candidate candidate_;
    BiquadWords bytes_;
    std::array<double, 5> stored_;
    double sampleRate_;
    std::array<double, ParameterCount> x_{};
    std::array<bool, ParameterCount> used_{};
    std::array<bool, ParameterCount> held_{};
    std::array<std::optional<double>, ParameterCount> natural_{};
};

// Gains of the stored filter at 0 Hz and at half the sample rate.
double GainAtZero(const BiquadCoefficients& c) {
    // H(z) at z = 1. The stored a1 and a2 carry the opposite sign of the textbook d1 and d2, hence
    // 1 - a1 - a2.
    return (c.b0 + c.b1 + c.b2) / (1 - c.a1 - c.a2);
}
double GainAtNyquist(const BiquadCoefficients& c) {
    return (c.b0 - c.b1 + c.b2) / (1 + c.a1 - c.a2);
}

// The closed-form estimate of a candidate's parameters from the stored
// coefficients (cookbook forms solved backwards), or nothing when the
// coefficients cannot be of that type at all.
std::optional<std::array<double, ParameterCount>> Estimate(Candidate candidate, const BiquadCoefficients& c,
                                                           double sampleRate) {
    const double d1 = -c.a1, d2 = -c.a2; // the textbook denominator 1 + d1 z^-1 + d2 z^-2
    const bool shelf = candidate.type == FilterType::LowShelf || candidate.type == FilterType::HighShelf;
    double A = 1; // sqrt of the linear gain
    if (shelf) {
        // A shelf's far end sits at A squared: the low shelf at 0 Hz, the high shelf at half the
        // rate. Example: an end gain of 4 gives A = 2 and 40 log10 2, about 12.04 dB.
        const double ends = candidate.type == FilterType::LowShelf ? GainAtZero(c) : GainAtNyquist(c);
        if (!(ends > 0) || !std::isfinite(ends))
            return std::nullopt;
        A = std::sqrt(ends);
    }
    double w0 = 0, alpha = 0;
    if (candidate.order == 1) {
        if (!(std::fabs(d1) < 1))
            return std::nullopt;
        double K = (1 + d1) / (1 - d1);
        if (candidate.type == FilterType::LowShelf)
            K *= A;
        else if (candidate.type == FilterType::HighShelf)
            K /= A;
        // w0 = 2 atan K means K = tan(w0/2) from the first-order pole; the shelves' A factor is
        // taken out above first.
        w0 = 2 * std::atan(K);
    } else {
        // In the normalised second-order forms 1 + d2 = 2 / a0, so a0 is positive only when 1 + d2
        // is.
        if (!(1 + d2 > 0))
            return std::nullopt;
        const double a0 = 2 / (1 + d2);
        // From d1 = -2 cos w0 / a0.
        double cosine = -d1 * a0 / 2;
        if (candidate.type == FilterType::Peaking) {
            // Peaking has a0 = 1 + alpha/A and, once normalised, b0 - b2 = 2 alpha A / a0. Their
            // product gives alpha, and their ratio gives A.
            const double alphaOverA = a0 - 1;
            const double alphaTimesA = a0 * (c.b0 - c.b2) / 2;
            if (!(alphaOverA > 0) || !(alphaTimesA > 0))
                return std::nullopt;
            A = std::sqrt(alphaTimesA / alphaOverA);
            alpha = std::sqrt(alphaTimesA * alphaOverA);
        } else if (shelf) {
            const double sigma = candidate.type == FilterType::LowShelf ? 1.0 : -1.0;
            const double r = d1 / (1 + d2);
            // A shelf's denominator also depends on A. With A known from the end gain, the ratio
            // d1 / (1 + d2) is solved for cos w0, and the shelf's a0 for alpha.
            cosine = -(sigma * (A - 1) + r * (A + 1)) / ((A + 1) + r * sigma * (A - 1));
            const double shelfA0 = 2 * ((A + 1) + sigma * (A - 1) * cosine) / (1 + d2);
            alpha = (shelfA0 - ((A + 1) + sigma * (A - 1) * cosine)) / (2 * std::sqrt(A));
        } else {
            alpha = a0 - 1;
        }
        // The clamp keeps acos defined when rounding pushes cos w0 just past ±1.
        w0 = std::acos(std::clamp(cosine, -1.0, 1.0));
        if (!(alpha > 0))
            return std::nullopt;
    }
    const double frequency = w0 * sampleRate / (2 * std::numbers::pi);
    if (!(frequency > 0) || !(frequency < sampleRate / 2))
        return std::nullopt;
    std::array<double, ParameterCount> x{};
    x[Frequency] = std::log(frequency);
    x[Gain] = 40 * std::log10(A);
    // Q = sin w0 / (2 alpha), held as its logarithm; first order has no Q and gets 0.
    x[Width] = candidate.order == 2 ? std::log(std::sin(w0) / (2 * alpha)) : 0.0;
    if (!std::isfinite(x[Width]) || !std::isfinite(x[Gain]))
        return std::nullopt;
    return x;
}

double Rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // std::nearbyint uses the current rounding mode, which by default sends halves to even.
    return std::nearbyint(value * scale) / scale;
}

// The fewest decimals that write `value` (at most 6).
int DecimalsOf(double value) {
    // Example: 1000 needs 0 decimals, 0.7071 needs 4, and 1.41421356 stops at the cap of 6. The
    // tolerance is relative, so large values are judged on their leading digits.
    for (int decimals = 0; decimals < 6; ++decimals)
        if (std::fabs(value - Rounded(value, decimals)) <= 1e-9 * std::max(1.0, std::fabs(value)))
            return decimals;
    return 6;
}

// Takes the parameters as round as the words allow: among the parameter
// sets whose design gives exactly the stored words, the one written with
// the fewest decimals, nearest the fitted frequency. The frequency is the
// parameter the words hold most loosely (low in the band, at the high
// rates), so whole hertz around the fit are tried first, each with the other
// parameters refitted and then rounded; tenths and hundredths only when no
// whole hertz gives the words.
void RoundParameters(Fit& fit) {
    const double fitted = std::exp(fit.Value(Frequency));
    std::optional<Fit> best;
    int bestDecimals = 0;
    double bestDistance = 0;
    // Finer frequency steps are tried only when a coarser level found no exact match; within a
    // level every candidate is weighed before choosing.
    for (int decimals = 0; decimals <= 2 && !best; ++decimals) {
        const double step = std::pow(10.0, -decimals);
        const double centre = Rounded(fitted, decimals);
        bool open[2] = {true, true}; // downwards, upwards
        // Walks outward from the rounded fit, down then up at each distance, at most 60 steps each
        // way; k = 0 is tried once.
        for (int k = 0; k <= 60 && (open[0] || open[1]); ++k)
            for (int side = 0; side < 2; ++side) {
                if (!open[side] || (k == 0 && side == 1))
                    continue;
                // Example: a fitted 999.6 Hz gives a centre of 1000 at whole hertz, tried as 1000,
                // 999, 1001, 998, 1002 and so on.
                const double frequency = centre + (side == 0 ? -k : k) * step;
                if (!(frequency > 0)) {
                    open[side] = false;
                    continue;
                }
                // Each trial holds its frequency and lets gain and Q refit around it, so the
                // frequency is judged at its best.
                Fit trial = fit;
                trial.SetNatural(Frequency, frequency);
                trial.Hold(Frequency, true);
                trial.Refine();
                if (!(trial.LargestError() <= IdentifyToleranceCounts)) {
                    // Farther on in this direction fits worse still.
                    if (k > 0)
                        open[side] = false;
                    continue;
                }
                const double gain = trial.Value(Gain), q = std::exp(trial.Value(Width));
                // Gain is tried with 0 to 2 decimals and Q with 0 to 4. A parameter the candidate
                // lacks runs its loop once and stays as fitted.
                for (int gainDecimals = 0; gainDecimals <= (trial.Used(Gain) ? 2 : 0); ++gainDecimals)
                    for (int qDecimals = 0; qDecimals <= (trial.Used(Width) ? 4 : 0); ++qDecimals) {
                        Fit rounded = trial;
                        if (trial.Used(Gain))
                            rounded.SetNatural(Gain, Rounded(gain, gainDecimals));
                        if (trial.Used(Width)) {
                            if (!(Rounded(q, qDecimals) > 0))
                                continue;
                            rounded.SetNatural(Width, Rounded(q, qDecimals));
                        }
                        if (!rounded.DesignsTheStoredWords())
                            continue;
                        // Gain is read directly, while Q goes through Spec because Value holds its
                        // logarithm. Example: 1000 Hz, 0 dB and Q 0.7071 total 0 + 0 + 4 = 4
                        // decimals.
                        const int total = DecimalsOf(frequency) +
                                          (trial.Used(Gain) ? DecimalsOf(rounded.Value(Gain)) : 0) +
                                          (trial.Used(Width) ? DecimalsOf(rounded.Spec().width) : 0);
                        const double distance = std::fabs(frequency - fitted);
                        // Fewer decimals win; equal totals go to the frequency nearest the fit.
                        if (!best || total < bestDecimals || (total == bestDecimals && distance < bestDistance)) {
                            best = rounded;
                            bestDecimals = total;
                            bestDistance = distance;
                        }
                    }
            }
    }
    // With no exact match, the refined but unrounded fit is kept.
    if (best)
        fit = *best;
}

std::string Printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

IdentifiedFilter IdentifyFilter(const BiquadWords& bytes, double sampleRate) {
    IdentifiedFilter result;
    const BiquadCoefficients c = StoredCoefficients(bytes);
    // The comparisons are exact, so any feedback or later tap, however small, goes on to the
    // fitting path.
    if (c.b1 == 0 && c.b2 == 0 && c.a1 == 0 && c.a2 == 0) {
        // Only a b0 of exactly 1.0 is a pass-through; any other b0, 0 included, is a plain gain.
        result.kind = c.b0 == 1.0 ? IdentifiedFilter::Kind::PassThrough : IdentifiedFilter::Kind::Gain;
        result.gainDb = MagnitudeDb(c.b0);
        return result;
    }
    // Without a positive rate no frequency can be read, and the result is returned as constructed.
    // The negated test also catches NaN.
    if (!(sampleRate > 0))
        return result;
    // The first candidate whose fit lands within tolerance wins, so a filter two candidates can
    // both form is named by the earlier one.
    for (const Candidate candidate : Candidates()) {
        const auto estimate = Estimate(candidate, c, sampleRate);
        if (!estimate)
            continue;
        Fit fit(candidate, bytes, sampleRate);
        for (int p = 0; p < ParameterCount; ++p)
            fit.Set(p, (*estimate)[static_cast<size_t>(p)]);
        fit.Refine();
        if (!(fit.LargestError() <= IdentifyToleranceCounts))
            continue;
        RoundParameters(fit);
        result.kind = IdentifiedFilter::Kind::Filter;
        result.spec = fit.Spec();
        result.gainDb = result.spec.gainDb;
        // Measured after rounding, at the parameters actually reported.
        result.largestErrorCounts = fit.LargestError();
        if (candidate.order == 2) {
            // From 1/Q = 2 sinh(ln2/2 * BW * w0 / sin w0).
            const double w0 = 2 * std::numbers::pi * result.spec.frequency / sampleRate;
            // Example: Q 1.41 at a low frequency, where sin w0 / w0 is near 1, gives 2 / ln2 ×
            // asinh(0.355), about 1.00 octave.
            result.bandwidthOctaves =
                2 / std::numbers::ln2 * std::asinh(1 / (2 * result.spec.width)) * std::sin(w0) / w0;
        }
        return result;
    }
    // No candidate fitted, so the result keeps its default kind.
    return result;
}

std::string DescribeFilter(const IdentifiedFilter& filter) {
    switch (filter.kind) {
    case IdentifiedFilter::Kind::PassThrough:
        return "Pass-through";
    case IdentifiedFilter::Kind::Gain:
        // A non-finite gain is shown as silence rather than printed.
        return std::isfinite(filter.gainDb) ? Printed("Gain %+.2f dB", filter.gainDb) : "Gain 0 (silence)";
    case IdentifiedFilter::Kind::Custom:
        return "Custom";
    case IdentifiedFilter::Kind::Filter:
        break;
    }
    const FilterSpec& spec = filter.spec;
    std::string text(FilterTypeName(spec.type));
    // A Q marks the second order; only the first order is said.
    if (spec.order == 1)
        text += " 1st order";
    // %.6g keeps six significant digits, so 12345.67 Hz prints as 12345.7.
    text += " " + Printed("%.6g", spec.frequency) + " Hz";
    if (HasGain(spec.type))
        text += " " + Printed("%+.2f", spec.gainDb) + " dB";
    if (spec.order == 2) {
        text += " Q " + Printed("%.4g", spec.width);
        if (spec.type == FilterType::Peaking || spec.type == FilterType::BandPass ||
            spec.type == FilterType::Notch)
            text += " (" + Printed("%.3g", filter.bandwidthOctaves) + " oct)";
    }
    return text;
}
