#pragma once
#include "toolkit/Lines.h"

// The scrolling information text of the help window: 57 lines of at most 63 characters, each drawn centred and
// whole on a line of its own. Plain ASCII, except for the no-break space that opens the closing paragraph.
extern const TLines InformationText;
