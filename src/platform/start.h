// Start-up of the platform layer.
#pragma once

// Reads the settings, starts the display and the console. Called once, first.
// A malformed setting ends the process with status 2 before anything else.
void StartPlatform();
