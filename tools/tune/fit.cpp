// The fit of the full evaluation's weights to game results: the value of a
// position is linear in the weights (engine/full_eval.h reads it as
// features), the chance that red wins is a logistic curve of that value, and
// the weights move down the gradient of the squared error (Adam steps).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/full_eval.h"
#include "position/fen.h"
#include "tune.h"

namespace {

struct Sample {
    float result;  // for red
    int phase;
    std::size_t first;  // into the feature list
    int count;
};

struct Data {
    std::vector<Sample> samples;
    std::vector<EvalFeature> features;
};

bool load(const std::string& path, Data& data, XQAI& e) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t semi = line.rfind(';');
        if (semi == std::string::npos) continue;
        if (!loadFen(e, line.substr(0, semi))) continue;
        e.rebuildOccupied();
        EvalFeature f[kMaxEvalFeatures];
        Sample s;
        s.count = fullEvalFeatures(e, f, s.phase);
        s.result = std::strtof(line.c_str() + semi + 1, nullptr);
        s.first = data.features.size();
        data.features.insert(data.features.end(), f, f + s.count);
        data.samples.push_back(s);
    }
    return true;
}

// Weights as numbers the fit moves: mg of weight i at 2i, eg at 2i + 1.
using Params = std::vector<double>;

double valueOf(const Data& d, const Sample& s, const Params& p) {
    double mg = 0, eg = 0;
    for (int i = 0; i < s.count; ++i) {
        const EvalFeature& f = d.features[s.first + static_cast<std::size_t>(i)];
        mg += p[2 * f.weight] * f.count;
        eg += p[2 * f.weight + 1] * f.count;
    }
    return (mg * s.phase + eg * (kFullPhaseMax - s.phase)) / kFullPhaseMax;
}

double sigmoid(double k, double v) { return 1.0 / (1.0 + std::pow(10.0, -k * v / 400.0)); }

// Mean squared error over the samples, and its gradient when grad is given;
// the samples split among threads.
double error(const Data& d, const Params& p, double k, Params* grad) {
    const int threads = std::max(1u, std::thread::hardware_concurrency() / 2);
    std::vector<double> sums(static_cast<std::size_t>(threads), 0.0);
    std::vector<Params> grads(static_cast<std::size_t>(threads));
    std::vector<std::thread> pool;
    const std::size_t n = d.samples.size();
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            Params& g = grads[static_cast<std::size_t>(t)];
            if (grad) g.assign(p.size(), 0.0);
            double sum = 0;
            for (std::size_t i = static_cast<std::size_t>(t); i < n; i += static_cast<std::size_t>(threads)) {
                const Sample& s = d.samples[i];
                const double q = sigmoid(k, valueOf(d, s, p));
                const double diff = q - s.result;
                sum += diff * diff;
                if (!grad) continue;
                const double dv = 2 * diff * q * (1 - q) * k * std::log(10.0) / 400.0;
                const double wm = dv * s.phase / kFullPhaseMax;
                const double we = dv * (kFullPhaseMax - s.phase) / kFullPhaseMax;
                for (int j = 0; j < s.count; ++j) {
                    const EvalFeature& f = d.features[s.first + static_cast<std::size_t>(j)];
                    g[2 * static_cast<std::size_t>(f.weight)] += wm * f.count;
                    g[2 * static_cast<std::size_t>(f.weight) + 1] += we * f.count;
                }
            }
            sums[static_cast<std::size_t>(t)] = sum;
        });
    }
    for (std::thread& th : pool) th.join();
    double total = 0;
    for (double s : sums) total += s;
    if (grad) {
        grad->assign(p.size(), 0.0);
        for (const Params& g : grads)
            for (std::size_t i = 0; i < p.size(); ++i) (*grad)[i] += g[i] / static_cast<double>(n);
    }
    return total / static_cast<double>(n);
}

// The board's left and right are alike: a placement and its mirror across
// the middle file keep one value.
void symmetrize(Params& p) {
    for (int t = 0; t < 7; ++t)
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 4; ++col)
                for (int part = 0; part < 2; ++part) {
                    const std::size_t a = 2 * static_cast<std::size_t>(7 + t * 90 + row * 9 + col) + part;
                    const std::size_t b = 2 * static_cast<std::size_t>(7 + t * 90 + row * 9 + 8 - col) + part;
                    p[a] = p[b] = (p[a] + p[b]) / 2;
                }
}

double fitScale(const Data& d, const Params& p) {
    double lo = 0.05, hi = 3.0;
    for (int i = 0; i < 30; ++i) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (error(d, p, a, nullptr) < error(d, p, b, nullptr)) hi = b;
        else lo = a;
    }
    return (lo + hi) / 2;
}

