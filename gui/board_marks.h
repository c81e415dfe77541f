// The marks the board draws over its pieces, each in the box of one piece
// (left, top, width, height in pixels), so that a board of any size can draw
// them where its cells are: the click frame, the selected piece, the squares
// of the last move, a king in check and the squares the selected piece may
// go to.
#pragma once

void draw_click_frame(int x, int y, int w, int h);
void draw_selection_ring(int x, int y, int w, int h);
// The last move: a frame on the square it left, a ring where it went.
void draw_move_from_mark(int x, int y, int w, int h);
void draw_move_to_mark(int x, int y, int w, int h);
void draw_check_ring(int x, int y, int w, int h);
void draw_target_dot(int x, int y, int w, int h);
