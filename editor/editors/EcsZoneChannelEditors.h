#pragma once

class MainForm;

// Gives the main window the editors of ECS, zones and channels (the channel editor opens the
// line-device labels editor itself) and the pictures they show. Called once where the main
// window is set up.
void RegisterEcsZoneChannelEditors(MainForm &window);