const char* const kKinds[7] = {"king", "advisor", "elephant", "knight", "rook", "cannon", "pawn"};
const char* const kScalarNames[kFullScalarWeights] = {
    "rook mobility", "knight mobility", "cannon mobility", "advisor pair",
    "elephant pair", "missing defender", "rook on the king's file", "cannon screen",
    "hollow cannon", "attacker near the king", "tempo", "attack pairs"};

bool write(const std::string& path, const FullWeights& w) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    std::fprintf(f,
                 "// The fitted numbers of the full-strength evaluation (see full_weights.h),\n"
                 "// written by tools/tune.  Tables run row by row from red's back rank (row 0)\n"
                 "// up to black's (row 9); black reads them mirrored.\n"
                 "#include \"engine/full_weights.h\"\n\n// clang-format off\n"
                 "const FullWeights kFullWeights = {\n    {");
    for (int t = 0; t < 7; ++t)
        std::fprintf(f, "%s{%d, %d}", t ? ", " : "", w.piece[t].mg, w.piece[t].eg);
    std::fprintf(f, "},\n    {\n");
    for (int t = 0; t < 7; ++t) {
        std::fprintf(f, "        {   // %s\n", kKinds[t]);
        for (int r = 0; r < 10; ++r) {
            std::fprintf(f, "           ");
            for (int c = 0; c < 9; ++c)
                std::fprintf(f, " {%d, %d},", w.place[t][r * 9 + c].mg, w.place[t][r * 9 + c].eg);
            std::fprintf(f, "\n");
        }
        std::fprintf(f, "        },\n");
    }
    std::fprintf(f, "    },\n");
    const PhasedValue* scalars = weightArray(w) + 7 + 7 * 90;
    for (int i = 0; i < kFullScalarWeights; ++i)
        std::fprintf(f, "    {%d, %d},  // %s\n", scalars[i].mg, scalars[i].eg, kScalarNames[i]);
    std::fprintf(f, "};\n// clang-format on\n");
    return std::fclose(f) == 0;
}

}  // namespace

int fitWeights(const std::vector<std::string>& args) {
    const std::vector<std::string> files = positional(args);
    if (files.empty()) {
        std::fprintf(stderr, "usage: zorvak-tune fit DATA... [--rounds R] [--rate A] [--lambda L] [--out FILE]\n");
        return 2;
    }
    const int rounds = std::atoi(option(args, "rounds", "300").c_str());
    const std::string out = option(args, "out", "full_weights.cpp");
    const double rate = std::atof(option(args, "rate", "1.0").c_str());
    const double lambda = std::atof(option(args, "lambda", "1e-7").c_str());
    auto e = std::make_unique<XQAI>();
    Data data;
    for (const std::string& file : files)
        if (!load(file, data, *e)) return 1;
    std::fprintf(stderr, "%zu positions\n", data.samples.size());
    if (data.samples.empty()) return 1;

    Params p(2 * static_cast<std::size_t>(kFullWeightCount));
    const PhasedValue* w0 = weightArray(kFullWeights);
    for (int i = 0; i < kFullWeightCount; ++i) {
        p[2 * static_cast<std::size_t>(i)] = w0[i].mg;
        p[2 * static_cast<std::size_t>(i) + 1] = w0[i].eg;
    }
    const double k = fitScale(data, p);
    std::fprintf(stderr, "scale %.4f, error %.6f\n", k, error(data, p, k, nullptr));

    // Adam over every weight but the king's value, which both sides always
    // have.  Each weight is held toward its starting value (lambda times the
    // squared distance), so that terms the games say little about, or that
    // stand for the same thing as others (a pair and its two pieces), keep
    // their meaning.
    const Params start = p;
    Params m(p.size(), 0.0), v(p.size(), 0.0), g;
    const double b1 = 0.9, b2 = 0.999;
    for (int r = 1; r <= rounds; ++r) {
        const double err = error(data, p, k, &g);
        for (std::size_t i = 2; i < p.size(); ++i) {
            g[i] += 2 * lambda * (p[i] - start[i]);
            m[i] = b1 * m[i] + (1 - b1) * g[i];
            v[i] = b2 * v[i] + (1 - b2) * g[i] * g[i];
            const double mh = m[i] / (1 - std::pow(b1, r)), vh = v[i] / (1 - std::pow(b2, r));
            p[i] -= rate * mh / (std::sqrt(vh) + 1e-12);
        }
        symmetrize(p);
        if (r % 25 == 0 || r == rounds) std::fprintf(stderr, "round %d: error %.6f\n", r, err);
    }

    FullWeights fitted = kFullWeights;
    PhasedValue* w = weightArray(fitted);
    for (int i = 0; i < kFullWeightCount; ++i) {
        w[i].mg = static_cast<int>(std::lround(p[2 * static_cast<std::size_t>(i)]));
        w[i].eg = static_cast<int>(std::lround(p[2 * static_cast<std::size_t>(i) + 1]));
    }
    return write(out, fitted) ? 0 : 1;
}
