#pragma once

class EditorHost;

// Puts the bus page on the main window: the pictures of modules and channels, the bus page with
// its channel panels, and the pages of buses, modules and channels. Called once, by
// PlugEditorParts, before any node exists.
void RegisterBusPages(EditorHost &host);
