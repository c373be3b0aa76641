#pragma once

class MainForm;

// Puts the scenario viewer on the main window: the tree popup's entry on a channel, function, UGA
// or zone opens it. Called once by whoever builds the window (the program, the tests' fixture).
void RegisterScenarioViewer(MainForm &window);
