// The bench command of zorvak-engine: go depth over a fixed list of positions,
// each searched from the state of a freshly started program, and the total
// node count as the engine's signature.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kDefaultBenchDepth = 7;

// The positions, as the words after "position" on a command line.
extern const char* const kBenchPositions[];
extern const int kBenchPositionCount;

// Runs the bench at the given depth and prints its lines; answers the total
// node count.
std::uint64_t runBench(int depth);

// The same positions searched by the full-strength search (one thread, its
// table emptied before each position).
constexpr int kDefaultFullBenchDepth = 10;
std::uint64_t runFullBench(int depth);

// The bench the words after "bench" name, "[DEPTH]" or "full [DEPTH]", on
// standard input or the command line alike; false, with nothing run, when
// they name none (benchUsage says what they may be).
bool runBenchWords(const std::vector<std::string>& words);
std::string benchUsage();
