#pragma once

class EditorHost;

// Puts the rack page into the main window: the rack page's own controls with its print button and
// the link lists under the rack, the pictures of racks, functions and UGA in the window's picture
// factory, the pages of racks, functions and UGA, the link lists as a part of the functions' and
// UGA's pages, and rack 1 on the page as a part of the CMSI's. Called once, by PlugEditorParts,
// before any node exists.
void InstallRackPages(EditorHost &host);
