#pragma once

class MainForm;

// Puts the rack page, the pictures of racks, functions and UGA, the rack printing and the scenario
// viewer into the main window: the rack page's own controls, the pictures in the window's picture
// factory, the pages of racks, functions and UGA, and the scenario viewer's opener. Called once by
// the main window as it is built, before any node exists.
void InstallRackPages(MainForm &window);
