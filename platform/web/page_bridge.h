// What the web backend asks of the page's script (page/page.js), and the calls the page makes
// into the program (exported as Web*: see page_bridge.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Hands the thread back to the browser until the page wakes the game (input, the page shown
// again) or, when given, timeoutMs have passed.
void WaitForPage(std::optional<std::uint64_t> timeoutMs);

// Ends a WaitForPage early: something came for the game.
void WakeGame();

// Asks for the picture to be shown at the next animation frame.
void RequestFrame();

// Whether the page is hidden (a tab in the background, a minimized window).
bool PageHidden();

// The keyboard's menus have moved their focus to the button of this name (empty: the focus
// shows no more); the page has it read out.
void TellPageMenuFocus(const std::string& name);

// The program has ended with this status; the page says the game is over.
void TellPageGameEnded(int status);
