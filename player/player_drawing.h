// Drawing the player: the floor over its previous tile, then the player at its place.
#pragma once

void DrawPlayer();
