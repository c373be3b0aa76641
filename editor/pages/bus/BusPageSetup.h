#pragma once

class MainForm;

// Puts the bus page on the main window: the pictures of modules and channels, the bus page with
// its channel panels, and the pages of buses, modules and channels. Called once by whoever builds
// the window (the program, the tests' fixture), before any node exists.
void RegisterBusPages(MainForm &window);
