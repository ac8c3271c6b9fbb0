// Installs every screen of the program into the main window's screen table.
#pragma once

void InstallScreens();
