// The crossover the bass-management registers make, against an independent
// computation: the diagram run sample by sample as the device runs it (each
// biquad as y = b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2 on the stored words, the
// gains as stored), its impulse response taken to the frequency domain.

#include "BassManResponse.h"
#include "DeviceRig.h"
#include "EqDesign.h"
#include "Equnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace {

using namespace BassManResponse;

// Where the device keeps the biquads of the diagram's lanes Ch1, Ch2, Ch7 and
// Ch8, as the register map names them (r_ch1_bq, r_ch2_bq, r_ch7_bq,
// r_ch8_bq), independently of the model's own table.
constexpr int LaneFirst[4] = {0x51, 0x58, 0x6D, 0x74};

std::vector<uint8_t> Bytes(const BiquadWords& words) {
    return {words.begin(), words.end()};
}

std::vector<uint8_t> GainWord(double gain) {
    const QuantisedWord word = QuantiseCoefficient(gain);
    return {word.bytes.begin(), word.bytes.end()};
}

FilterSpec Spec(FilterType type, double frequency, double gainDb = 0, double q = 0.7071) {
    FilterSpec spec;
    spec.type = type;
    spec.frequency = frequency;
    spec.gainDb = gainDb;
    spec.width = q;
    return spec;
}

// One biquad run sample by sample on its stored words.
struct Biquad {
    BiquadCoefficients c;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Step(double x) {
        const double y = c.b0 * x + c.b1 * x1 + c.b2 * x2 + c.a1 * y1 + c.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// A mains-and-subwoofer crossover at 80 Hz (fourth order on both sides),
// channel 7 with a boost and both its branches open, and the cross-feeds.
class CrossoverRig : public ::testing::Test {
protected:
    static constexpr int Rate = 48000;

    CrossoverRig() {
        const BiquadWords highPass = DesignFilter(Spec(FilterType::HighPass, 80), Rate).bytes;
        const BiquadWords lowPass = DesignFilter(Spec(FilterType::LowPass, 80), Rate).bytes;
        const BiquadWords boost = DesignFilter(Spec(FilterType::Peaking, 1000, 4, 1.4), Rate).bytes;
        const BiquadWords shelf = DesignFilter(Spec(FilterType::LowShelf, 200, -3), Rate).bytes;
        for (int dap = 0; dap < 4; ++dap)
            for (int i = 0; i < TEQ::BiquadCount; ++i) {
                BiquadWords words = AllPassBytes();
                if (dap < 2 && i < 2)
                    words = highPass;
                else if (dap == 3 && i < 2)
                    words = lowPass;
                else if (dap == 2 && i == 0)
                    words = boost;
                else if (i == 4)
                    words = shelf;
                rig.Store(LaneFirst[dap] + i, Bytes(words));
            }
        const double gains[GainCount] = {0.5, 0.5, 0.25, 0.375, 1.0, 0.125, 0.0625, 1.0};
        for (int g = 0; g < GainCount; ++g)
            rig.Store(FirstGainRegister + g, GainWord(gains[g]));
    }

    // The diagram run sample by sample: the impulse response of each output
    // to the source, taken at each frequency by its discrete-time Fourier sum.
    std::vector<std::array<std::complex<double>, 4>> Simulated(Source source, const std::vector<double>& frequencies,
                                                               bool highRate) {
        const auto word = [this](int subAddress) {
            BiquadWords bytes{};
            const std::vector<uint8_t> data = rig.table.GetData(subAddress);
            std::copy(data.begin(), data.end(), bytes.begin());
            return StoredCoefficients(bytes);
        };
        std::array<std::array<Biquad, 7>, 4> lanes;
        for (int dap = 0; dap < 4; ++dap)
            for (int i = 0; i < 7; ++i)
                lanes[dap][i].c = word(LaneFirst[dap] + i);
        double gain[0x51] = {};
        for (int g = 0x49; g <= 0x50; ++g)
            gain[g] = word(g).b0; // a gain word read as the first word of a biquad
        const auto run = [&lanes](int lane, int first, int last, double x) {
            for (int i = first; i <= last; ++i)
                x = lanes[lane][i].Step(x);
            return x;
        };
        std::vector<std::array<std::complex<double>, 4>> sums(frequencies.size());
        for (int n = 0; n < 1 << 15; ++n) {
            const double impulse = n == 0 ? 1.0 : 0.0;
            const auto in = [&](Source lane) { return source == Source::AllAlike || source == lane ? impulse : 0.0; };
            const double x1 = in(Source::Ch1), x2 = in(Source::Ch2), x7 = in(Source::Ch7), x8 = in(Source::Ch8);
            double out[4];
            if (highRate) {
                out[0] = run(0, 0, 6, x1);
                out[1] = run(1, 0, 6, x2);
                out[2] = 0;
                out[3] = run(3, 0, 6, x8);
            } else {
                const double feed = gain[0x4B] * x7 + gain[0x4E] * x8;
                out[0] = run(0, 0, 6, x1 + feed);
                out[1] = run(1, 0, 6, x2 + feed);
                out[2] = run(2, 2, 6, gain[0x4D] * run(2, 0, 1, x7) + gain[0x4C] * x7);
                const double s8 = x8 + gain[0x49] * x1 + gain[0x4A] * x2;
                out[3] = run(3, 2, 6, gain[0x50] * run(3, 0, 1, s8) + gain[0x4F] * s8);
            }
            for (size_t f = 0; f < frequencies.size(); ++f) {
                const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi * frequencies[f] / Rate * n);
                for (int o = 0; o < 4; ++o)
                    sums[f][o] += out[o] * turn;
            }
        }
        return sums;
    }

    DeviceRig rig;
};

TEST_F(CrossoverRig, EachOutputAndTheirSumAgreeWithTheDiagramRunSampleBySample) {
    const std::vector<double> frequencies = {20.0, 80.0, 250.0, 1000.0, 9000.0};
    for (bool highRate : {false, true}) {
        const Crossover crossover = ReadCrossover(rig.table, highRate);
        for (Source source : AllSources) {
            const auto simulated = Simulated(source, frequencies, highRate);
            for (size_t f = 0; f < frequencies.size(); ++f) {
                SCOPED_TRACE(SourceName(source) + " at " + std::to_string(frequencies[f]) + " Hz" +
                             (highRate ? ", high rate" : ""));
                const auto model = OutputsAt(crossover, source, frequencies[f], Rate);
                std::complex<double> modelSum, simulatedSum;
                for (int o = 0; o < 4; ++o) {
                    EXPECT_NEAR(model[o].real(), simulated[f][o].real(), 1e-9) << "output " << o;
                    EXPECT_NEAR(model[o].imag(), simulated[f][o].imag(), 1e-9) << "output " << o;
                    modelSum += model[o];
                    simulatedSum += simulated[f][o];
                }
                EXPECT_NEAR(std::abs(modelSum - simulatedSum), 0.0, 1e-9);
            }
        }
    }
}

// The curves: the sum is the sum of the outputs, an output no path reaches
// is said to be unreached, and the grid runs from 1 Hz to half the rate.
TEST_F(CrossoverRig, CurvesSumTheOutputsAndTellWhichTheSourceReaches) {
    const Crossover crossover = ReadCrossover(rig.table, false);
    const Curves curves = ResponseCurves(crossover, Source::Ch1, Rate, 300);
    ASSERT_EQ(curves.frequencies.size(), 300u);
    EXPECT_DOUBLE_EQ(curves.frequencies.front(), 1.0);
    EXPECT_NEAR(curves.frequencies.back(), Rate / 2.0, 1e-6);
    EXPECT_EQ(curves.reached, (std::array<bool, 4>{true, false, false, true}));
    for (size_t k = 0; k < curves.frequencies.size(); k += 37) {
        const auto outputs = OutputsAt(crossover, Source::Ch1, curves.frequencies[k], Rate);
        EXPECT_NEAR(curves.sumDb[k], MagnitudeDb(outputs[0] + outputs[3]), 1e-9);
        EXPECT_NEAR(curves.outputDb[3][k], MagnitudeDb(outputs[3]), 1e-9);
    }
    // Mains high-passed at 80 Hz; at the top the subwoofer has only its
    // bypass path: Ch1 into Ch8 at 0.5, bypass 0x4F at 0.0625.
    EXPECT_LT(curves.outputDb[0][10], -60);
    EXPECT_NEAR(curves.outputDb[3][299], 20 * std::log10(0.5 * 0.0625), 0.01);
}

} // namespace
