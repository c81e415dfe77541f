// Weak stand-ins for the play folder's functions (play_hooks.h): without an
// engine the window is a board for two people, and these do nothing.
#include "gui/play_hooks.h"

#define ZORVAK_WEAK __attribute__((weak))

ZORVAK_WEAK void think_step(XQBoard*) {}
ZORVAK_WEAK bool engine_thinking_own_move() { return false; }
ZORVAK_WEAK void engine_side_command(int) {}
ZORVAK_WEAK void stop_engine_command() {}
ZORVAK_WEAK void start_parent_protocol(XQControl*) {}
ZORVAK_WEAK void create_engine(XQControl*) {}
ZORVAK_WEAK void start_coordination_timer(XQControl*) {}
ZORVAK_WEAK void client_setup_command(XQControl*) {}
ZORVAK_WEAK void edit_position_command(XQControl*) {}
