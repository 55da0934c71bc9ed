#include "format/CLocaleScope.h"

#include <clocale>
#include <cstring>
#include <mutex>
#include <string>

// The C runtime starts in the "C" locale whatever the user's regional settings, and nothing in
// the program changes that, so this usually has nothing to do. Where a caller did switch
// LC_NUMERIC, the runtime this toolchain links (msvcrt) offers no locale per thread: the
// process's is switched for the scope, one scope at a time.
namespace {

std::mutex g_Switching;

bool NumbersUseAFullStop() {
    const std::lconv* conventions = std::localeconv();
    return conventions && std::strcmp(conventions->decimal_point, ".") == 0;
}

}  // namespace

CLocaleScope::CLocaleScope() : m_Previous(nullptr) {
    if (NumbersUseAFullStop()) return;
    g_Switching.lock();
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    m_Previous = new std::string(previous ? previous : "C");
    std::setlocale(LC_NUMERIC, "C");
}

CLocaleScope::~CLocaleScope() {
    if (!m_Previous) return;
    auto* previous = static_cast<std::string*>(m_Previous);
    std::setlocale(LC_NUMERIC, previous->c_str());
    delete previous;
    g_Switching.unlock();
}
