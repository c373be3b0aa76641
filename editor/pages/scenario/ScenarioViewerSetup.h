#pragma once

class EditorHost;

// Puts the scenario viewer on the main window: the tree popup's entry on a channel, function, UGA
// or zone opens it. Called once, by PlugEditorParts.
void RegisterScenarioViewer(EditorHost &host);
