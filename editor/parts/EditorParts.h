#pragma once

class EditorHost;

// Which parts a window gets: the program's window all of them; the tests of the shell and the
// pages leave the element editors out, each test plugging in the opener it watches.
enum class EditorParts { PagesOnly, PagesAndEditors };

// Plugs the editor's pages and element editors into the main window, through its plug-in points:
// the rack, bus and zone pages, the scenario viewer, and the editors of functions and UGA, CMSI,
// ECS, zones and channels. The one place that says what the window is made of; the program, the
// tests' windows and the benchmark call it once, right after building the window, before any node
// exists.
void PlugEditorParts(EditorHost &window, EditorParts parts = EditorParts::PagesAndEditors);
