#pragma once

// Installs every page of the home frame in place of its frame.
void installHomePages();
