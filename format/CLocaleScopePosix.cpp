#include "format/CLocaleScope.h"

#include <locale.h>

// A locale of the thread's own (uselocale) leaves every other thread as it was.
CLocaleScope::CLocaleScope() {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    m_Previous = uselocale(cLocale);
}

CLocaleScope::~CLocaleScope() { uselocale(static_cast<locale_t>(m_Previous)); }
