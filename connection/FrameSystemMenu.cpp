/*
 * Handles the main frame's two system-menu entries, always-on-top and minimise-to-tray. Each click
 * flips the entry's check mark, applies the change, stores the setting, and sets the matching
 * setup-dialog checkbox, so the menu, the settings and the dialog all agree.
 */
#include "connection/FrameSystemMenu.h"

#include "config/frm_setup.h"
#include "connection/frm_main.h"
#include "core/Program.h"

#include <QCheckBox>

FrameSystemMenu::FrameSystemMenu(Program& program, QObject* parent)
    : QObject(parent), m_program(program) {}

void FrameSystemMenu::Sysdeck1_UserSysClick(int identifier) {
    Program& p = m_program;
    frm_main& frame = p.mainFrame();
    Sysdeck& deck = *frame.Sysdeck1;
    if (identifier == IDM_ONTOP) {
        // The new state is the inverse of the menu's current check mark, so the menu is treated as
        // the source of truth; identifiers other than these two are ignored.
        const bool on = !deck.GetSysMenuCheck(IDM_ONTOP);
        deck.SysMenuCheck(IDM_ONTOP, on);
        frame.setOnTop(on);
        p.settings.setValue(QStringLiteral("MAINFORM_ONTOP"),
                            on ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        p.setupDialog().Check1->setChecked(on);
    } else if (identifier == IDM_TRAY) {
        const bool on = !deck.GetSysMenuCheck(IDM_TRAY);
        deck.SysMenuCheck(IDM_TRAY, on);
        p.settings.setValue(QStringLiteral("USE_TRAY"),
                            on ? QStringLiteral("1") : QStringLiteral("0"));
        p.setupDialog().chk_use_tray->setChecked(on);
    }
}
