#pragma once

// Puts the mark of the player to move on the cursor cell, draws it, passes the turn.
void PlaceMark();
