#pragma once

class MainForm;

// Puts the rack page into the main window: the rack page's own controls with its print button,
// the pictures of racks, functions and UGA in the window's picture factory, the pages of racks,
// functions and UGA, and the link lists under the rack as a part of the functions' and UGA's
// pages. Called once by whoever builds the window (the program, the tests' fixture), before any
// node exists.
void InstallRackPages(MainForm &window);
