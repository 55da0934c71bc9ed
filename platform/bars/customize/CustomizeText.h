#pragma once

#include <QString>

// The customization dialog's texts are UTF-8 constants (platform/FrameworkTexts.h).
inline QString CustomizeText(const char* utf8) { return QString::fromUtf8(utf8); }
