// The timers of play: fixed ids, the rotating ids, starting and stopping them as a group, and
// the purges of waiting timer messages.
#pragma once

constexpr unsigned TIMER_MOVE_UP = 1;
constexpr unsigned TIMER_MOVE_DOWN = 2;
constexpr unsigned TIMER_MOVE_RIGHT = 3;
constexpr unsigned TIMER_MOVE_LEFT = 4;
constexpr unsigned TIMER_CONTACT = 25;
constexpr unsigned TIMER_KILL_MARKERS = 71;

void SetGameTimers(int on);
void PurgeQueuedTicks();        // every waiting timer tick and enemy step
void AdvanceTimerIds();         // at every life loss
void AdvanceAndWrapTimerIds();  // when a blast hits the player
