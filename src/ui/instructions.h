// The instructions viewer: VELLMOR.TXT in a window of 19 lines, paged by 18.
#pragma once

void showInstructions();
