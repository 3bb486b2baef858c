#pragma once
#include "toolkit/Lines.h"

// The descriptions of the six sponsors, shown one at a time in the registration form's read-only text box.
// Each text is plain ASCII, stored as lines of at most 126 characters; a paragraph's first line is indented by
// two spaces, and every text ends by urging the reader to register.
extern const TLines SpedMemoText, SendMemoText, AllMemoText, GoingMemoText, AuctMemoText, MoreMemoText;
