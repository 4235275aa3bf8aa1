#pragma once

class TFrmVales;

// The main window's handlers that open another unit's dialog are defined by that unit, which the main
// window does not know. This binds every one of them to its control; each program and test that shows the
// main window calls it once, after the window is created.
void BindEntryPoints(TFrmVales* form);
