/*
 * Defines the single GameState object that the rest of the program shares.
 */
#include "app/game_state.h"

GameState game;
