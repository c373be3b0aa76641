#pragma once

class MainForm;

// Puts the bus page, the zone page and the link lists on the main window: the pictures of the bus
// page, the pages of buses, modules, channels and zones, and the link-list part of the pages of
// functions and UGA. Called once by the main window while it builds itself.
void RegisterBusZoneLinkPages(MainForm &window);
