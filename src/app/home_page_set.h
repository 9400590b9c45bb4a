#pragma once

// Installs the built pages of the home frame (the dashboard, the settings) in place of their frames.
void installHomePages();
