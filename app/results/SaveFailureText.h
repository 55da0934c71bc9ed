#pragma once

#include <QString>

#include <string>

// The pane's message for a file it could not save, in the program's language: what it was
// saving (a resource string id), the path, and the reason. `systemMessage` is the writer's own
// English message, which ends with the system's reason; the reasons a user can act on are
// named in Japanese, any other is quoted as the system gives it.
QString SaveFailureText(int whatId, const QString& path, const std::string& systemMessage);
