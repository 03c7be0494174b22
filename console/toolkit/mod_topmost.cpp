#include "console/toolkit/mod_topmost.h"

#include "connection/frm_main.h"
#include "core/Form.h"
#include "core/Program.h"
#include "platform/window/WindowStyle.h"
#include "sysmenu/Sysdeck.h"
#include "windows/frm_desk_query.h"

using namespace platform;

void SetTopMost(Form& frm, bool OnTop, qint16 MenuId) {
    SetWindowPos(frm.hwnd(), OnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
    if (MenuId == 100) {
        frm.program().mainFrame().Sysdeck1->SysMenuCheck(100, OnTop);
        // The conversations on the desktop stay in sight above the frame;
        // taken off top, the frame leaves them as they are.
        if (OnTop)
            frm_desk_query::putShownOnTop(frm.program());
    }
}
