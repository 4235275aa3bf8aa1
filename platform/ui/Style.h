#pragma once
// The application's widget style: the platform's default look, with the few standard pictures that the
// controls ask for at creation drawn here instead of read from image files.

// Puts the style in place once a QApplication exists; later calls do nothing.
void InstallPlatformStyle();
