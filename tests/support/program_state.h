#pragma once

// Puts the program's global lists, last-pushed records, sign-in state and device class back as at a
// fresh start on a desktop, so that each test of a screen starts from nothing.
void resetProgramState();
