// SideController: who enters the moves of one side -- the person at the
// window with the mouse, the parent process through the command protocol,
// or the engine.  The values are the places of the entries in the window's
// two choice lists ("GUI", the parent, "Zorvak").  No toolkit here: the
// parent protocol reads and sets controllers without a window.
#pragma once

enum class SideController { GUI = 0, Parent = 1, Engine = 2 };

// The controller an entry of a choice list stands for, and back.
constexpr SideController controllerOfChoice(int entry) {
    return static_cast<SideController>(entry);
}
constexpr int choiceOfController(SideController controller) { return static_cast<int>(controller); }

// The engine's side as the window and its coordination keep it: -1 none,
// 0 red, 1 black, or both, when the engine plays itself.
constexpr int kBothSides = 2;
constexpr bool enginePlays(int engineSide, int side) {
    return engineSide == side || (engineSide == kBothSides && (side == 0 || side == 1));
}
