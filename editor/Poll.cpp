#include "editor/VexlorEditor.h"

// The telemetry poll: lamps, displays, the preset title and the cable animation come here.
void VexlorEditor::timerCallback() {}
