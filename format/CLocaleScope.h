#pragma once

// While it lives, the calling thread formats and reads numbers as in the "C" locale (a full
// stop as the decimal point), whatever locale the process has set (a Qt application may have
// switched LC_NUMERIC). Each platform has its own way (CLocaleScopePosix.cpp,
// CLocaleScopeWindows.cpp).
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    void* m_Previous;  // what to restore: the thread's locale, or nothing when nothing changed
};
