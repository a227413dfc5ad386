// The toolkit's widgets as raw Win32 windows: a borderless top-level form, a list-only combo
// box, a label, a text box and push buttons. Each object owns its window and sees its messages
// first (it subclasses the control); the events that the program handles leave through
// std::function members, which the owner of the window routes to its controller.
//
// Places are twips: a child's within its parent's inner area, a top-level window's on the
// screen. They convert at the scale of the window's top-level window, from the DPI of the
// monitor it shows on (see DrawingDpi). A setter converts to whole pixels (rounding half to
// even), so a value read back may differ from the one set.
#pragma once

#include "platform/button_win.h"
#include "platform/form_win.h"
#include "platform/label_win.h"
#include "platform/list_win.h"
#include "platform/text_box_win.h"
#include "platform/widget_win.h"
