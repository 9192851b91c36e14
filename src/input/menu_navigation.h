// The start menu by touch and by pad: a tap clicks where it lands; a pad
// moves a cursor between the menu's faces (the D-pad or either stick) and
// clicks the face it is on (A or the right trigger).
#pragma once

#include "core/device_input.h"
#include "input/pad_mapping.h"
#include "view/start_menu.h"

// What one input does in the menu. `padFace` is the face the pad's cursor
// is on, -1 before a pad is used: the first thing a pad does only shows the
// cursor, on New World.
MenuOutcome takeMenuInput(const DeviceInput &input, Pads &pads, int &padFace, MenuSelection &selection);
