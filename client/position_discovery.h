// Reading a board whose position is not known: the outside client's board
// when following starts, which may show a game already under way.
//
// The looks are learned from the picture itself.  Points that show no
// drawing are empty; the others fall into groups of alike looks (pieces of
// one kind and side are drawn alike), and each group's side follows from
// its colours.  Which kind a group is follows from what a game allows: how
// many pieces of a kind a side owns, where kings, advisors, elephants and
// pawns may stand, and a legal position as a whole; where that leaves a
// choice, the labelling closest to the positions the board is likely near
// (our game, the opening) is taken: the fewest moves that bring their
// pieces there, a kind's red and black groups being alike in outline
// (most boards draw a kind so for both sides).  Where another labelling
// comes close to being as near, the groups concerned are not told: their
// points stay unread and the reason says which kinds could not be told
// apart.
//
// Use:
//   Discovery d = discoverPosition(picture, grid, {game.board, opening.board});
//   if (d.kind == Discovery::Found) looks = d.looks; ... d.read ...
//
// Owned by the screen link; plain picture logic, no toolkit.
#pragma once

#include <string>
#include <vector>

#include "client/position_reading.h"

namespace client {

struct Discovery {
    enum Kind {
        Found,      // every point told: `read` is the position shown
        Undecided,  // some groups of points could not be told (`why`)
        Unread,     // nothing on the picture reads as a board (`why`)
    } kind = Unread;
    // The looks of the points told; the others unreadable.
    PositionRead read;
    // Learned from the points told (unset when Unread).
    PieceLooks looks;
    std::string why;
};

// `near`: boards of 90 piece codes the picture is likely close to, the
// likeliest first (at least one).  Points in `unsettled` (something moved
// on them between two captures) are neither read nor learned from.
Discovery discoverPosition(const ClientCapture& picture, const BoardGrid& grid,
                           const std::vector<const PieceCode*>& near, const SquareSet& unsettled = {});

}  // namespace client
