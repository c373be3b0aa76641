#pragma once

class EditorHost;

// Gives the main window the editors of ECS, zones and channels (the channel editor opens the
// line-device labels editor itself) and the pictures they show. Called once, by PlugEditorParts.
void RegisterEcsZoneChannelEditors(EditorHost &window);
