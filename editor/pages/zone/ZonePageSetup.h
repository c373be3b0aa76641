#pragma once

class MainForm;

// Puts the zone page on the main window: the zone page with its link list, and the pages of zones.
// Called once by whoever builds the window (the program, the tests' fixture), before any node
// exists.
void RegisterZonePages(MainForm &window);
