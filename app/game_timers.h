// The timers of play: fixed ids, the rotating ids, starting and stopping them as a group, and
// the purges of waiting timer messages.
#pragma once

constexpr unsigned TIMER_MOVE_UP = 1;
constexpr unsigned TIMER_MOVE_DOWN = 2;
constexpr unsigned TIMER_MOVE_RIGHT = 3;
constexpr unsigned TIMER_MOVE_LEFT = 4;
constexpr unsigned TIMER_CONTACT = 25;
constexpr unsigned TIMER_KILL_MARKERS = 71;

// On (only the low byte counts): the enemy-step, turn and contact timers start, at the
// periods enemyInterval holds now. Off: the fuse, enemy-step, turn and contact timers stop,
// and after each one waiting WM_TIMER of the main window is dropped, whichever timer it is
// from. The walk timers and the kill-marker timer are left alone either way.
void SetGameTimers(int on);
// Every waiting timer tick of the main window, then every waiting enemy step.
void PurgeQueuedTicks();
// The rotating ids move on by one, so that ticks of the round that just ended match nothing.
// Callers stop the timers of play first (SetGameTimers(0)).
void AdvanceTimerIds();         // at every life loss
void AdvanceAndWrapTimerIds();  // when a blast hits the player: past the top, back to the bottom
