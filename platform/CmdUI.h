#pragma once

// The state an update handler gives a command before a menu shows it or a key runs it.
class CCmdUI {
public:
    explicit CCmdUI(int id) : m_nID(id) {}

    void Enable(bool on = true) { m_bEnabled = on; }
    void SetCheck(bool on = true) { m_bChecked = on; m_bRadio = false; m_bCheckSet = true; }
    void SetRadio(bool on = true) { m_bChecked = on; m_bRadio = true; m_bCheckSet = true; }

    int m_nID;
    bool m_bEnabled = true;
    bool m_bChecked = false;
    bool m_bRadio = false;
    bool m_bCheckSet = false;  // false: the handler said nothing about a mark
};
