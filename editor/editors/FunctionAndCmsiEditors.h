#pragma once

class EditorHost;

// Plugs the function and UGA editor and the CMSI editor into the main window: the openers that a
// double click or the popup's edit entry calls, and the CMSI's built-in logo among the window's
// pictures. Called once, by PlugEditorParts.
void RegisterFunctionAndCmsiEditors(EditorHost &window);
