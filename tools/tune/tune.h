// zorvak-tune: the two steps of fitting the full-strength evaluation.
//   zorvak-tune play GAMES OUT [--nodes N] [--workers W] [--seed S]
//     plays GAMES games of the full search against itself and writes one
//     line per kept position: its FEN text and the game's result for red
//     (1, 0.5 or 0).
//   zorvak-tune fit DATA... [--rounds R] [--rate A] [--lambda L] [--out FILE]
//     fits the weights to the results (a logistic model of the value, as
//     Texel's method does) and writes them as the source of full_weights.
//   zorvak-tune ladder GAMES [--from L] [--to L] [--workers W] [--top-nodes N]
//     plays each level against the next one up and prints the Elo steps;
//     the top level, which has no node budget, gets N nodes a move.
#pragma once

#include <string>
#include <vector>

int selfPlay(const std::vector<std::string>& args);
int fitWeights(const std::vector<std::string>& args);
int levelLadder(const std::vector<std::string>& args);

// The value after --name in args, or fallback.
std::string option(const std::vector<std::string>& args, const std::string& name,
                   const std::string& fallback);
// args without the options and their values.
std::vector<std::string> positional(const std::vector<std::string>& args);
