// Connects the main window's print, page setup and copy buttons to their
// commands and lays the page borders over its view.
#pragma once

namespace tk3d {

class TTKL3DForm;

void InstallPrintCommands(TTKL3DForm& form);

}  // namespace tk3d
