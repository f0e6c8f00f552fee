// The status panel beside the playfield: what the hero holds, his light, his
// keys and the dragons slain. Redrawn only when one of them changes.
#pragma once

void redrawStatusPanel();
