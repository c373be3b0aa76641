#pragma once

class EditorHost;

// Puts the zone page on the main window: the zone page with its caption and link list, the pages
// of zones, and the zone page shown empty for an ECS. Called once, by PlugEditorParts, before any
// node exists.
void RegisterZonePages(EditorHost &host);
