// The command-line modes of zorvak-engine, which do one job and exit
// instead of reading protocol lines:
//   zorvak-engine learn FILE.pgn [--plies N]   counts the games of a PGN
//       collection into the learning base of the working directory
//   zorvak-engine import FILE.data             copies another learning
//       base's well-tried records into it
//   zorvak-engine check-base [DIR]             walks every chain of the
//       learning base in DIR and reports any damage
//   zorvak-engine bench [DEPTH], bench full [DEPTH]   the bench, as the
//       line "bench ..." on standard input runs it (bench.h)
#pragma once

// Runs the mode named by argv[1]; answers the exit status (0 done, 1 the
// job failed, 2 the arguments were wrong).
int runCommandLine(int argc, char** argv);
