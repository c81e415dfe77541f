// zorvak-tune's command line; see tune.h.
#include "tune.h"

#include <cstdio>

std::string option(const std::vector<std::string>& args, const std::string& name,
                   const std::string& fallback) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--" + name) return args[i + 1];
    return fallback;
}

std::vector<std::string> positional(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0) {
            ++i;
            continue;
        }
        out.push_back(args[i]);
    }
    return out;
}

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "play") return selfPlay({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "fit") return fitWeights({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "ladder") return levelLadder({args.begin() + 1, args.end()});
    std::fprintf(stderr,
                 "usage: zorvak-tune play GAMES OUT [--nodes N] [--workers W] [--seed S]\n"
                 "       zorvak-tune fit DATA... [--rounds R] [--rate A] [--lambda L] [--out FILE]\n"
                 "       zorvak-tune ladder GAMES [--from L] [--to L] [--workers W] [--top-nodes N]\n");
    return 2;
}
