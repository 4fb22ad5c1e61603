// The reader and the drawing code raise their messages in German; this
// gives them in the active language, with the names and numbers they carry.
#pragma once
#include <QString>
#include <exception>

namespace tk3d {

QString TranslateCoreMessage(const char* message);
// The message of a failure for the user, a sentence also when memory ran out.
QString ErrorText(const std::exception& error);

}  // namespace tk3d
