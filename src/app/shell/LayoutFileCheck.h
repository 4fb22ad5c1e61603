// The look at a file's first bytes before it replaces the open layout: a
// picture, a folder or any other file that is no layout must not close it.
#pragma once
#include <QString>

namespace tk3d {

// Raises the reader's "cannot be opened" error when the file cannot be read
// and its invalid-file error when it does not start like a layout.
void CheckStartsLikeLayout(const QString& fileName);

}  // namespace tk3d
